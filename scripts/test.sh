#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test; then the threaded libraries' tests again under
# ThreadSanitizer. Extra arguments go to ctest
# (for example: -L platform_win, or -R test_platform_win_types_test).
set -euo pipefail
cd "$(dirname "$0")/.."

# --stress (first argument): the test stages on a busy machine, to shake out tests that lean on
# wall-clock time. ctest runs twice as many jobs as there are cores with a CPU hog on every core beside
# it, each test repeated until it fails, up to VZ_STRESS_REPEAT times (default 1); no fuzz stage.
STRESS=0
if [ "${1:-}" = --stress ]; then
  STRESS=1
  shift
fi
HOGS=()
stop_hogs() {
  [ ${#HOGS[@]} -eq 0 ] && return
  kill "${HOGS[@]}" 2>/dev/null || true
  wait "${HOGS[@]}" 2>/dev/null || true
  HOGS=()
}
trap stop_hogs EXIT
# ctest; in the stress mode with the hogs running and the load average told at the end.
vz_ctest() {
  [ "$STRESS" = 1 ] || { ctest "$@"; return; }
  local cores rc=0
  cores=$(nproc)
  for _ in $(seq "$cores"); do
    (while :; do :; done) &
    HOGS+=($!)
  done
  ctest "$@" -j $((2 * cores)) --repeat until-fail:"${VZ_STRESS_REPEAT:-1}" || rc=$?
  echo "test.sh --stress: ctest exit $rc under load:$(uptime | sed 's/.*load average//')"
  stop_hogs
  return $rc
}

bash scripts/install-deps.sh

BUILD=${VZ_TEST_BUILD_DIR:-build/test}
JOBS=${VZ_JOBS:-$(nproc)}

cmake -S . -B "$BUILD" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DCMAKE_C_FLAGS_DEBUG="-O1 -g" \
  -DVZ_SANITIZE=ON -DVZ_BUILD_TESTS=ON -DVZ_BUILD_BENCH=ON -DVZ_WERROR=ON
cmake --build "$BUILD" -j "$JOBS"

# Any sanitizer report fails the test that caused it.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:halt_on_error=1:detect_odr_violation=2}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-}

vz_ctest --test-dir "$BUILD" --output-on-failure --no-tests=error -j "$JOBS" "$@"

# ThreadSanitizer over the threaded libraries (a build folder of its own; only their tests are built,
# to keep a whole run short). Any report fails the test that made it. Skipped when ctest was asked for
# a subset, or with VZ_SKIP_TSAN=1.
TSAN_LABELS='^(platform_win|platform_mfc|platform_netfetch|platform_ctpapi|marketcore_ctp|transport_common|tickwire|dealwire|trade_session|contextor|relaydesk|quote_demo|marketcore_derurir_paced|marketcore_derurir_e2e)$'
if [ $# -eq 0 ] && [ "${VZ_SKIP_TSAN:-0}" != 1 ]; then
  TSAN_BUILD=${VZ_TSAN_BUILD_DIR:-build/tsan}
  cmake -S . -B "$TSAN_BUILD" -G Ninja \
    -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DCMAKE_C_FLAGS_DEBUG="-O1 -g" \
    -DVZ_TSAN=ON -DVZ_BUILD_TESTS=ON -DVZ_BUILD_BENCH=OFF -DVZ_WERROR=ON
  mapfile -t tsan_targets < <(ctest --test-dir "$TSAN_BUILD" -N -L "$TSAN_LABELS" | awk '/Test +#/ {print $3}')
  [ ${#tsan_targets[@]} -gt 0 ] || { echo "test.sh: no tests for the ThreadSanitizer stage" >&2; exit 1; }
  cmake --build "$TSAN_BUILD" -j "$JOBS" -t "${tsan_targets[@]}"
  TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/scripts/tsan.supp} \
    vz_ctest --test-dir "$TSAN_BUILD" --output-on-failure --no-tests=error -j "$JOBS" -L "$TSAN_LABELS"
fi

# A short libFuzzer run over every decoder of network bytes (clang build of its own).
# Skipped when ctest was asked for a subset.
if [ $# -eq 0 ] && [ "$STRESS" = 0 ] && [ "${VZ_SKIP_FUZZ:-0}" != 1 ]; then
  VZ_FUZZ_SECONDS=${VZ_FUZZ_SECONDS:-15} bash scripts/fuzz.sh
fi
