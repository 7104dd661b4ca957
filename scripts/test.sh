#!/usr/bin/env bash
# Builds everything and runs every test.
#
#   scripts/test.sh                    the normal build, in ./build, and
#                                      every test (what CI runs)
#   scripts/test.sh --sanitize         the same with AddressSanitizer (leaks
#                                      checked) and UndefinedBehaviorSanitizer,
#                                      in ./build-sanitize; any report fails
#                                      the test that made it
#   scripts/test.sh --sanitize --core  only the test binaries without widgets
#                                      (CTest label "core": the engines, the
#                                      command-line tool, the simulated radio)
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
  local launcher=()
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  # Set before the build as well: building runs each test binary once to list
  # its tests, and a leak at its exit would fail the build.
  export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=1
  export LSAN_OPTIONS="suppressions=$(pwd)/tests/sanitize/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export QT_QPA_PLATFORM=offscreen
  # -O1 and line tables only: reports keep their file and line, and the
  # instrumented build takes far less time than -O2 with full debug info.
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="-O1 -g1" \
    -DZQP3_SANITIZE=ON "${launcher[@]}" >/dev/null
}

if [ "$sanitize" = false ]; then
  scripts/build.sh
  export QT_QPA_PLATFORM=offscreen
  # The sanitizer builds do not fit beside this in CI's 15 minutes on two
  # cores (even the fuzz corpus replay alone took it past them); they are
  # run by hand: scripts/test.sh --sanitize [--core].
  exec ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 300
fi

configure_sanitized
if [ "$core_only" = true ]; then
  cmake --build build-sanitize -j"$(nproc)" --target zqp3_core_tests
  exec ctest --test-dir build-sanitize --output-on-failure -j"$(nproc)" --timeout 900 -L core
fi
cmake --build build-sanitize -j"$(nproc)"
exec ctest --test-dir build-sanitize --output-on-failure -j"$(nproc)" --timeout 900
