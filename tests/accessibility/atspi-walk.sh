#!/usr/bin/env bash
# Runs atspi-walk.py on a private D-Bus session bus, with an X server of its
# own (Xvfb on a free display) and the accessibility bus launched on it, as
# CI needs it: as root, without a display.  usage: atspi-walk.sh PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$1
if [ -z "${ZQP3_ATSPI_SESSION:-}" ]; then
  export ZQP3_ATSPI_SESSION=1
  exec dbus-run-session -- "$0" "$@"
fi
work=$(mktemp -d)
cleanup() {
  [ -n "${bus_pid:-}" ] && kill "$bus_pid" 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# x_answers N: the X server of display N answers a connection's setup (the
# display number is written when its socket is made, before the server has
# finished starting, and a server can still fail then).
x_answers() {
  /usr/bin/python3 - "$1" <<'PY'
import socket, struct, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.settimeout(10)
try:
    s.connect("/tmp/.X11-unix/X" + sys.argv[1])
    s.sendall(struct.pack("<BxHHHHxx", ord("l"), 11, 0, 0, 0))
    sys.exit(0 if s.recv(1) == b"\x01" else 1)
except OSError:
    sys.exit(1)
PY
}
# Xvfb picks a free display and writes its number to fd 3; one that does not
# come up is started again, twice at most.
display=
for attempt in 1 2 3; do
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 600); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -s "$work/display" ]; then
    candidate=$(head -n1 "$work/display")
    for _ in $(seq 60); do
      x_answers "$candidate" && { display=$candidate; break; }
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.5
    done
  fi
  [ -n "$display" ] && break
  echo "Xvfb did not come up (attempt $attempt):"
  cat "$work/xvfb.log"
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
done
[ -n "$display" ] || exit 1
export DISPLAY=":$display"
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
bus_pid=$!
# Nothing asks for the accessibility bus before the launcher holds its name:
# an earlier question has the session bus start a second launcher, whose bus
# takes over the same socket (named by the display), and the walk and the
# program can end up on two different buses.
a11y_bus_owned() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}
for _ in $(seq 600); do
  a11y_bus_owned && break
  sleep 0.1
done
a11y_bus_owned || { echo "the accessibility bus did not start"; cat "$work/bus.log"; exit 1; }
# Debian's own Python, where python3-pyatspi installs pyatspi.
status=0
/usr/bin/python3 "$here/atspi-walk.py" "$program" || status=$?
if [ "$status" -ne 0 ]; then
  echo "Xvfb on $DISPLAY said:"
  cat "$work/xvfb.log"
fi
exit "$status"
