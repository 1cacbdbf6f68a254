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
# Every other sound the game application loads (the levels', the award's, the movie's and the
# outro's): short effects of a few kinds, mono at 11025 Hz, small. The pitch steps with each
# sound's place in the list, so sounds of one kind differ.
fx() {
  local kind=$1 file=$2 pitch=$3
  local out="$DATA/Sound/$file.ogg"
  mkdir -p "$(dirname "$out")"
  local args=()
  case $kind in
    # A creaking hinge: a slow, wavering sawtooth over a little noise.
    door) args=(synth 0.5 sawtooth "$((pitch / 3)):$((pitch / 4))" synth 0.5 brownnoise mix fade 0.02 0.5 0.2) ;;
    # Something dropped: a thump sliding down under a short noise burst.
    fall) args=(synth 0.3 sine "$((pitch / 2)):60" synth 0.3 pinknoise mix fade 0 0.3 0.25) ;;
    # A switch, a button, a lever: one dry click.
    click) args=(synth 0.05 square "$pitch" fade 0 0.05 0.04) ;;
    # Success: a rising pair of bell notes.
    chime) args=(synth 0.15 sine "$pitch" : synth 0.3 sine "$((pitch * 3 / 2))" fade 0 0.3 0.25) ;;
    # Electricity and machines: a buzz that swells and dies.
    buzz) args=(synth 0.45 square "$((pitch / 8))" synth 0.45 whitenoise mix fade 0.1 0.45 0.2) ;;
    # Fire, steam, ashes: a hiss.
    hiss) args=(synth 0.6 brownnoise fade 0.1 0.6 0.3) ;;
    # Glass and shots: a sharp crack.
    crack) args=(synth 0.2 sine "$((pitch * 2))" synth 0.2 whitenoise mix fade 0 0.2 0.18) ;;
    # Gears, reels and clockwork: a run of quick knocks.
    gears) args=(synth 0.06 pluck "$pitch" : synth 0.06 pluck "$((pitch * 9 / 8))" : synth 0.06 pluck "$pitch" \
                 : synth 0.08 pluck "$((pitch * 9 / 8))" fade 0 0.08 0.06) ;;
    # Voices: a murmur of short tones.
    voice) args=(synth 0.12 triangle "$pitch" : synth 0.1 triangle "$((pitch * 5 / 4))" \
                 : synth 0.14 triangle "$((pitch * 9 / 10))" fade 0 0.14 0.1) ;;
  esac
  sox -R -n -r 11025 -c 1 -C -1 "$out" "${args[@]}" gain -10
}
place=0
while read -r kind file; do
  [ -n "$kind" ] || continue
  place=$((place + 1))
  fx "$kind" "$file" $((300 + (place * 37) % 600))
done <<'LIST'
hiss 1/Steam
door 1/MuseumDoorOpen
door 2/FramedPaintingDoor
fall 2/PaintingFall
buzz 2/Electricity
door 3/3_OpenDoor
gears 3/3_OpenSafe
fall 4/DartsFall
door 4/DrawerOpen
door 4/CasketOpen
gears 5/5_GetReel
buzz 5/5_OpenRadar
door 6/6_OpenWardrobe
door 6/GramophoneOpen
buzz 6/TV
chime 6/GramophoneComplete
click 7/7_TakePhoto
door 8/OnBarrelOpen
hiss 8/8_Fire
door 8/8_OpenOven
hiss 8/8_ExtinguishFire
hiss 8/AshRemove
click 9/Commutator
door 10/10_OpenGate
door 11/11_OpenPhoneBox
click 11/11_OpenPhone
click 11/11_PhoneButton_1
click 11/11_PhoneButton_2
click 11/11_PhoneButton_3
click 11/11_PhoneButton_4
click 11/11_PhoneButton_5
click 11/11_PhoneButton_6
click 11/11_PhoneButton_7
click 11/11_PhoneButton_8
click 11/11_PhoneButton_9
click 11/11_BatApplied
chime 11/11_RepeatSuccess
buzz 11/11_RepeatFail
fall 12/HangerFall
door 13/HideCoverRemove
chime 14/NumberAppear
click 14/PillPlace
fall 14/WeightPlace
buzz 15/ChemicalAggregateStart
hiss 15/RetortDarken
click 15/DropOnPaper
fall 17/HelmetFall
hiss 17/FirePlace
crack 18/SlingShot
crack 19/ClockRingsPingBreaks
chime 19/DeviceComplete
click 20/20_Thimble_in
click 20/20_Thimble_out
crack 21/GlassBreak
door 22/22_OpenGarage
gears 23/23_PickUpCar
door 24/HatchDoorOpen
click 25/25_Hanoi_in
click 25/25_Hanoi_out
hiss 25/Radiator
fall 26/26_AnvilFall
door 26/Wardrobe
fall 27/27_BookFall
chime 28/28_Coockoo
buzz 28/28_TVSet
crack 31/CrossbowShot
door 32/TriangleOpen
gears 34/ElevatorUp
click 34/LeverPress
click 34/ButtonPress
door 35/DoorOpen
gears 35/GearsStart
door 35/GlobeOpen
click 36/DropFalls
gears 36/DevicesWork
chime award/intro
gears award/gallop
chime award/final
voice Movie/SkellanTalking
voice Movie/KidTalking
voice Movie/WifeTalking
voice Movie/MuseumDirector
buzz Movie/ChannelSwitch
crack Outro/OnSalute
LIST
