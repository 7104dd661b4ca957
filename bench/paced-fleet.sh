#!/usr/bin/env bash
# Times one data file written to one paced simulated radio, then to four at
# once (zqp3-cli write --port A --port B --port C --port D), and checks that
# every radio's memory ends exactly as the single radio's does.
#
#   bench/paced-fleet.sh [BIN_DIR] [RUNS]
#
# BIN_DIR holds zqp3-cli and zqp3-radiosim (default: this checkout's build);
# RUNS is the number of runs of each (default 3).
set -euo pipefail
cd "$(dirname "$0")/.."
bin_dir=${1:-}
runs=${2:-3}
cli=${bin_dir:+$bin_dir/}zqp3-cli
sim=${bin_dir:+$bin_dir/}zqp3-radiosim
[ -n "$bin_dir" ] || { cli=build/tools/cli/zqp3-cli; sim=build/tools/radiosim/zqp3-radiosim; }
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT

ports=()
for n in 0 1 2 3 4; do
  "$sim" --pace --band-low 4000 --band-high 4800 --dump "$work/radio$n.bin" \
    >"$work/sim$n.out" 2>"$work/sim$n.log" &
  pids+=($!)
done
for n in 0 1 2 3 4; do
  for _ in $(seq 50); do
    [ -s "$work/sim$n.out" ] && break
    sleep 0.1
  done
  ports+=("$(head -n1 "$work/sim$n.out")")
done
# A data file with channels in the band: the sample file's channels.
cp docs/sample-channels.dat "$work/in.dat"

ms_of() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 || true
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}
for _ in $(seq "$runs"); do
  one=$(ms_of "$cli" write --drop-out-of-band --port "${ports[0]}" "$work/in.dat")
  four=$(ms_of "$cli" write --drop-out-of-band --port "${ports[1]}" --port "${ports[2]}" \
    --port "${ports[3]}" --port "${ports[4]}" "$work/in.dat")
  awk -v one="$one" -v four="$four" \
    'BEGIN { printf "one radio %6d ms  four at once %6d ms  ratio %.3f\n", one, four, four / one }'
done
sleep 0.5 # the dumps are written as each session ends
for n in 1 2 3 4; do
  if cmp -s "$work/radio0.bin" "$work/radio$n.bin"; then
    echo "radio $n: memory exactly as the single radio's"
  else
    echo "radio $n: memory DIFFERS from the single radio's"
    exit 1
  fi
done
