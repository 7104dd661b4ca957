#!/usr/bin/env bash
# scripts/install-test.sh [--when-enabled] [DEB]
#
# Installs the Debian package DEB (default: the one scripts/package.sh builds)
# into a fresh Debian 12 made by "debootstrap --variant=minbase bookworm" in
# build-package/chroot (made once, reused afterwards) and checks that
#   - apt-get install ./zqp3_*.deb pulls its dependencies from the archive;
#   - the menu entry's command, with --screenshot FILE.png, draws the main
#     window into a PNG (under xvfb-run, a real X server);
#   - zqp3-cli --help and man zqp3-cli work;
#   - apt-get purge zqp3 and apt-get autoremove --purge leave no file behind:
#     none of the package's files (dpkg -L) remains, and a listing of the
#     system after removal equals the one before the installation.
# xvfb, xauth and man-db are installed in the chroot as test tools, before
# the first listing.
#
# Needs root (asks sudo otherwise) and the Debian archive on the network
# (ZQP3_DEBIAN_MIRROR, default http://deb.debian.org/debian). Installs
# debootstrap when it is missing.
#
# With --when-enabled (as CTest runs it) it only runs when ZQP3_INSTALL_TEST=1
# and exits with 77 (skipped) and the reason otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

skip() {
  echo "SKIP: $*"
  exit 77
}
if [ "${1:-}" = --when-enabled ]; then
  shift
  if [ "${ZQP3_INSTALL_TEST:-}" != 1 ]; then
    skip "the package install test runs only with ZQP3_INSTALL_TEST=1: it builds the package," \
      "makes a Debian 12 chroot (root, network to the Debian archive) and takes minutes"
  fi
  if [ "$(id -u)" -ne 0 ] && ! sudo -n true 2>/dev/null; then
    skip "the package install test needs root or sudo without a password"
  fi
fi

started=$(date +%s)
if [ $# -ge 1 ]; then
  deb=$(realpath "$1")
else
  deb=$("$root/scripts/package.sh" | tail -n 1)
fi
[ -f "$deb" ] || { echo "install-test: no package $deb" >&2; exit 1; }

if [ "$(id -u)" -ne 0 ]; then
  exec sudo --preserve-env=ZQP3_DEBIAN_MIRROR "$0" "$deb"
fi

step() { echo "== $(($(date +%s) - started)) s: $*"; }
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

chroot_dir="$root/build-package/chroot"
work="$root/build-package/install-test"
mirror="${ZQP3_DEBIAN_MIRROR:-http://deb.debian.org/debian}"
mkdir -p "$work"

mounted=()
cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" || true
  done
  mounted=()
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

mount_in_chroot() { # mount_in_chroot TARGET MOUNT-ARGUMENTS...
  local target="$chroot_dir$1"
  shift
  mountpoint -q "$target" && return 0
  mkdir -p "$target"
  mount "$@" "$target"
  mounted+=("$target")
}

in_chroot() {
  chroot "$chroot_dir" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@"
}

# The base system, made once. The marker lies beside it, so it is no file of
# the system under test.
if [ ! -f "$chroot_dir.ready" ]; then
  if ! command -v debootstrap >/dev/null; then
    step "installing debootstrap"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap
  fi
  step "debootstrap --variant=minbase bookworm $chroot_dir"
  # Never remove through a mount left by a killed run (/dev is bound in there).
  if grep -qF " $chroot_dir/" /proc/mounts; then
    fail "something is still mounted under $chroot_dir; unmount it first"
  fi
  rm -rf --one-file-system "$chroot_dir"
  debootstrap --variant=minbase bookworm "$chroot_dir" "$mirror" >"$work/debootstrap.log" 2>&1 \
    || { tail -n 20 "$work/debootstrap.log"; fail "debootstrap failed, see $work/debootstrap.log"; }
  # No service of a package may start inside the chroot.
  printf '#!/bin/sh\nexit 101\n' >"$chroot_dir/usr/sbin/policy-rc.d"
  chmod 755 "$chroot_dir/usr/sbin/policy-rc.d"
  touch "$chroot_dir.ready"
else
  step "reusing $chroot_dir"
fi

mount_in_chroot /proc -t proc proc
mount_in_chroot /sys -t sysfs sysfs
mount_in_chroot /dev --bind /dev
mount_in_chroot /dev/pts --bind /dev/pts
cp -L /etc/resolv.conf "$chroot_dir/etc/resolv.conf"

step "test tools in the chroot: xvfb xauth man-db"
in_chroot apt-get update -qq
in_chroot apt-get install -y -qq --no-install-recommends xvfb xauth man-db >"$work/tools.log"
# What an earlier, interrupted run may have left.
status=$(in_chroot dpkg-query -W -f='${Status}' zqp3 2>/dev/null || true)
if [ -n "$status" ] && [ "${status##* }" != not-installed ]; then
  in_chroot apt-get purge -y -qq zqp3 >/dev/null
fi
in_chroot apt-get autoremove --purge -y -qq >/dev/null

# Every path of the system except the virtual file systems, the caches, logs,
# apt's lists and the temporary folders, which apt and the programs change
# whatever the package does.
list_system() {
  (cd "$chroot_dir" && find . -xdev \
    \( -path ./proc -o -path ./sys -o -path ./dev -o -path ./run -o -path ./tmp -o -path ./var/tmp \
    -o -path ./var/cache -o -path ./var/log -o -path ./var/lib/apt \) -prune -o -print) \
    | sed 's|^\.||' | LC_ALL=C sort
}
list_system >"$work/before.txt"

name=$(basename "$deb")
cp "$deb" "$chroot_dir/tmp/$name"
step "apt-get install -y ./$name"
in_chroot sh -c "cd /tmp && apt-get install -y ./$name" >"$work/install.log" 2>&1 \
  || { tail -n 30 "$work/install.log"; fail "apt-get install ./$name failed"; }
grep -E '^(The following NEW packages|Need to get|[0-9]+ upgraded)' "$work/install.log" || true
in_chroot dpkg-query -W -f='${Package} ${Version} ${Status}\n' zqp3
in_chroot dpkg -L zqp3 >"$work/package-files.txt"

# The menu entry's command without its field codes (%f: no file given).
step "the menu entry's command with --screenshot, under xvfb-run"
exec_line=$(sed -n 's/^Exec=//p' "$chroot_dir/usr/share/applications/zqp3.desktop" | head -n 1)
[ -n "$exec_line" ] || fail "zqp3.desktop has no Exec line"
command_line=$(echo "$exec_line" | sed 's/ *%[fFuUick]//g')
echo "Exec=$exec_line -> $command_line --screenshot /tmp/zqp3-menu.png"
rm -rf "$chroot_dir/tmp/zqp3-home" "$chroot_dir/tmp/zqp3-menu.png"
mkdir -p "$chroot_dir/tmp/zqp3-home"
chmod 700 "$chroot_dir/tmp/zqp3-home"
in_chroot env HOME=/tmp/zqp3-home XDG_RUNTIME_DIR=/tmp/zqp3-home \
  xvfb-run -a -s "-screen 0 1280x800x24" $command_line --screenshot /tmp/zqp3-menu.png \
  || fail "the menu entry's command failed"
png="$chroot_dir/tmp/zqp3-menu.png"
[ -s "$png" ] || fail "no screenshot was written"
[ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "the screenshot is no PNG"
width=$(od -An -tu1 -j16 -N4 "$png" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
height=$(od -An -tu1 -j20 -N4 "$png" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
[ "$width" -ge 200 ] && [ "$height" -ge 200 ] || fail "the screenshot is only ${width}x$height"
cp "$png" "$work/menu-screenshot.png"
echo "screenshot ${width}x$height, $(stat -c %s "$png") bytes: $work/menu-screenshot.png"

step "zqp3-cli --help"
in_chroot zqp3-cli --help >"$work/cli-help.txt" || fail "zqp3-cli --help failed"
grep -q '^Usage: zqp3-cli COMMAND' "$work/cli-help.txt" || fail "zqp3-cli --help printed no usage"
head -n 2 "$work/cli-help.txt"

step "man zqp3-cli"
in_chroot env MANWIDTH=80 man -P cat zqp3-cli >"$work/man-zqp3-cli.txt" 2>"$work/man-zqp3-cli.err" \
  || { cat "$work/man-zqp3-cli.err"; fail "man zqp3-cli failed"; }
grep -q 'zqp3-cli - ZQ-P3 data files and radios on the command line' "$work/man-zqp3-cli.txt" \
  || fail "man zqp3-cli shows no manual page"
grep -q 'doctor --port DEVICE' "$work/man-zqp3-cli.txt" || fail "man zqp3-cli lacks the doctor command"
[ ! -s "$work/man-zqp3-cli.err" ] || { cat "$work/man-zqp3-cli.err"; fail "man zqp3-cli warned"; }
echo "man zqp3-cli: $(wc -l <"$work/man-zqp3-cli.txt") lines"

step "apt-get purge -y zqp3 && apt-get autoremove --purge -y"
in_chroot apt-get purge -y zqp3 >"$work/purge.log" 2>&1 || { cat "$work/purge.log"; fail "purge failed"; }
in_chroot apt-get autoremove --purge -y >>"$work/purge.log" 2>&1 \
  || { cat "$work/purge.log"; fail "autoremove failed"; }
grep -E '^[0-9]+ upgraded' "$work/purge.log" || true
rm -f "$chroot_dir/tmp/$name"

# Paths the package listed that are still there: files and links always
# count, folders only when they did not exist before.
left=()
while IFS= read -r path; do
  [ "$path" = /. ] && continue
  if [ -e "$chroot_dir$path" ] || [ -L "$chroot_dir$path" ]; then
    if [ -d "$chroot_dir$path" ] && [ ! -L "$chroot_dir$path" ] && grep -qxF "$path" "$work/before.txt"; then
      continue
    fi
    left+=("$path")
  fi
done <"$work/package-files.txt"
list_system >"$work/after.txt"
LC_ALL=C comm -13 "$work/before.txt" "$work/after.txt" >"$work/added.txt"
LC_ALL=C comm -23 "$work/before.txt" "$work/after.txt" >"$work/removed.txt"
echo "package files: $(wc -l <"$work/package-files.txt"), left after purge: ${#left[@]}"
echo "system paths before: $(wc -l <"$work/before.txt"), after: $(wc -l <"$work/after.txt")," \
  "new: $(wc -l <"$work/added.txt"), gone: $(wc -l <"$work/removed.txt")"
if [ ${#left[@]} -gt 0 ]; then
  printf '  left: %s\n' "${left[@]}"
  fail "files of the package are left after purge"
fi
if [ -s "$work/added.txt" ] || [ -s "$work/removed.txt" ]; then
  sed 's/^/  new: /' "$work/added.txt" | head -n 50
  sed 's/^/  gone: /' "$work/removed.txt" | head -n 50
  fail "install and purge changed the system's files"
fi

step "PASS: installed, ran, removed without a trace"
