#!/usr/bin/env bash
# Times a whole read and a whole write against the simulated radio at the
# real line's pace (zqp3-radiosim --pace, 2400 baud 8N2) and prints each as a
# ratio of the line time: the time every byte of the session needs on the
# line, both ways, at 11 bit times a byte (read 11.54 s, write 11.23 s).
#
#   bench/paced-clone.sh [BIN_DIR] [RUNS]
#
# BIN_DIR holds zqp3-cli and zqp3-radiosim (default build/tools/cli and
# build/tools/radiosim of this checkout); RUNS is the number of runs of each
# (default 3). The figures include the start-up of zqp3-cli (a few tens of
# milliseconds).
set -euo pipefail
cd "$(dirname "$0")/.."
bin_dir=${1:-}
runs=${2:-3}
if [ -n "$bin_dir" ]; then
  cli="$bin_dir/zqp3-cli"
  sim="$bin_dir/zqp3-radiosim"
else
  cli=build/tools/cli/zqp3-cli
  sim=build/tools/radiosim/zqp3-radiosim
fi
work=$(mktemp -d)
trap 'kill "$sim_pid" 2>/dev/null || true; rm -rf "$work"' EXIT

# Bytes on the line for a whole session, both directions: the handshake (6
# out, 18 back), the frames and their answers, and "DONE".
read_bytes=$((6 + 18 + 128 * (4 + 15) + (4 + 17) + (4 + 33) + 4))
write_bytes=$((6 + 18 + 115 * (20 + 1) + (7 + 1) + 4))
line_ms() { awk -v b="$1" 'BEGIN { printf "%.1f", b * 11 * 1000 / 2400 }'; }

"$sim" --pace --band-low 1360 --band-high 1740 >"$work/sim.out" 2>"$work/sim.log" &
sim_pid=$!
for _ in $(seq 50); do
  [ -s "$work/sim.out" ] && break
  sleep 0.1
done
port=$(head -n1 "$work/sim.out")
"$cli" read --port "$port" "$work/image.dat" 2>/dev/null # a data file to write back

measure() { # verb, file, line bytes
  local start end ms
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "$cli" "$1" --port "$port" "$2" 2>/dev/null
    end=$(date +%s%N)
    ms=$(((end - start) / 1000000))
    awk -v verb="$1" -v ms="$ms" -v line="$(line_ms "$3")" \
      'BEGIN { printf "%-5s %6d ms  line %6.0f ms  ratio %.3f\n", verb, ms, line, ms / line }'
  done
}
measure read "$work/out.dat" "$read_bytes"
measure write "$work/image.dat" "$write_bytes"
