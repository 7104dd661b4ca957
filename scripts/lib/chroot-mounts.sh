# Sourced by scripts/install-test.sh and scripts/newcomer-time.sh: the host's
# /proc, /sys, /dev and /dev/pts inside a chroot, unmounted again on every
# exit, and a tree removed without ever reaching through a mount.

mounted=()
unmount_all() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" || true
  done
  mounted=()
}
trap unmount_all EXIT
trap 'exit 130' INT TERM HUP

# mount_system ROOT: /proc, /sys, /dev and /dev/pts of the host in ROOT, and
# its name servers, unmounted again by unmount_all.
mount_system() {
  local target
  for target in proc sys dev dev/pts; do
    mountpoint -q "$1/$target" && continue
    mkdir -p "$1/$target"
    case $target in
      proc) mount -t proc proc "$1/$target" ;;
      sys) mount -t sysfs sysfs "$1/$target" ;;
      *) mount --bind "/$target" "$1/$target" ;;
    esac
    mounted+=("$1/$target")
  done
  cp -L /etc/resolv.conf "$1/etc/resolv.conf"
}

# remove_tree DIR, never through a mount a killed run left behind (/dev is
# bound in there).
remove_tree() {
  if grep -qF " $1/" /proc/mounts; then
    echo "FAIL: something is still mounted under $1; unmount it first" >&2
    exit 1
  fi
  rm -rf --one-file-system "$1"
}
