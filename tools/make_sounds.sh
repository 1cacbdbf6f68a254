#!/usr/bin/env bash
# Writes the sample sound effects under DATA/Sound (default: the repository's data/). sox runs
# in repeatable mode (-R): without it every run picks a new Ogg stream serial and dither.
set -euo pipefail
DATA=${1:-"$(dirname "$0")/../data"}
mkdir -p "$DATA/Sound/Common"
# A short rising two-note chime.
sox -R -n -r 22050 -c 1 "$DATA/Sound/Common/ObjectFound.ogg" \
  synth 0.12 sine 660 synth 0.12 sine 990 : synth 0.18 sine 990 fade 0 0.18 0.12 gain -3
# A dry click.
sox -R -n -r 22050 -c 1 "$DATA/Sound/Common/MenuButtonClick.ogg" \
  synth 0.04 square 1200 fade 0 0.04 0.03 gain -9
# A low buzz for a wrong click.
sox -R -n -r 22050 -c 1 "$DATA/Sound/Common/WrongClick.ogg" \
  synth 0.15 square 140 fade 0 0.15 0.08 gain -12
# The punishment: a falling slide.
sox -R -n -r 22050 -c 1 "$DATA/Sound/Common/Penalty.ogg" \
  synth 0.6 sawtooth 520:180 fade 0.01 0.6 0.2 gain -12
# A tool taken up: two quick wooden knocks.
sox -R -n -r 22050 -c 1 "$DATA/Sound/Common/ToolSet.ogg" \
  synth 0.05 pluck 330 fade 0 0.05 0.04 : synth 0.06 pluck 440 fade 0 0.06 0.05 gain -6
# The hint: a soft rising sparkle of three high notes.
sox -R -n -r 22050 -c 1 "$DATA/Sound/Common/Hint.ogg" \
  synth 0.08 sine 1320 : synth 0.08 sine 1568 : synth 0.2 sine 1976 fade 0 0.2 0.15 gain -9
# A bubble bursting: a short noise pop over a quick downward sweep.
sox -R -n -r 22050 -c 1 "$DATA/Sound/Common/BubbleExplosion.ogg" \
  synth 0.12 sine 900:200 synth 0.12 pinknoise mix fade 0 0.12 0.1 gain -10
# A tool applied: one firm knock, lower than taking the tool up.
sox -R -n -r 22050 -c 1 "$DATA/Sound/Common/ToolApply.ogg" \
  synth 0.08 pluck 220 fade 0 0.08 0.06 gain -6
# The level music "music1" to "music3": short phrases of plucked notes, each dying away before
# the next, so a loop has no seam. Stereo, as the music of the game is streamed.
mkdir -p "$DATA/Music"
music() {
  local file=$1
  shift
  local parts=()
  for note in "$@"; do
    parts+=(synth 0.5 pluck "$note" fade 0 0.5 0.3 :)
  done
  unset 'parts[${#parts[@]}-1]'
  sox -R -n -r 22050 -c 2 "$DATA/Music/$file" "${parts[@]}" gain -8
}
music music_1.ogg C4 E4 G4 E4 A3 C4 E4 C4
music music_2.ogg D4 F4 A4 F4 G3 B3 D4 B3
music music_3.ogg E4 G4 B4 G4 C4 E4 G4 E4
# The intro and menu music "intro" and "menu", phrases of the same kind.
music intro.ogg A3 C4 E4 A4 G4 E4 C4 E4
music menu.ogg F3 A3 C4 F4 E4 C4 A3 C4
