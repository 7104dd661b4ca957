#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the application need,
# only when some are missing. Uses sudo when not run as root. qt6-base-dev
# brings Qt PrintSupport; poppler-utils' pdftotext reads printed PDFs back in
# the tests; at-spi2-core, python3-pyatspi and dbus carry the accessibility
# walk over the desktop's accessibility bus; gnumeric's ssconvert is the
# spreadsheet the clipboard test round-trips the channel grid's cells through
# (about 26 MB to fetch, 93 MB installed with the 16 packages it brings);
# time's /usr/bin/time -v gives bench/paced-fleet-window.sh the peak memory. With
# --fuzz also clang-14 and its sanitizer and libFuzzer runtimes, which only
# scripts/fuzz.sh needs.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-serialport-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-wqy-microhei qt6-translations-l10n
  poppler-utils gnumeric time
  at-spi2-core python3-pyatspi dbus
)
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang-14 libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
