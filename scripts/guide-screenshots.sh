#!/usr/bin/env bash
# The pictures of the user guide (docs/guide/images/NAME-en.png and
# NAME-zh.png), taken from the running program under xvfb-run with the
# sample files in docs/, so they can be taken again after a change. Settings,
# backups and the programming log go to a temporary folder; the serial ports
# keep their defaults, so Port Devices shows what this machine has.
#   scripts/guide-screenshots.sh [BUILD_DIR]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=docs/guide/images
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
mkdir -p "$out"

shoot() { # NAME ARGS...: the picture NAME in both languages
  local name=$1
  shift
  local language tool
  for language in en zh; do
    # The language is remembered, so each picture chooses its own.
    tool=miEnglish
    [ "$language" = zh ] && tool=miChinese
    xvfb-run -a -s "-screen 0 1280x800x24" "$build/src/zqp3" --show "$tool" "$@" \
      --screenshot "$out/$name-$language.png"
    echo "$out/$name-$language.png"
  done
}

sample=docs/sample-channels.dat
# First, while the recent files are empty (they would show this folder).
shoot file-menu --menu miFile
shoot main-window "$sample"
shoot channel-grid-menu "$sample" --select 3-6 --context-menu
shoot edit-menu "$sample" --select 3-6,9 --menu miEdit
shoot optional-features "$sample" --show miFunctionSet
shoot batch-edit "$sample" --show miBatchEdit
shoot compare "$sample" --compare docs/sample-compare.dat
shoot clone-read "$sample" --show miRead
shoot clone-write "$sample" --show miWrite
shoot port-devices --show miPortDevices
shoot test-mode --show miTestMode
# Write to Several Radios, against simulated radios.
scripts/fleet-screenshots.sh "$build" "$out"
