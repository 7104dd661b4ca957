#!/usr/bin/env bash
# Builds the Debian package zqp3_<version>_amd64.deb: a Release build of the
# three programs in ./build-package (with Debian's hardening flags), stripped,
# packed by CPack with its dependencies found by dpkg-shlibdeps. Prints the
# path of the .deb on the last line.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
"$root/scripts/install-deps.sh"
if ! command -v dpkg-shlibdeps >/dev/null || ! command -v dpkg-buildflags >/dev/null; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends dpkg-dev
fi

# Files and folders of the package get the usual modes whatever the caller's umask.
umask 022
build="$root/build-package"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZQP3_BUILD_TESTS=OFF -DZQP3_GUIDE_FROM_SOURCE=OFF \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" -j"$(nproc)" --target zqp3 zqp3-cli zqp3-radiosim

rm -f "$build"/zqp3_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/zqp3_*.deb)
echo "$deb"
