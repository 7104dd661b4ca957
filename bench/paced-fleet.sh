#!/usr/bin/env bash
# Times one data file written to one paced simulated radio, then to 4 and to
# 16 at once (zqp3-cli write --port A --port B ...), each against the one
# radio's time, with the peak memory (maximum resident set) of the zqp3-cli
# process; then checks that every radio's memory ends exactly as the single
# radio's does.
#
#   bench/paced-fleet.sh [BIN_DIR] [RUNS]
#
# BIN_DIR holds zqp3-cli and zqp3-radiosim (default: this checkout's build);
# RUNS is the number of runs of each (default 3). The peak memory comes from
# GNU time (/usr/bin/time, Debian package "time").
set -euo pipefail
cd "$(dirname "$0")/.."
bin_dir=${1:-}
runs=${2:-3}
cli=${bin_dir:+$bin_dir/}zqp3-cli
sim=${bin_dir:+$bin_dir/}zqp3-radiosim
[ -n "$bin_dir" ] || { cli=build/tools/cli/zqp3-cli; sim=build/tools/radiosim/zqp3-radiosim; }
gnu_time=/usr/bin/time
[ -x "$gnu_time" ] || { echo "paced-fleet.sh: $gnu_time (GNU time, package \"time\") is needed" >&2; exit 1; }
counts=(1 4 16)
radios=16
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT

# Radio 0 is written alone; the fleets of 4 and 16 are the radios after it,
# so every radio but radio 0 is written by a fleet.
ports=()
for n in $(seq 0 "$radios"); do
  "$sim" --pace --band-low 4000 --band-high 4800 --dump "$work/radio$n.bin" \
    >"$work/sim$n.out" 2>"$work/sim$n.log" &
  pids+=($!)
done
for n in $(seq 0 "$radios"); do
  for _ in $(seq 50); do
    [ -s "$work/sim$n.out" ] && break
    sleep 0.1
  done
  ports+=("$(head -n1 "$work/sim$n.out")")
done
# A data file with channels in the band: the sample file's channels.
cp docs/sample-channels.dat "$work/in.dat"

# Runs the write to the first $1 radios from radio $2 on; prints its wall
# time in milliseconds and the peak memory of zqp3-cli in KiB.
write_fleet() {
  local count=$1 first=$2 args=() start end
  for n in $(seq "$first" $((first + count - 1))); do
    args+=(--port "${ports[$n]}")
  done
  start=$(date +%s%N)
  "$gnu_time" -f %M -o "$work/peak" "$cli" write --drop-out-of-band "${args[@]}" "$work/in.dat" \
    >/dev/null 2>&1 || true
  end=$(date +%s%N)
  echo "$(((end - start) / 1000000)) $(tail -n1 "$work/peak")"
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
for run in $(seq "$runs"); do
  read -r one one_kib < <(write_fleet 1 0)
  line="run $run:"
  for count in "${counts[@]}"; do
    if [ "$count" -eq 1 ]; then
      ms=$one kib=$one_kib
    else
      read -r ms kib < <(write_fleet "$count" 1)
    fi
    line+=$(awk -v n="$count" -v ms="$ms" -v one="$one" -v kib="$kib" \
      'BEGIN { printf "  %2d radios %6d ms (%.3fx) %6d KiB", n, ms, ms / one, kib }')
  done
  echo "$line"
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
sleep 0.5 # the dumps are written as each session ends
for n in $(seq 1 "$radios"); do
  if ! cmp -s "$work/radio0.bin" "$work/radio$n.bin"; then
    echo "radio $n: memory DIFFERS from the single radio's"
    exit 1
  fi
done
echo "radios 1-$radios: memory exactly as the single radio's"
