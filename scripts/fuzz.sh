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

# The targets run side by side, half as many at a time as there are build jobs (each is one process of
# up to 2 GB); each one's output goes to findings/<name>.log and is printed when it fails.
RUNNING_MAX=${VZ_FUZZ_JOBS:-$(( (JOBS + 1) / 2 ))}
fuzz_one() {
  local prog=$1 name corpus
  name=$(basename "$prog")
  corpus="$BUILD/corpus/$name"
  mkdir -p "$corpus" "$BUILD/findings/$name"
  if [ -x "$BUILD/bin/${name}_seeds" ]; then
    "$BUILD/bin/${name}_seeds" "$corpus" >"$BUILD/findings/$name.log" 2>&1
  fi
  if ! "$prog" -max_total_time="$SECONDS_EACH" -rss_limit_mb=2048 -timeout=20 \
      -artifact_prefix="$BUILD/findings/$name/" "$corpus" >>"$BUILD/findings/$name.log" 2>&1; then
    tail -n 60 "$BUILD/findings/$name.log" >&2
    echo "fuzz: $name found a fault (see $BUILD/findings/$name)" >&2
    touch "$BUILD/findings/$name.failed"
    return 1
  fi
  echo "fuzz: $name ran ${SECONDS_EACH}s, no fault"
}

mkdir -p "$BUILD/findings"
rm -f "$BUILD"/findings/*.failed
for prog in "$BUILD"/bin/fuzz_*; do
  name=$(basename "$prog")
  case "$name" in *_seeds) continue ;; esac
  [ -x "$prog" ] || continue
  while [ "$(jobs -rp | wc -l)" -ge "$RUNNING_MAX" ]; do
    wait -n || true
  done
  fuzz_one "$prog" &
done
wait
if compgen -G "$BUILD/findings/*.failed" >/dev/null; then
  exit 1
fi
