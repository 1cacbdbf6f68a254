#!/usr/bin/env bash
# Plays the sample game's on-screen route under Xvfb and saves what the player sees at each step
# as <build>/screens/NN-name.png, for a person to look at. Usage:
#   tools/screens.sh [build-folder] [cs|en]   # default build/screens, cs; built when needed
# The game runs with the SdlGl backend from the repo root, with a private data home in the build
# folder (wiped first, so the first start shows the intro and the second one skips it); xdotool
# plays the player. The desktop is 1024x768, where the game refuses a window; a last start on a
# 1280x1024 desktop switches to a window and back. Ends non-zero when a start does not end with
# status 0.
# The game always reads its texts from data/Text/Czech.txt; "en" plays the route from a copy of
# the game's folder (links to the repo's files) whose Czech.txt is the English table, and saves
# the shots in <build>/screens-en/.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${1:-build/screens}
LANGUAGE=${2:-cs}
case "$BUILD" in /*) ;; *) BUILD="$ROOT/$BUILD" ;; esac
case "$LANGUAGE" in
  cs) SUFFIX="" ;;
  en) SUFFIX="-en" ;;
  *) echo "screens: the language is cs or en, not '$LANGUAGE'" >&2; exit 2 ;;
esac

# The X tools are needed only here, so tools/setup.sh does not install them.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}
missing=()
for p in xvfb xdotool x11-apps imagemagick; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "screens: installing ${missing[*]}" >&2
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  LUABIND_DIR=$(bash tools/setup.sh)
  cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKELLAN_TESTS=OFF -DSKELLAN_BENCH=OFF \
    -DLUABIND_SOURCE_DIR="$LUABIND_DIR" > /dev/null
fi
cmake --build "$BUILD" -j4 --target game > /dev/null
GAME="$BUILD/src/game"

OUT="$BUILD/screens$SUFFIX"
HOME_DIR="$BUILD/screens-home$SUFFIX"
rm -rf "$OUT" "$HOME_DIR"
mkdir -p "$OUT" "$HOME_DIR"
GAME_DIR=$ROOT
if [ "$LANGUAGE" = en ]; then
  GAME_DIR="$BUILD/screens-game-en"
  rm -rf "$GAME_DIR"
  mkdir -p "$GAME_DIR"
  cp -rs "$ROOT/data" "$GAME_DIR/data"
  for name in Marker ButtonYes; do ln -s "$ROOT/$name" "$GAME_DIR/$name"; done
  rm "$GAME_DIR/data/Text/Czech.txt"
  cp "$ROOT/data/Text/English.txt" "$GAME_DIR/data/Text/Czech.txt"
fi
STORAGE="$HOME_DIR/Dalmor Quenby/Tobbel the Skellan 2"

XVFB_PID=""
GAME_PID=""
OTHER_PID=""
cleanup() {
  for pid in $GAME_PID $OTHER_PID $XVFB_PID; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in $GAME_PID $OTHER_PID $XVFB_PID; do
    wait "$pid" 2>/dev/null || true
  done
  rm -f "$OUT/log-before-start"
  to_png
}
trap cleanup EXIT
# An X server of the given desktop size on a display nobody holds, in place of the one before.
open_display() {
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
  local n=90
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 "$1x24" -nolisten tcp >> "$OUT/xvfb.log" 2>&1 &
  XVFB_PID=$!
  export DISPLAY=":$n"
  for _ in $(seq 100); do
    xdotool getmouselocation > /dev/null 2>&1 && break
    sleep 0.1
  done
}
open_display 1024x768

# The raw frame now, the PNG at the end: converting takes longer than the moments between shots.
COUNT=0
shot() {
  COUNT=$((COUNT + 1))
  xwd -root -silent -out "$(printf '%s/%02d-%s.xwd' "$OUT" "$COUNT" "$1")"
}
to_png() {
  local raw
  for raw in "$OUT"/*.xwd; do
    [ -e "$raw" ] || continue
    convert "xwd:$raw" "png:${raw%.xwd}.png" && rm -f "$raw"
    echo "screens: $(basename "${raw%.xwd}.png")"
  done
}

# Screenshots never show the system pointer: ask the X server (XFixes) whether the pointer the
# player sees at this moment has any visible pixel, and note it in pointer.txt.
pointer() {
  local seen
  seen=$(python3 - <<'PY' 2>/dev/null || echo "unknown"
import ctypes
x11 = ctypes.CDLL("libX11.so.6")
xfixes = ctypes.CDLL("libXfixes.so.3")
class CursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort),
                ("height", ctypes.c_ushort), ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]
x11.XOpenDisplay.restype = ctypes.c_void_p
xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(CursorImage)
image = xfixes.XFixesGetCursorImage(x11.XOpenDisplay(None)).contents
shown = sum(1 for i in range(image.width * image.height) if image.pixels[i] >> 24 & 0xFF)
print("hidden" if shown == 0 else "visible")
PY
)
  echo "$1: system pointer $seen" >> "$OUT/pointer.txt"
}

# Waits until the HTML log has a row with the text that the log before this start did not have
# (log rows are how the game tells its steps; the log keeps the rows of earlier runs).
count_in() { { grep -oF -- "$1" "$2" 2>/dev/null || true; } | wc -l; }
wait_log() {
  local text=$1 seconds=${2:-60} i before
  before=$(count_in "$text" "$OUT/log-before-start")
  for i in $(seq $((seconds * 20))); do
    if [ "$(count_in "$text" "$STORAGE/Log.html")" -gt "$before" ]; then return 0; fi
    if ! kill -0 "$GAME_PID" 2>/dev/null; then
      echo "screens: the game ended while waiting for \"$text\"" >&2
      return 1
    fi
    sleep 0.05
  done
  echo "screens: no \"$text\" in the log after ${seconds}s" >&2
  return 1
}

move() { xdotool mousemove --sync "$1" "$2"; }
click() { move "$1" "$2"; xdotool click 1; }

start_game() {
  cp "$STORAGE/Log.html" "$OUT/log-before-start" 2>/dev/null || : > "$OUT/log-before-start"
  # The dummy audio driver keeps the start free of the no-sound-card message box. In a sanitizer
  # build the leak check stays off: its tracer dies at exit among the X GL driver's threads (the
  # tests check leaks on the offscreen driver).
  (cd "$GAME_DIR" && XDG_DATA_HOME="$HOME_DIR" SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 \
     ASAN_OPTIONS=detect_leaks=0 exec "$GAME") > "$OUT/game$1.log" 2>&1 &
  GAME_PID=$!
  local i
  for i in $(seq 200); do
    WIN=$(xdotool search --name "Skellan Tobbel 2" 2>/dev/null | head -n 1 || true)
    [ -n "$WIN" ] && break
    sleep 0.1
  done
  [ -n "$WIN" ] || { echo "screens: no game window" >&2; exit 1; }
  # No window manager gives the focus: take it, as a click on the window would.
  xdotool windowfocus --sync "$WIN" 2> /dev/null || true
  move 900 700
}

# Waits for the game to end by itself and fails unless its status is 0.
wait_exit() {
  local status=0
  for _ in $(seq 300); do
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$GAME_PID" 2>/dev/null; then
    echo "screens: start $1 did not end" >&2
    return 1
  fi
  wait "$GAME_PID" || status=$?
  GAME_PID=""
  echo "screens: start $1 ended with status $status"
  [ "$status" -eq 0 ]
}

# A start after the first: a key skips each logo and the loaded prompt, the intro is not shown.
skip_to_menu() {
  local name
  for name in VantorLogo DistrLogo DalmorLogo; do
    wait_log "Logo shown: $name"
    sleep 0.3; xdotool key space
  done
  wait_log "Loading done"
  sleep 0.3; xdotool key space
}

# Task lines: the panel lists them from y 147 in 17-pixel steps (31 for a line that wraps),
# sorted by their one-object texts; the line's text starts at x 45.
task_y() { echo $((147 + 17 * $1 + 4)); }

# ---- First start: logos, loading, the intro ------------------------------------------------
start_game 1
wait_log "Logo shown: VantorLogo"
sleep 1.5; shot logo-vantor; pointer logo
wait_log "Logo shown: DistrLogo"
sleep 0.2; shot logo-crossfade
sleep 1.3; shot logo-distr
wait_log "Logo shown: DalmorLogo"
sleep 1.5; shot logo-dalmor
sleep 1.7; shot loading-start
sleep 0.5; shot loading-more
wait_log "Loading done"
sleep 0.2; shot press-any-key
sleep 0.5; shot press-any-key-pulse
xdotool key space
sleep 2.5; shot intro-captions
sleep 3; shot intro-late
click 700 600
sleep 1.2

# ---- The menu --------------------------------------------------------------------------------
# Buttons at x 512 from y 330, 66 apart: Play, Credits, Windowed, Volume, Exit.
move 300 700; sleep 0.3; shot menu; pointer menu
move 512 330; sleep 0.3; shot menu-hover-play
# Volume steps 50, 75, 100, 0, 25 and back to 50 %: its pressed sprite while held, the caption
# after the first step and after the round.
move 512 528; sleep 0.2
xdotool mousedown 1; sleep 0.3; shot menu-press-volume
xdotool mouseup 1
sleep 0.3; move 300 700; sleep 0.2; shot menu-volume-stepped
for _ in 1 2 3 4; do click 512 528; sleep 0.2; done
move 300 700; sleep 0.2; shot menu-volume-round
# Windowed: the desktop of this display is no larger than the game's screen, so the game stays
# in full screen and says why; OK (Enter) closes the message and the menu answers again.
click 512 462
sleep 1.0; shot menu-windowed-refused
xdotool key Return
sleep 1.0; move 300 700; sleep 0.2; shot menu-after-windowed
click 512 330

# ---- The level -----------------------------------------------------------------------------
wait_log "Play field loaded"
sleep 1.2; move 700 120; sleep 0.3; shot level; pointer level
# The key's line (its task has a silhouette): "Klíč" is the fifth (Hodiny, Hrnek, Husí brko,
# Jablko), "Key" the ninth (Apple, Bell, Book, Bottle, Candle, Clock, 3 Coins, Cup).
KEY_LINE=4
[ "$LANGUAGE" = en ] && KEY_LINE=8
move 60 "$(task_y "$KEY_LINE")"; sleep 0.4; shot level-hover-task-silhouette
move 700 120; sleep 0.3; shot level-silhouette-left
# Coin1, in front of the book on the shelf.
click 282 208
sleep 0.4; shot found-pulse
sleep 0.8; shot found-flight-start
sleep 0.35; shot found-flight
sleep 0.3; shot found-arriving
sleep 0.3; shot found-after
sleep 0.6; shot found-count-dropped
# The cup, whose task is then done: its line fades to 40 %.
click 470 400
sleep 2.8; shot finished-line
# A wrong click on the bare wall, then four quick ones after a pause.
click 800 120
sleep 0.15; shot wrong-click
sleep 1.2
for x in 780 800 820 840; do click "$x" 140; sleep 0.3; done
sleep 0.2; shot punished
sleep 2.5
# The Hint button: the cigar lights and the smoke flies out to an object; the button is spent
# (faded, deaf) while the cigar burns, so a second press gives nothing.
click 64 48
sleep 0.3; shot hint-smoke-start
sleep 0.5; shot hint-smoke-flying
sleep 1.0; shot hint-smoke-circling
sleep 2.0; shot hint-smoke-after
click 64 48
sleep 0.8; move 700 120; sleep 0.2; shot hint-second-press
# The hammer, carried to the middle of the room, then tried on the apple: it goes home.
click 936 566
move 700 500; sleep 0.3; move 600 450; sleep 0.3; shot tool-carried
click 560 402
sleep 0.1; shot tool-fading
sleep 1.0; shot tool-back-home
# The hammer on the box of nails, which it opens.
click 936 566
move 190 690; sleep 0.3; xdotool click 1
sleep 0.5; shot tool-applied
sleep 2.5
# The Pause button; a key closes the pause.
click 64 92
sleep 1.0; shot pause
xdotool key space
sleep 1.0; shot pause-closed
# Focus to another X client: the inactive veil.
xclock -geometry 120x120+880+10 > /dev/null 2>&1 &
OTHER_PID=$!
for _ in $(seq 50); do
  CLOCK=$(xdotool search --name '^xclock$' 2>/dev/null | head -n 1 || true)
  [ -n "$CLOCK" ] && break
  sleep 0.1
done
xdotool windowfocus --sync "$CLOCK"
sleep 1.0; shot inactive-veil
xdotool windowfocus --sync "$WIN"
kill "$OTHER_PID" 2>/dev/null || true
wait "$OTHER_PID" 2>/dev/null || true
OTHER_PID=""
sleep 1.0; shot focus-back
# The rest of the level, back to the menu when everything is found, under the level's caption.
for xy in "430 690" "668 408" "722 296" "560 402" "772 662" "250 205" "652 402" "862 300" "420 198" \
          "566 598" "250 560" "336 200"; do
  click $xy; sleep 0.25
done
sleep 2.4; shot all-found
sleep 0.8; shot all-found-caption
wait_log "Level1: back to the menu" 20
sleep 1.5; move 300 700; sleep 0.5; shot back-in-menu

# ---- Credits, exit -----------------------------------------------------------------------
click 512 396
sleep 1.5; shot credits
sleep 6; shot credits-scrolled
sleep 8; shot credits-scrolled-more
# Back: the screen stands 100 pixels down, the button at 580 in it.
click 512 680
sleep 1.2; shot credits-closed
click 512 594
sleep 1.0; shot exit-dialog
move 412 430; sleep 0.3; shot exit-dialog-hover-yes
xdotool click 1
wait_exit 1

# ---- Second start: the intro is skipped ------------------------------------------------------
start_game 2
skip_to_menu
sleep 1.5; move 300 700; sleep 0.3; shot second-start-menu
xdotool key Escape
sleep 1.0; shot second-start-exit-dialog
xdotool key Return
wait_exit 2

# ---- Third start, on a desktop larger than the game's screen: Windowed works ----------------
# In full screen the 1024x768 screen is scaled by 1.25 into 1280x1024, 32 pixels of black above
# and below: the Windowed button (512, 462) is at (640, 610) on the desktop. The window is
# 1024x768 in the desktop's middle, at (128, 128), so the button is at (640, 590).
open_display 1280x1024
start_game 3
skip_to_menu
sleep 1.5; move 300 1000; sleep 0.3; shot large-desktop-full-screen
click 640 610
wait_log "Menu: Windowed - full screen false"
sleep 1.0; move 428 828; sleep 0.3; shot large-desktop-windowed; pointer windowed
click 640 590
wait_log "Menu: Windowed - full screen true"
sleep 1.0; move 300 1000; sleep 0.3; shot large-desktop-full-screen-again
xdotool key Escape
sleep 1.0
xdotool key Return
wait_exit 3
cat "$OUT/pointer.txt"
echo "screens: $COUNT screenshots in $OUT"
