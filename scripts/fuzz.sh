#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang-14 (libFuzzer,
# AddressSanitizer, UndefinedBehaviorSanitizer, no recovery) into
# ./build-fuzz and runs each target for SECONDS (default 60) on its corpus
# tests/fuzz/corpus/<target>, one after another. New inputs go to a scratch
# corpus under build-fuzz/scratch/<target>; the committed corpus is only read.
# The first finding stops everything and names the input that shows it.
#
#   scripts/fuzz.sh [--merge] [SECONDS] [TARGET...]
#
# TARGET is a folder name under tests/fuzz/corpus (data_file, compressor,
# channel_record, clone_answers, tuning_answer, channel_csv, grid_paste,
# image_compare); all by default. Each target prints its runs and its peak
# memory (libFuzzer's peak_rss_mb); one that grows past 300 MB is a finding.
# --merge then folds each scratch corpus into the committed one, minimised
# (libFuzzer's -merge=1 on code edges, without hit counts, so the corpus
# stays small): inputs with a name of their own (seeds, found inputs) stay,
# the fuzzer's own only when they reach an edge no other input reaches.
# FUZZ_ARGS adds libFuzzer options, e.g. FUZZ_ARGS=-runs=1000000.
set -euo pipefail
cd "$(dirname "$0")/.."

merge=0
if [ "${1:-}" = "--merge" ]; then
  merge=1
  shift
fi
seconds=60
if [ $# -gt 0 ] && [[ "$1" =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(data_file compressor channel_record clone_answers tuning_answer channel_csv grid_paste image_compare)
fi
for t in "${targets[@]}"; do
  if [ ! -d "tests/fuzz/corpus/$t" ]; then
    echo "unknown target $t (no tests/fuzz/corpus/$t)" >&2
    exit 1
  fi
done

scripts/install-deps.sh --fuzz

# No precompiled headers: clang records the headers' times in them, so one
# that ccache brings back from another folder's build would be refused.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
  -DZQP3_FUZZ=ON -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target zqp3_fuzzers

# AddressSanitizer keeps freed memory back (its quarantine, 256 MB by
# default) to catch a use after free, and the stack of every allocation;
# with the targets' many small allocations that alone grew a target towards
# 1 GB. 16 MB of quarantine still catches a use soon after the free.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:quarantine_size_mb=16:malloc_context_size=8}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
extra=()
if [ -n "${FUZZ_ARGS:-}" ]; then
  read -r -a extra <<<"$FUZZ_ARGS"
fi

for t in "${targets[@]}"; do
  fuzzer="build-fuzz/tests/fuzz/fuzz_$t"
  scratch="build-fuzz/scratch/$t"
  findings="build-fuzz/findings/$t"
  rm -rf "$scratch"
  mkdir -p "$scratch" "$findings"
  log="build-fuzz/fuzz_$t.log"
  echo "== $t: $seconds s (log: $log)"
  status=0
  "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 -rss_limit_mb=300 -artifact_prefix="$findings/" \
    "${extra[@]}" \
    "$scratch" "tests/fuzz/corpus/$t" >"$log" 2>&1 || status=$?
  grep -E '^(#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb)' \
    "$log" || true
  if [ $status -ne 0 ]; then
    tail -n 40 "$log"
    crash=$(grep -o "Test unit written to [^ ]*" "$log" | tail -n 1 | sed 's/Test unit written to //')
    echo
    echo "FINDING in $t (exit status $status): ${crash:-see $log}"
    echo "Reproduce: $fuzzer ${crash:-<input>}"
    echo "Keep it: copy it into tests/fuzz/corpus/$t/ once it is fixed."
    exit 1
  fi
  if [ $merge -eq 1 ]; then
    # Inputs with a name of their own (the seeds, found inputs) stay; the
    # fuzzer's (named by their SHA-1) only while they reach code no other does.
    merged="build-fuzz/merged/$t"
    rm -rf "$merged"
    mkdir -p "$merged"
    find "tests/fuzz/corpus/$t" -regextype posix-extended -type f ! -regex '.*/[0-9a-f]{40}' -exec cp {} "$merged/" \;
    "$fuzzer" -merge=1 -use_counters=0 "$merged" "tests/fuzz/corpus/$t" "$scratch" >>"$log" 2>&1
    rm -f "tests/fuzz/corpus/$t"/*
    cp "$merged"/* "tests/fuzz/corpus/$t/"
    echo "   corpus: $(ls "tests/fuzz/corpus/$t" | wc -l) files"
  fi
done
echo "No finding."
