#!/usr/bin/env bash
# Write to Several Radios, drawn offscreen, writing the sample file to 1, 4
# and 16 paced simulated radios at once (without the read that checks them):
# for each, the program's time from its start to its end once every radio
# has been written, and its peak memory (maximum resident set size, from
# /usr/bin/time -v). The program starts with fresh settings, opens the
# window, adds the devices, clicks Start and ends after the last radio (its
# --fleet-start and --screenshot options). Every radio's memory must end as
# the first one's does.
#
#   bench/paced-fleet-window.sh [BUILD_DIR] [COUNTS]   (default: build "1 4 16")
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
counts=${2:-"1 4 16"}
program=$build/src/zqp3
sim=$build/tools/radiosim/zqp3-radiosim
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package time)" >&2; exit 2; }
work=$(mktemp -d)
pids=()
stop_radios() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  pids=()
}
trap 'stop_radios; rm -rf "$work"' EXIT

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
one_ms=
for count in $counts; do
  run=$work/$count
  mkdir -p "$run/config/ZQ-P3" "$run/data"
  printf '[Link]\nVerifyAfterWrite=false\n' >"$run/config/ZQ-P3/zqp3.conf"
  devices=()
  for n in $(seq "$count"); do
    # A band that holds every channel of the sample file.
    "$sim" --pace --band-low 1360 --band-high 4700 --dump "$run/radio$n.bin" \
      >"$run/sim$n.out" 2>"$run/sim$n.log" &
    pids+=($!)
  done
  for n in $(seq "$count"); do
    for _ in $(seq 50); do [ -s "$run/sim$n.out" ] && break; sleep 0.1; done
    devices+=(--fleet-device "$(head -n1 "$run/sim$n.out")")
  done
  XDG_CONFIG_HOME=$run/config XDG_DATA_HOME=$run/data QT_QPA_PLATFORM=offscreen \
    /usr/bin/time -v -o "$run/time.txt" "$program" docs/sample-channels.dat --show miFleetWrite \
    "${devices[@]}" --fleet-start --screenshot "$run/window.png" >/dev/null 2>"$run/program.err" || {
    echo "$count radios: the program failed" >&2
    cat "$run/program.err" >&2
    exit 1
  }
  stop_radios # the dumps are written as each session ends, and on the way out
  written=$(grep -c ',written,' "$run/data/ZQ-P3/programming-log.csv" || true)
  for n in $(seq 2 "$count"); do
    cmp -s "$run/radio1.bin" "$run/radio$n.bin" || {
      echo "$count radios: radio $n's memory DIFFERS from radio 1's" >&2
      exit 1
    }
  done
  # "Elapsed (wall clock) time (h:mm:ss or m:ss): 0:12.34"
  ms=$(awk -F': ' '/Elapsed \(wall clock\)/ {
         n = split($2, p, ":"); s = 0; for (i = 1; i <= n; ++i) s = s * 60 + p[i]; printf "%d", s * 1000 }' \
    "$run/time.txt")
  kb=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$run/time.txt")
  [ -n "$one_ms" ] || one_ms=$ms
  awk -v count="$count" -v ms="$ms" -v kb="$kb" -v one="$one_ms" -v written="$written" \
    'BEGIN { printf "%2d radio%s %6d ms (%.2f times the first), peak memory %5.1f MiB, %d logged as written\n",
             count, count == 1 ? ": " : "s:", ms, ms / one, kb / 1024, written }'
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
