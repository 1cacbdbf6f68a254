#!/usr/bin/env bash
# Sprite throughput side by side: the project's sprite benchmark (Release build, SDL2 + OpenGL
# backend offscreen) and, when a peers' folder is given and LÖVE is installed, the same frame in
# LÖVE and in the raw GL limit program, one after the other in one run. Prints sprites per second
# for one texture and for two alternating textures, and the project's ratios to the others.
#
#   bench/compare.sh [--install-peers] [PEERS_DIR]
#
# --install-peers installs LÖVE (Debian package love) through tools/setup.sh first.
# Environment: BUILD_DIR (default build/compare), FRAMES (300), ALT_FRAMES (60), SPRITES (10000;
# the project's benchmark always draws 10,000).
set -euo pipefail

cd "$(dirname "$0")/.."
install_peers=0
peers=""
for arg in "$@"; do
  case "$arg" in
    --install-peers) install_peers=1 ;;
    -h|--help) sed -n '2,11p' "$0"; exit 0 ;;
    *) peers="$arg" ;;
  esac
done

build="${BUILD_DIR:-build/compare}"
frames="${FRAMES:-300}"
alt_frames="${ALT_FRAMES:-60}"
sprites="${SPRITES:-10000}"
export SDL_VIDEODRIVER=offscreen

if [ "$install_peers" = 1 ]; then
  LB=$(bash tools/setup.sh --peers)
else
  LB=$(bash tools/setup.sh)
fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DLUABIND_SOURCE_DIR="$LB" >/dev/null
cmake --build "$build" -j"${JOBS:-6}" --target bench_SpriteBench >/dev/null

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# One figure per workload from the benchmark's JSON: its sprites/s counter.
"$build/bench/bench_SpriteBench" --benchmark_filter='BM_SdlGl' --benchmark_format=json >"$tmp/project.json"
read -r ours_one ours_alt < <(python3 - "$tmp/project.json" <<'EOF'
import json, sys
runs = {b["name"]: b.get("sprites/s", 0.0) for b in json.load(open(sys.argv[1]))["benchmarks"]}
def pick(prefix):
    return next((v for k, v in runs.items() if k.startswith(prefix)), 0.0)
print("%.0f %.0f" % (pick("BM_SdlGlOneTexture"), pick("BM_SdlGlAlternatingTextures")))
EOF
)

love_one="" love_alt="" limit_one="" limit_alt=""
if [ -n "$peers" ]; then
  if ! command -v love >/dev/null 2>&1; then
    echo "compare: love is not installed (Debian package love; --install-peers installs it): peers skipped" >&2
  elif [ ! -d "$peers/love-sprites" ] || [ ! -f "$peers/gl-limit/main.c" ]; then
    echo "compare: $peers holds no love-sprites/ and gl-limit/main.c: peers skipped" >&2
  else
    # Built here from the peers' folder for this run only; nothing of it is kept.
    gcc -O2 "$peers/gl-limit/main.c" -o "$tmp/gl-limit" $(pkg-config --cflags --libs sdl2) -lGL
    figure() { sed -n 's/.*sprites_per_s=\([0-9.]*\).*/\1/p' | tail -n 1; }
    love_one=$(love "$peers/love-sprites" "$sprites" "$frames" 0 2>/dev/null | figure)
    love_alt=$(love "$peers/love-sprites" "$sprites" "$alt_frames" 1 2>/dev/null | figure)
    limit_one=$("$tmp/gl-limit" "$sprites" "$frames" 0 | figure)
    limit_alt=$("$tmp/gl-limit" "$sprites" "$alt_frames" 1 | figure)
  fi
fi

python3 - "$ours_one" "$ours_alt" "$love_one" "$love_alt" "$limit_one" "$limit_alt" <<'EOF'
import sys
ours_one, ours_alt, love_one, love_alt, limit_one, limit_alt = [float(a) if a else None for a in sys.argv[1:]]
def fig(v): return "-" if v is None else ("%.0fk" % (v / 1e3) if v < 1e6 else "%.2fM" % (v / 1e6))
def ratio(a, b): return "-" if a is None or not b else "%.2f" % (a / b)
print("%-24s %12s %12s %12s %14s %14s" % ("sprites/s", "project", "LOVE", "GL limit", "project/LOVE", "project/limit"))
for name, o, l, g in (("one texture", ours_one, love_one, limit_one),
                      ("alternating textures", ours_alt, love_alt, limit_alt)):
    print("%-24s %12s %12s %12s %14s %14s" % (name, fig(o), fig(l), fig(g), ratio(o, l), ratio(o, g)))
EOF
