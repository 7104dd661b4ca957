#!/usr/bin/env bash
# Builds everything and runs every test.
#
#   scripts/test.sh                    the normal build, in ./build, and
#                                      every test
#   scripts/test.sh --sanitize         the same with AddressSanitizer (leaks
#                                      checked) and UndefinedBehaviorSanitizer,
#                                      in ./build-sanitize; any report fails
#                                      the test that made it
#   scripts/test.sh --sanitize --core  only the test binaries without widgets
#                                      (CTest label "core": the engines, the
#                                      command-line tool, the simulated radio,
#                                      the fuzz corpus replay)
#
# CI (.ci/run) runs the first and the last. Each run ends with CTest's summary
# and then the minutes its build and its tests took.
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=false
core_only=false
for arg in "$@"; do
  case "$arg" in
    --sanitize) sanitize=true ;;
    --core) core_only=true ;;
    *) echo "usage: scripts/test.sh [--sanitize [--core]]" >&2; exit 1 ;;
  esac
done
if [ "$core_only" = true ] && [ "$sanitize" = false ]; then
  echo "--core goes with --sanitize" >&2
  exit 1
fi

configure_sanitized() {
  "$(pwd)/scripts/install-deps.sh"
  # Set before the build as well: building runs each test binary once to list
  # its tests, and a leak at its exit would fail the build.
  export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=1
  export LSAN_OPTIONS="suppressions=$(pwd)/tests/sanitize/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export QT_QPA_PLATFORM=offscreen
  # -O1 and line tables only: reports keep their file and line, and the
  # instrumented build takes far less time than -O2 with full debug info.
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="-O1 -g1" \
    -DZQP3_SANITIZE=ON >/dev/null
}

minutes() {
  printf '%d:%02d' $(($1 / 60)) $(($1 % 60))
}

SECONDS=0
ctest_args=(--output-on-failure)
if [ "$sanitize" = false ]; then
  scripts/build.sh
  build_dir=build
  # One test more than cores: many tests wait for a paced line or a timer
  # part of their time (on two cores, 136 s of tests took 113 s).
  ctest_args+=(-j"$(($(nproc) + 1))" --timeout 300)
else
  ctest_args+=(-j"$(nproc)")
  configure_sanitized
  build_dir=build-sanitize
  ctest_args+=(--timeout 900)
  if [ "$core_only" = true ]; then
    cmake --build build-sanitize -j"$(nproc)" --target zqp3_core_tests
    ctest_args+=(-L core)
  else
    cmake --build build-sanitize -j"$(nproc)"
  fi
fi
built=$SECONDS

export QT_QPA_PLATFORM=offscreen
status=0
ctest --test-dir "$build_dir" "${ctest_args[@]}" || status=$?
echo "scripts/test.sh $*: build $(minutes "$built"), tests $(minutes $((SECONDS - built))) (min:s)"
exit "$status"
