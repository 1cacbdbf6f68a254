#!/usr/bin/env bash
# Sprite throughput side by side: the project's sprite benchmark (Release build, SDL2 + OpenGL
# backend offscreen) and, when a peers' folder is given and LÖVE is installed, the same frame in
# LÖVE and in the raw GL limit program. Every round runs each program once per workload, one after
# the other, so a change in the machine's load falls on all of them; each times the same number of
# finished frames of the same number of sprites. Prints every round's sprites per second and the
# medians over the rounds of each round's ratios of the project to the others.
#
#   bench/compare.sh [--install-peers] [PEERS_DIR]
#
# --install-peers installs LÖVE (Debian package love) through tools/setup.sh first.
# Environment: BUILD_DIR (default build/compare), ROUNDS (5), FRAMES (300), ALT_FRAMES (60; timed
# frames of the alternating-texture workload), SPRITES (10000).
set -euo pipefail

cd "$(dirname "$0")/.."
install_peers=0
peers=""
for arg in "$@"; do
  case "$arg" in
    --install-peers) install_peers=1 ;;
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    *) peers="$arg" ;;
  esac
done

build="${BUILD_DIR:-build/compare}"
rounds="${ROUNDS:-5}"
frames="${FRAMES:-300}"
alt_frames="${ALT_FRAMES:-60}"
sprites="${SPRITES:-10000}"
export SDL_VIDEODRIVER=offscreen
# The benchmarks' switch: presents are not held to the display's rate.
export SKELLAN_UNPACED=1
# The SdlGl backend keeps 64 MiB of freed heap for the next frame (mallopt of the trim threshold);
# every program here gets the same setting, or the ratios would measure the allocator.
export MALLOC_TRIM_THRESHOLD_=$((64 << 20))

if [ "$install_peers" = 1 ]; then
  LB=$(bash tools/setup.sh --peers)
else
  LB=$(bash tools/setup.sh)
fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DLUABIND_SOURCE_DIR="$LB" >/dev/null
cmake --build "$build" -j"${JOBS:-6}" --target bench_SpriteBench >/dev/null

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

have_peers=0
if [ -n "$peers" ]; then
  if ! command -v love >/dev/null 2>&1; then
    echo "compare: love is not installed (Debian package love; --install-peers installs it): peers skipped" >&2
  elif [ ! -d "$peers/love-sprites" ] || [ ! -f "$peers/gl-limit/main.c" ]; then
    echo "compare: $peers holds no love-sprites/ and gl-limit/main.c: peers skipped" >&2
  else
    # Built here from the peers' folder for this run only; nothing of it is kept.
    gcc -O2 "$peers/gl-limit/main.c" -o "$tmp/gl-limit" $(pkg-config --cflags --libs sdl2) -lGL
    have_peers=1
  fi
fi

# One figure per run: the benchmark's sprites/s counter, the peers' sprites_per_s.
ours() {
  SPRITES="$sprites" FRAMES="$2" "$build/bench/bench_SpriteBench" --benchmark_filter="^$1/" \
    --benchmark_format=json 2>/dev/null |
    python3 -c 'import json, sys; print("%.0f" % json.load(sys.stdin)["benchmarks"][0].get("sprites/s", 0))' || true
}
figure() { sed -n 's/.*sprites_per_s=\([0-9.]*\).*/\1/p' | tail -n 1; }

: >"$tmp/figures"
for round in $(seq "$rounds"); do
  for workload in one alt; do
    if [ "$workload" = one ]; then n="$frames" alt=0 bm=BM_SdlGlOneTexture; else n="$alt_frames" alt=1 bm=BM_SdlGlAlternatingTextures; fi
    echo "$round $workload project $(ours "$bm" "$n")" >>"$tmp/figures"
    if [ "$have_peers" = 1 ]; then
      echo "$round $workload love $(love "$peers/love-sprites" "$sprites" "$n" "$alt" 2>/dev/null | figure)" >>"$tmp/figures"
      echo "$round $workload limit $("$tmp/gl-limit" "$sprites" "$n" "$alt" | figure)" >>"$tmp/figures"
    fi
  done
done

python3 - "$tmp/figures" "$sprites" "$frames" "$alt_frames" <<'EOF'
import statistics, sys
figures = {}
for line in open(sys.argv[1]):
    parts = line.split()
    if len(parts) == 4:
        figures[(int(parts[0]), parts[1], parts[2])] = float(parts[3])
rounds = sorted({k[0] for k in figures})
def fig(v): return "-" if v is None else ("%.0fk" % (v / 1e3) if v < 1e6 else "%.2fM" % (v / 1e6))
def ratio(a, b): return None if a is None or not b else a / b
def show(r): return "-" if r is None else "%.2f" % r
print("%s sprites a frame; %s timed frames (one texture), %s (alternating); %d rounds"
      % (sys.argv[2], sys.argv[3], sys.argv[4], len(rounds)))
print("%-6s %-22s %10s %10s %10s %13s %14s" % ("round", "sprites/s", "project", "LOVE", "GL limit", "project/LOVE", "project/limit"))
names = (("one", "one texture"), ("alt", "alternating textures"))
ratios = {}
for r in rounds:
    for key, name in names:
        o, l, g = (figures.get((r, key, p)) for p in ("project", "love", "limit"))
        rl, rg = ratio(o, l), ratio(o, g)
        ratios.setdefault(key, ([], []))
        if rl is not None: ratios[key][0].append(rl)
        if rg is not None: ratios[key][1].append(rg)
        print("%-6d %-22s %10s %10s %10s %13s %14s" % (r, name, fig(o), fig(l), fig(g), show(rl), show(rg)))
print("median of the rounds' ratios:")
for key, name in names:
    rl, rg = ratios.get(key, ([], []))
    print("%-6s %-22s %10s %10s %10s %13s %14s" % ("", name, "", "", "",
          show(statistics.median(rl) if rl else None), show(statistics.median(rg) if rg else None)))
EOF
