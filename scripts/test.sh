#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test. Extra arguments go to ctest
# (for example: -L platform_win, or -R test_platform_win_types_test).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

BUILD=${VZ_TEST_BUILD_DIR:-build/test}
JOBS=${VZ_JOBS:-$(nproc)}

cmake -S . -B "$BUILD" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DCMAKE_C_FLAGS_DEBUG="-O1 -g" \
  -DVZ_SANITIZE=ON -DVZ_BUILD_TESTS=ON -DVZ_BUILD_BENCH=ON
cmake --build "$BUILD" -j "$JOBS"

# Any sanitizer report fails the test that caused it.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:halt_on_error=1:detect_odr_violation=2}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-}

ctest --test-dir "$BUILD" --output-on-failure --no-tests=error -j "$JOBS" "$@"

# A short libFuzzer run over every decoder of network bytes (clang build of its own).
# Skipped when ctest was asked for a subset.
if [ $# -eq 0 ] && [ "${VZ_SKIP_FUZZ:-0}" != 1 ]; then
  VZ_FUZZ_SECONDS=${VZ_FUZZ_SECONDS:-15} bash scripts/fuzz.sh
fi
