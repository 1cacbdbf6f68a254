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
# Runs ctest in a build folder and keeps its output there, for the closing count.
run_ctest() {
  local status
  set +e
  (cd "$1" && shift && ctest --output-on-failure -j"$(nproc)" "$@") 2>&1 | tee "$1/ctest-run.log"
  status=${PIPESTATUS[0]}
  set -e
  return "$status"
}
sanitized=0
run_ctest "$BUILD" "$@" || sanitized=$?

echo "== the optimised build without sanitizers ($RELEASE_BUILD)"
cmake -S . -B "$RELEASE_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKELLAN_SANITIZE=OFF -DSKELLAN_TESTS=ON \
  -DSKELLAN_BENCH=OFF -DLUABIND_SOURCE_DIR="$LUABIND_DIR" > /dev/null
cmake --build "$RELEASE_BUILD" -j"$(nproc)"
optimised=0
run_ctest "$RELEASE_BUILD" "$@" || optimised=$?

# One closing count over both runs, so the last line never reads as a pass when either failed.
passed=0; failed=0
for log in "$BUILD/ctest-run.log" "$RELEASE_BUILD/ctest-run.log"; do
  line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1 || true)
  f=$(echo "$line" | sed -nE 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/p'); t=$(echo "$line" | sed -nE 's/.* out of ([0-9]+).*/\1/p')
  failed=$((failed + ${f:-0})); passed=$((passed + ${t:-0} - ${f:-0}))
done
[ "$sanitized" -ne 0 ] && echo "== the sanitizer build failed ($BUILD), see above"
[ "$optimised" -ne 0 ] && echo "== the optimised build failed ($RELEASE_BUILD), see above"
echo "$passed passed, $failed failed"
[ "$sanitized" -ne 0 ] && exit "$sanitized"
exit "$optimised"
