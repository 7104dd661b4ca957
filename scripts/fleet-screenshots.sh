#!/usr/bin/env bash
# The pictures of Write to Several Radios in docs/, taken from the running
# program under xvfb-run against four simulated radios: two that take the
# whole sample file, one silent and one whose band lacks its UHF channels.
# Settings and the programming log go to a temporary folder.
#   scripts/fleet-screenshots.sh [BUILD_DIR] [FOLDER] [SCALES]
#                                (default: build docs 1)
# FOLDER gets fleet-write-en.png and fleet-write-zh.png (the user guide's
# pictures are taken into docs/guide/images). SCALES lists the scale factors:
# at 2 the pictures are fleet-write-en-2x.png and fleet-write-zh-2x.png, on a
# screen of twice the pixels each way (scripts/screenshots.sh takes "1 2").
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
folder=${2:-docs}
scales=${3:-1}
work=$(mktemp -d)
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
pids=()
stop_radios() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  pids=()
}
trap 'stop_radios; rm -rf "$work"' EXIT

radio() { # NAME ARGS...: a simulated radio; its device is the first line of NAME.out
  local name=$1
  shift
  "$build/tools/radiosim/zqp3-radiosim" "$@" >"$work/$name.out" 2>"$work/$name.err" &
  pids+=($!)
}

shoot() { # LANGUAGE-TOOL PICTURE SCALE
  local scale=$3
  radio a --band-low 1360 --band-high 4700 --reply-id CLUB-RADIO-01
  radio b --band-low 1360 --band-high 4700 --reply-id CLUB-RADIO-02
  radio c --silent
  radio d
  local devices=()
  for name in a b c d; do
    for _ in $(seq 50); do [ -s "$work/$name.out" ] && break; sleep 0.1; done
    devices+=(--fleet-device "$(head -1 "$work/$name.out")")
  done
  QT_SCALE_FACTOR=$scale xvfb-run -a -s "-screen 0 $((1280 * scale))x$((800 * scale))x24" \
    "$build/src/zqp3" docs/sample-channels.dat --show "$1" \
    --show miFleetWrite "${devices[@]}" --fleet-start --screenshot "$2"
  stop_radios
}

for scale in $scales; do
  suffix=
  [ "$scale" = 1 ] || suffix=-${scale}x
  shoot miEnglish "$folder/fleet-write-en$suffix.png" "$scale"
  shoot miChinese "$folder/fleet-write-zh$suffix.png" "$scale"
done
