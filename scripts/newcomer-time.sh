#!/usr/bin/env bash
# scripts/newcomer-time.sh [--bare] [--prepare] [EXTRA_PACKAGE]...
#
# Times what a newcomer does on a new Debian 12 machine: from "git clone" to
# the last test passing with the README's test command (scripts/test.sh),
# the project's Debian packages included. The new machine is a minimal
# Debian 12 made by "debootstrap --variant=minbase bookworm" in
# build-newcomer/chroot with what a new development machine of ours comes
# with added untimed (git, g++, cmake, GoogleTest, GoogleMock, Google
# Benchmark); with --bare nothing is added and their installation is timed
# too. It is made once; later runs reuse it, and each run works on a fresh
# copy of it. The clone is taken from this checkout's committed HEAD.
# EXTRA_PACKAGEs are installed in the timed part as well, before the clone
# (for packages a branch not yet merged adds to scripts/install-deps.sh).
#
# Prints the minutes of each step (apt, clone, the project's packages, build
# and tests), the total and the CPU time the whole took. The build runs on every
# core of this machine and finds no compiler cache, as on a new machine.
# Needs root and the Debian archive on the network (ZQP3_DEBIAN_MIRROR,
# default http://deb.debian.org/debian); takes the time it measures plus a
# few minutes for debootstrap the first time. --prepare only makes the
# machine, so that the measurement can start later on a quiet machine.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
[ "$(id -u)" -eq 0 ] || exec sudo --preserve-env=ZQP3_DEBIAN_MIRROR "$0" "$@"
bare=false
prepare_only=false
while [ $# -gt 0 ]; do
  case $1 in
    --bare) bare=true ;;
    --prepare) prepare_only=true ;;
    *) break ;;
  esac
  shift
done
# What a new development machine of ours has before the project arrives.
machine_packages=(git ca-certificates g++ cmake libgtest-dev libgmock-dev libbenchmark-dev)

mirror="${ZQP3_DEBIAN_MIRROR:-http://deb.debian.org/debian}"
base_dir="$root/build-newcomer/chroot"
[ "$bare" = true ] && base_dir="$root/build-newcomer/chroot-bare"
run_dir="$root/build-newcomer/chroot-run"
mkdir -p "$root/build-newcomer"

. "$root/scripts/lib/chroot-mounts.sh"

if [ ! -f "$base_dir.ready" ]; then
  command -v debootstrap >/dev/null || {
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap
  }
  remove_tree "$base_dir"
  echo "debootstrap --variant=minbase bookworm (not timed)"
  debootstrap --variant=minbase bookworm "$base_dir" "$mirror" >"$root/build-newcomer/debootstrap.log" 2>&1
  printf '#!/bin/sh\nexit 101\n' >"$base_dir/usr/sbin/policy-rc.d" # no service starts in there
  chmod 755 "$base_dir/usr/sbin/policy-rc.d"
  if [ "$bare" = false ]; then
    echo "the machine's own packages: ${machine_packages[*]} (not timed)"
    mount_system "$base_dir"
    chroot "$base_dir" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
      DEBIAN_FRONTEND=noninteractive sh -c 'apt-get update -qq && apt-get install -y -qq --no-install-recommends "$@" >/dev/null && apt-get clean' \
      sh "${machine_packages[@]}"
    unmount_all
  fi
  touch "$base_dir.ready"
fi
[ "$prepare_only" = true ] && exit 0

remove_tree "$run_dir"
cp -a "$base_dir" "$run_dir"
mount_system "$run_dir"
# The checkout's committed state, as a bare repository to clone from.
git clone -q --bare "$root" "$run_dir/srv/zqp3.git"

cat >"$run_dir/root/newcomer.sh" <<'EOF'
set -euo pipefail
minutes() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }
SECONDS=0
apt-get update -qq
apt-get install -y -qq --no-install-recommends git ca-certificates "$@" >/dev/null
apt_done=$SECONDS
cd /root
git clone -q /srv/zqp3.git zqp3
cd zqp3
clone_done=$SECONDS
./scripts/install-deps.sh >/root/deps.log
deps_done=$SECONDS
status=0
./scripts/test.sh >/root/test.log 2>&1 || status=$?
done_at=$SECONDS
if [ "$status" -ne 0 ]; then tail -n 40 /root/test.log; else tail -n 4 /root/test.log; fi
echo "git and extra packages $(minutes "$apt_done"), clone $(minutes $((clone_done - apt_done))),"\
  "scripts/install-deps.sh $(minutes $((deps_done - clone_done))), scripts/test.sh $(minutes $((done_at - deps_done)))"
echo "the whole $(minutes "$done_at") (min:s); CPU time of it (user, system):"
times | tail -n 1
exit "$status"
EOF

echo "== $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg); extra packages: ${*:-none}"
status=0
chroot "$run_dir" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
  DEBIAN_FRONTEND=noninteractive bash /root/newcomer.sh "$@" || status=$?
echo "== load average at the end $(cut -d' ' -f1-3 /proc/loadavg)"
unmount_all
# A failed run is kept for a look inside (the next run removes it).
[ "$status" -eq 0 ] && remove_tree "$run_dir"
exit "$status"
