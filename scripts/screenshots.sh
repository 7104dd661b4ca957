#!/usr/bin/env bash
# Takes the pictures of the windows in docs/ from the running program under
# xvfb-run, each at scale factor 1 (NAME.png) and 2 (NAME-2x.png): at 2 the
# screen has twice the pixels each way and QT_SCALE_FACTOR=2, so the windows
# are laid out as at 1 and drawn at twice the density. Each picture starts
# from fresh settings in a temporary folder. The pictures of Write to Several
# Radios come from scripts/fleet-screenshots.sh, which this runs too.
#   scripts/screenshots.sh [BUILD_DIR]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sample=docs/sample-channels.dat

shoot() { # WIDTHxHEIGHT NAME ARGUMENTS...: NAME.png at scale 1, NAME-2x.png at scale 2
  local size=$1 name=$2
  shift 2
  local width=${size%x*} height=${size#*x}
  for scale in 1 2; do
    local picture=docs/$name.png
    [ "$scale" = 2 ] && picture=docs/$name-2x.png
    rm -rf "$work/config"
    XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data QT_SCALE_FACTOR=$scale \
      xvfb-run -a -s "-screen 0 $((width * scale))x$((height * scale))x24" \
      "$build/src/zqp3" "$@" --screenshot "$picture"
    echo "$picture"
  done
}

for language in en zh; do
  show=miEnglish
  [ "$language" = zh ] && show=miChinese
  shoot 1280x900 main-window-$language $sample --show $show
  shoot 1280x800 channel-editor-$language $sample --show $show --child-only
  shoot 1280x800 print-preview-$language $sample --show $show --show miPrintPreview
  shoot 1280x800 optional-features-$language $sample --show $show --show miFunctionSet
  shoot 1280x800 batch-edit-$language $sample --show $show --show miBatchEdit
  shoot 1280x800 compare-$language $sample --show $show --compare docs/sample-compare.dat
  shoot 1280x800 channel-grid-menu-$language $sample --show $show --select 3-6 --context-menu
  shoot 1280x800 channel-grid-selection-$language $sample --show $show --select 3-6,9 --menu miEdit
done
shoot 1280x800 memory-map $sample --memory-map
shoot 1280x800 test-mode --show miTestMode
shoot 1280x800 test-mode-zh --show miChinese --show miTestMode
shoot 1280x800 port-devices --show miPortDevices
shoot 1280x800 port-devices-zh --show miChinese --show miPortDevices
scripts/fleet-screenshots.sh "$build" docs "1 2"
