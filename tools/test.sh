#!/usr/bin/env bash
# Sets up, builds every test with AddressSanitizer and UndefinedBehaviorSanitizer and runs them,
# then builds the game and the tests optimised without sanitizers (RelWithDebInfo, as tools/run.sh
# builds the game) and runs them again: the sanitizers' allocator never hands a freed address out
# again, the players' does. Either run failing fails the command; both always run.
set -euo pipefail
cd "$(dirname "$0")/.."
LUABIND_DIR=$(bash tools/setup.sh)
BUILD=${SKELLAN_TEST_BUILD:-build/test}
RELEASE_BUILD=${SKELLAN_TEST_RELEASE_BUILD:-build/test-release}
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DCMAKE_C_FLAGS_DEBUG="-g -O1" \
  -DSKELLAN_SANITIZE=ON -DLUABIND_SOURCE_DIR="$LUABIND_DIR" > /dev/null
cmake --build "$BUILD" -j"$(nproc)"
# Leaks are reported; LeakSanitizer reads its suppressions (system libraries only) from LSAN_OPTIONS.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# LeakSanitizer's tracer now and then dies at exit among llvmpipe's rasteriser threads ("Tracer
# caught signal 11"), failing a GL test that passed; the driver draws on the calling thread instead.
export LP_NUM_THREADS=${LP_NUM_THREADS:-0}
sanitized=0
(cd "$BUILD" && ctest --output-on-failure -j"$(nproc)" "$@") || sanitized=$?

echo "== the optimised build without sanitizers ($RELEASE_BUILD)"
cmake -S . -B "$RELEASE_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKELLAN_SANITIZE=OFF -DSKELLAN_TESTS=ON \
  -DSKELLAN_BENCH=OFF -DLUABIND_SOURCE_DIR="$LUABIND_DIR" > /dev/null
cmake --build "$RELEASE_BUILD" -j"$(nproc)"
optimised=0
(cd "$RELEASE_BUILD" && ctest --output-on-failure -j"$(nproc)" "$@") || optimised=$?

if [ "$sanitized" -ne 0 ]; then
  # The closing lines are then the sanitizer run's failures, read again.
  echo "== the sanitizer build's failures ($BUILD)"
  (cd "$BUILD" && ctest --rerun-failed -j"$(nproc)" "$@") || true
  exit "$sanitized"
fi
exit "$optimised"
