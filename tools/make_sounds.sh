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
