#!/usr/bin/env bash
# scripts/install-test.sh [--when-enabled] [DEB]
#
# Checks the Debian package DEB (default: the one scripts/package.sh builds)
# with its ecosystem's validators and fails on any finding:
#   - lintian --pedantic: no error and no warning (its other tags are shown);
#   - appstreamcli validate --pedantic on the installed metainfo, and
#     desktop-file-validate on the installed menu entry: nothing to report;
#   - no RPATH or RUNPATH in the installed programs;
# then installs it into a fresh Debian 12 and checks that
#   - apt-get install ./zqp3_*.deb pulls its dependencies from the archive;
#   - the menu entry's command, with --screenshot FILE.png, draws the main
#     window into a PNG (under xvfb-run, a real X server);
#   - zqp3-cli --help and man zqp3-cli work;
#   - the user guide's files (docs/guide) are installed, every link and
#     picture of its pages leads to an installed file, the installed program
#     finds the guide (zqp3 --guide-path) and opens it (--show miUserGuide);
#   - apt-get purge zqp3 and apt-get autoremove --purge leave no file behind:
#     none of the package's files (dpkg -L) remains, and a listing of the
#     system after removal equals the one before the installation, but for
#     the few traces the purge of systemd and dbus keeps (listed below).
# The system is made once by "debootstrap --variant=minbase bookworm" in
# build-package/chroot, with xvfb, xauth and man-db added as test tools; each
# run works on a fresh copy of it, build-package/chroot-run, removed again
# when the test passes (kept for a look when it fails).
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

base_dir="$root/build-package/chroot"    # debootstrap and the test tools, made once
chroot_dir="$root/build-package/chroot-run" # a fresh copy of it for each run
work="$root/build-package/install-test"
mirror="${ZQP3_DEBIAN_MIRROR:-http://deb.debian.org/debian}"
mkdir -p "$work"

step "validators: lintian --pedantic, appstreamcli validate --pedantic, desktop-file-validate, RUNPATH"
tools=()
command -v lintian >/dev/null || tools+=(lintian)
command -v appstreamcli >/dev/null || tools+=(appstream)
command -v desktop-file-validate >/dev/null || tools+=(desktop-file-utils)
command -v readelf >/dev/null || tools+=(binutils)
if [ ${#tools[@]} -gt 0 ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${tools[@]}" >/dev/null
fi
findings=0
unpacked="$work/unpacked"
rm -rf "$unpacked"
dpkg-deb -x "$deb" "$unpacked"
lintian --pedantic --display-info --no-cfg "$deb" >"$work/lintian.txt" 2>&1 || true
sed 's/^/  lintian: /' "$work/lintian.txt"
if grep -qE '^[EW]: ' "$work/lintian.txt"; then
  echo "  lintian reports $(grep -cE '^[EW]: ' "$work/lintian.txt") errors or warnings"
  findings=$((findings + 1))
fi
for metainfo in "$unpacked"/usr/share/metainfo/*.xml; do
  appstreamcli validate --pedantic --no-net --no-color "$metainfo" >"$work/appstream.txt" 2>&1 \
    || findings=$((findings + 1))
  sed 's/^/  appstreamcli: /' "$work/appstream.txt"
  grep -qE '^[EWIP]: ' "$work/appstream.txt" && findings=$((findings + 1))
  component=$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "$metainfo" | head -n 1)
  [ "$(basename "$metainfo")" = "$component.metainfo.xml" ] \
    || { echo "  $(basename "$metainfo") is not named after its component $component"; findings=$((findings + 1)); }
  [ -f "$unpacked/usr/share/applications/$component.desktop" ] \
    || { echo "  no menu entry $component.desktop for the component $component"; findings=$((findings + 1)); }
done
for desktop in "$unpacked"/usr/share/applications/*.desktop; do
  desktop-file-validate "$desktop" >"$work/desktop.txt" 2>&1 || findings=$((findings + 1))
  [ -s "$work/desktop.txt" ] && findings=$((findings + 1))
  sed 's/^/  desktop-file-validate: /' "$work/desktop.txt"
  echo "  desktop-file-validate $(basename "$desktop"): $([ -s "$work/desktop.txt" ] && echo findings || echo clean)"
done
for program in "$unpacked"/usr/bin/*; do
  if readelf -d "$program" | grep -qE '\((RPATH|RUNPATH)\)'; then
    echo "  $(basename "$program") carries $(readelf -d "$program" | grep -E '\((RPATH|RUNPATH)\)')"
    findings=$((findings + 1))
  fi
done
[ "$findings" -eq 0 ] || fail "the validators have $findings findings"
echo "validators clean: lintian (no error or warning), appstreamcli, desktop-file-validate, no RUNPATH"

. "$root/scripts/lib/chroot-mounts.sh"

run_in() { # run_in ROOT COMMAND...
  local dir=$1
  shift
  chroot "$dir" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@"
}
in_chroot() { run_in "$chroot_dir" "$@"; }

# The base system, made once. The marker lies beside it, so it is no file of
# the system under test.
if [ ! -f "$base_dir.ready" ]; then
  if ! command -v debootstrap >/dev/null; then
    step "installing debootstrap"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap
  fi
  step "debootstrap --variant=minbase bookworm $base_dir"
  remove_tree "$base_dir"
  debootstrap --variant=minbase bookworm "$base_dir" "$mirror" >"$work/debootstrap.log" 2>&1 \
    || { tail -n 20 "$work/debootstrap.log"; fail "debootstrap failed, see $work/debootstrap.log"; }
  # No service of a package may start inside the chroot.
  printf '#!/bin/sh\nexit 101\n' >"$base_dir/usr/sbin/policy-rc.d"
  chmod 755 "$base_dir/usr/sbin/policy-rc.d"
  step "test tools in the base system: xvfb xauth man-db"
  mount_system "$base_dir"
  run_in "$base_dir" apt-get update -qq
  run_in "$base_dir" apt-get install -y -qq --no-install-recommends xvfb xauth man-db >"$work/tools.log"
  run_in "$base_dir" apt-get clean
  unmount_all
  touch "$base_dir.ready"
fi

step "a fresh copy of $base_dir"
remove_tree "$chroot_dir"
cp -a "$base_dir" "$chroot_dir"
mount_system "$chroot_dir"
in_chroot apt-get update -qq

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
exec_line=$(sed -n 's/^Exec=//p' "$chroot_dir"/usr/share/applications/*.desktop | head -n 1)
[ -n "$exec_line" ] || fail "the menu entry has no Exec line"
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

step "the user guide"
guide_dir=/usr/share/zqp3/guide
guide_files=$(cd "$root/docs/guide" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ -n "$guide_files" ] || fail "docs/guide holds no files"
missing=0
while IFS= read -r file; do
  if ! grep -qxF "$guide_dir/$file" "$work/package-files.txt" || [ ! -f "$chroot_dir$guide_dir/$file" ]; then
    echo "  not installed: $guide_dir/$file"
    missing=$((missing + 1))
  fi
done <<<"$guide_files"
[ "$missing" -eq 0 ] || fail "$missing files of the user guide are not installed"
# Every local link and picture of the installed pages names an installed file.
broken=0
for page in "$chroot_dir$guide_dir"/*/*.html; do
  for target in $(grep -o -E '(href|src)="[^"#]+' "$page" | sed 's/^[a-z]*="//' | LC_ALL=C sort -u); do
    if [ ! -f "$(dirname "$page")/$target" ]; then
      echo "  ${page#"$chroot_dir"} names $target, which is not installed"
      broken=$((broken + 1))
    fi
  done
done
[ "$broken" -eq 0 ] || fail "$broken links of the installed user guide lead nowhere"
found=$(in_chroot zqp3 --guide-path) || fail "the installed program does not find the user guide"
[ "$found" = "$guide_dir" ] || fail "the installed program uses the user guide in $found, not $guide_dir"
in_chroot env HOME=/tmp/zqp3-home XDG_RUNTIME_DIR=/tmp/zqp3-home \
  xvfb-run -a -s "-screen 0 1280x800x24" zqp3 --show miUserGuide --screenshot /tmp/zqp3-guide.png \
  || fail "the installed program failed to show the user guide"
[ -s "$chroot_dir/tmp/zqp3-guide.png" ] || fail "no picture of the user guide was written"
cp "$chroot_dir/tmp/zqp3-guide.png" "$work/guide-screenshot.png"
echo "user guide: $(wc -l <<<"$guide_files") files in $guide_dir, found by zqp3 --guide-path;" \
  "picture: $work/guide-screenshot.png"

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
# Traces Debian's own packages leave after their purge. The package's
# recommendations pull systemd and dbus into a minimal system (libqt6gui6
# recommends qt6-gtk-platformtheme, whose GTK brings dconf, dbus-user-session
# and libpam-systemd); their maintainer scripts create these and their purge
# keeps them. None is a file of zqp3 (that is checked above, against dpkg -L).
debian_traces=(
  /etc/machine-id              # systemd's postinst, systemd-machine-id-setup
  /etc/mtab                    # systemd-tmpfiles: the link to /proc/self/mounts
  /etc/shadow- /etc/gshadow-   # backups written when systemd and dbus add their system users
  /var/lib/dpkg/statoverride /var/lib/dpkg/statoverride-old  # dbus-daemon's launch helper mode
  /var/lib/private /var/lib/systemd/coredump /var/lib/systemd/pstore /root/.ssh  # systemd-tmpfiles
)
printf '%s\n' "${debian_traces[@]}" | LC_ALL=C sort >"$work/debian-traces.txt"
LC_ALL=C comm -13 "$work/before.txt" "$work/after.txt" >"$work/added-all.txt"
LC_ALL=C comm -23 "$work/added-all.txt" "$work/debian-traces.txt" >"$work/added.txt"
LC_ALL=C comm -12 "$work/added-all.txt" "$work/debian-traces.txt" >"$work/added-by-debian.txt"
LC_ALL=C comm -23 "$work/before.txt" "$work/after.txt" >"$work/removed.txt"
echo "package files: $(wc -l <"$work/package-files.txt"), left after purge: ${#left[@]}"
echo "system paths before: $(wc -l <"$work/before.txt"), after: $(wc -l <"$work/after.txt")," \
  "new: $(wc -l <"$work/added.txt"), gone: $(wc -l <"$work/removed.txt")," \
  "left by the purge of systemd and dbus: $(wc -l <"$work/added-by-debian.txt")"
sed 's/^/  left by systemd or dbus: /' "$work/added-by-debian.txt"
if [ ${#left[@]} -gt 0 ]; then
  printf '  left: %s\n' "${left[@]}"
  fail "files of the package are left after purge"
fi
if [ -s "$work/added.txt" ] || [ -s "$work/removed.txt" ]; then
  sed 's/^/  new: /' "$work/added.txt" | head -n 50
  sed 's/^/  gone: /' "$work/removed.txt" | head -n 50
  fail "install and purge changed the system's files"
fi

unmount_all
remove_tree "$chroot_dir"
step "PASS: installed, ran, and purged with nothing of zqp3 left"
