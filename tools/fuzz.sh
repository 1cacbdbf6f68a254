#!/usr/bin/env bash
# Fuzzes every reader of untrusted bytes for a while: tools/fuzz.sh [seconds-per-target] [target ...]
# (default 180 seconds, every target). Sets up clang, builds build/fuzz with SKELLAN_FUZZ, runs the
# targets side by side (half the processors) over a copy of their seed corpora and prints, per
# target, the executions and what was found. New inputs and findings stay under build/fuzz/runs/.
# Environment: FUZZ_BUILD_DIR (default build/fuzz), JOBS (default half the processors),
# FUZZ_FORK=N (N worker processes per target that go on after a finding, keeping every one;
# by default a target stops at its first finding).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
SECONDS_EACH=${1:-180}
[ $# -gt 0 ] && shift
case "$SECONDS_EACH" in ''|*[!0-9]*) echo "fuzz: seconds must be a whole number" >&2; exit 2 ;; esac

LUABIND_DIR=$(bash tools/setup.sh --fuzz)
BUILD=${FUZZ_BUILD_DIR:-build/fuzz}
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DCMAKE_C_FLAGS_DEBUG="-g -O1" -DSKELLAN_FUZZ=ON -DSKELLAN_TESTS=OFF -DSKELLAN_BENCH=OFF \
  -DLUABIND_SOURCE_DIR="$LUABIND_DIR" > /dev/null
JOBS=${JOBS:-$(( $(nproc) / 2 ))}; [ "$JOBS" -ge 1 ] || JOBS=1
# Named targets are built alone: a full build of every target takes much longer.
BUILD_TARGETS=(fuzz_all)
[ $# -gt 0 ] && BUILD_TARGETS=("${@/#/fuzz_}")
cmake --build "$BUILD" -j"$JOBS" --target "${BUILD_TARGETS[@]}" > "$BUILD/fuzz-build.log" 2>&1 ||
  { tail -n 40 "$BUILD/fuzz-build.log" >&2; exit 1; }

if [ $# -gt 0 ]; then
  TARGETS=("$@")
else
  TARGETS=()
  for f in fuzz/*Fuzz.cpp; do
    stem=$(basename "$f" Fuzz.cpp)
    TARGETS+=("$(echo "$stem" | sed -E 's/([a-z0-9])([A-Z])/\1_\2/g' | tr '[:upper:]' '[:lower:]')")
  done
fi

# Longest input worth trying, by format.
max_len() {
  case "$1" in
    image|ogg) echo 65536 ;;
    font|font_ex|html_log|dds) echo 16384 ;;
    settings|text_list|do_string) echo 4096 ;;
    code_page|script_surface) echo 1024 ;;
    data_path) echo 256 ;;
    *) echo 8192 ;;
  esac
}

dict_for() {
  case "$1" in
    xml_document|event_xml) echo xml ;;
    settings) echo ini ;;
    do_string) echo lua ;;
    font|font_ex) echo font ;;
    *) echo "$1" ;;
  esac
}

RUNS="$ROOT/$BUILD/runs"
run_target() {
  local name=$1 bin="$ROOT/$BUILD/fuzz/fuzz_$1" dir="$RUNS/$1"
  rm -rf "$dir"
  mkdir -p "$dir/corpus" "$dir/artifacts"
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$dir/corpus/"
  local args=(-max_total_time="$SECONDS_EACH" -rss_limit_mb=2048 -timeout=10 -max_len="$(max_len "$name")"
              -print_final_stats=1 -artifact_prefix="$dir/artifacts/")
  local dict="fuzz/dict/$(dict_for "$name").dict"
  [ -f "$dict" ] && args+=(-dict="$ROOT/$dict")
  [ -n "${FUZZ_FORK:-}" ] && args+=(-fork="$FUZZ_FORK" -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1)
  # The suppressions list only leaks inside system libraries (Ogg's among them).
  LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$bin" "${args[@]}" "$dir/corpus" > "$dir/run.log" 2>&1 || true
}

running=0
for name in "${TARGETS[@]}"; do
  if [ ! -x "$BUILD/fuzz/fuzz_$name" ]; then echo "fuzz: no target $name" >&2; exit 2; fi
  run_target "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$JOBS" ]; then wait -n || true; running=$((running - 1)); fi
done
wait

found=0
printf '%-16s %12s  %s\n' target executions result
for name in "${TARGETS[@]}"; do
  dir="$RUNS/$name"
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/run.log" | tail -n 1)
  [ -n "$execs" ] || execs=$(grep -oE '^#[0-9]+' "$dir/run.log" | tail -n 1 | tr -d '#')
  artifact=$(find "$dir/artifacts" -maxdepth 1 -type f | sort | head -n 1)
  count=$(find "$dir/artifacts" -maxdepth 1 -type f | wc -l)
  if [ -n "$artifact" ]; then
    case "$(basename "$artifact")" in
      crash-*) kind=crash ;; leak-*) kind=leak ;; timeout-*) kind=timeout ;; oom-*) kind=oom ;;
      slow-unit-*) kind=slow ;; *) kind=finding ;;
    esac
    # A leak is found by the same run that reports it as a crash file: say which.
    grep -q 'ERROR: LeakSanitizer' "$dir/run.log" && kind=leak
    result="$kind: ${artifact#"$ROOT"/} (log: ${dir#"$ROOT"/}/run.log)"
    if [ "$count" -gt 1 ]; then
      # A run that went on past its findings (FUZZ_FORK): how many of each kind, by file name.
      kinds=$(find "$dir/artifacts" -maxdepth 1 -type f -printf '%f\n' | sed 's/-.*//' | sort | uniq -c |
              awk '{printf "%s%s %s", (NR > 1 ? ", " : ""), $1, $2}')
      result="$count findings ($kinds), first: ${artifact#"$ROOT"/} (log: ${dir#"$ROOT"/}/run.log)"
    fi
    found=1
  elif grep -q 'ERROR: libFuzzer\|==ERROR\|runtime error' "$dir/run.log"; then
    result="failed without an artifact (log: ${dir#"$ROOT"/}/run.log)"
    found=1
  else
    result="nothing found"
  fi
  printf '%-16s %12s  %s\n' "$name" "${execs:-?}" "$result"
done
exit "$found"
