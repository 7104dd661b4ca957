#!/usr/bin/env bash
# Times the program's start-up against a bare Qt main window, in pairs: each
# pair starts "zqp3 --screenshot FILE.png" and "zqp3-bench-bare-window
# FILE.png" once each (which goes first alternates), both on the offscreen
# platform, both ending once their window is painted and its picture saved.
# Prints the median wall time and CPU time (user + system) of each and their
# ratios, whole processes.
#
#   bench/startup-pairs.sh [BUILD_DIR] [PAIRS]
#
# BUILD_DIR is the build folder (default ./build); PAIRS defaults to 21.
# ZQP3 names another program to time in the place of BUILD_DIR/src/zqp3 (an
# earlier build, to compare).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
pairs=${2:-21}
program=${ZQP3:-$build/src/zqp3}
bare=$build/bench/zqp3-bench-bare-window
for binary in "$program" "$bare"; do
  [ -x "$binary" ] || { echo "startup-pairs: no $binary (cmake --build $build --target zqp3 zqp3-bench-bare-window)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
# The program's settings and backups go to a home of their own.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$HOME"

# cpu_of FILE: the CPU seconds (user + system) of every child ended so far,
# from the output of bash's "times" (run in this shell, not a subshell).
cpu_of() {
  tail -n 1 "$1" | awk '{ split($1, u, /[ms]/); split($2, s, /[ms]/); printf "%.6f", u[1] * 60 + u[2] + s[1] * 60 + s[2] }'
}
run() { # name command...: appends "wall cpu" of one run to $work/name
  local name=$1 start end
  shift
  times >"$work/times.before"
  start=$EPOCHREALTIME
  "$@" >/dev/null 2>"$work/$name.err" || { cat "$work/$name.err" >&2; exit 1; }
  end=$EPOCHREALTIME
  times >"$work/times.after"
  echo "$start $end $(cpu_of "$work/times.before") $(cpu_of "$work/times.after")" \
    | awk '{ printf "%.6f %.6f\n", $2 - $1, $4 - $3 }' >>"$work/$name"
}
"$program" --screenshot "$work/warm.png" >/dev/null 2>&1 # the caches warm, for both
for i in $(seq "$pairs"); do
  if [ $((i % 2)) -eq 1 ]; then
    run program "$program" --screenshot "$work/program.png"
    run bare "$bare" "$work/bare.png"
  else
    run bare "$bare" "$work/bare.png"
    run program "$program" --screenshot "$work/program.png"
  fi
done
median() { # column file
  cut -d' ' -f"$1" "$2" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
pw=$(median 1 "$work/program") pc=$(median 2 "$work/program")
bw=$(median 1 "$work/bare") bc=$(median 2 "$work/bare")
echo "$pairs pairs, $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg); medians:"
awk -v pw="$pw" -v pc="$pc" -v bw="$bw" -v bc="$bc" 'BEGIN {
  printf "  zqp3 --screenshot     wall %.3f s  CPU %.3f s\n", pw, pc
  printf "  bare main window      wall %.3f s  CPU %.3f s\n", bw, bc
  printf "  ratio                 wall %.2fx   CPU %.2fx\n", pw / bw, pc / bc
}'
