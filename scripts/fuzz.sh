#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one briefly over its
# seed corpus. Every program build/fuzz/bin/fuzz_<name> is run; when a
# program fuzz_<name>_seeds exists it first writes seeds into the corpus.
# Exits nonzero when a target finds a fault.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

BUILD=${VZ_FUZZ_BUILD_DIR:-build/fuzz}
SECONDS_EACH=${VZ_FUZZ_SECONDS:-20}
JOBS=${VZ_JOBS:-$(nproc)}

CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DCMAKE_C_FLAGS_DEBUG="-O1 -g" \
  -DVZ_SANITIZE=ON -DVZ_BUILD_FUZZ=ON -DVZ_BUILD_TESTS=OFF -DVZ_BUILD_BENCH=OFF
mapfile -t targets < <(ninja -C "$BUILD" -t targets all | sed -n 's/^\(fuzz_[A-Za-z0-9_]*\): phony$/\1/p' | sort -u)
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: no targets" >&2
  exit 1
fi
cmake --build "$BUILD" -j "$JOBS" --target "${targets[@]}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:halt_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

status=0
for prog in "$BUILD"/bin/fuzz_*; do
  name=$(basename "$prog")
  case "$name" in *_seeds) continue ;; esac
  [ -x "$prog" ] || continue
  corpus="$BUILD/corpus/$name"
  mkdir -p "$corpus" "$BUILD/findings/$name"
  if [ -x "$BUILD/bin/${name}_seeds" ]; then
    "$BUILD/bin/${name}_seeds" "$corpus"
  fi
  echo "fuzz: $name for ${SECONDS_EACH}s"
  if ! "$prog" -max_total_time="$SECONDS_EACH" -rss_limit_mb=2048 -timeout=20 \
      -artifact_prefix="$BUILD/findings/$name/" "$corpus"; then
    echo "fuzz: $name found a fault (see $BUILD/findings/$name)" >&2
    status=1
  fi
done
exit $status
