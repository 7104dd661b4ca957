#pragma once

#include <QString>

class QSerialPort;

// Finds out whether a serial device can be used: opens it at 19200 baud 8N1,
// sends "ATI1" and a carriage return, holds the port for probeMs and closes
// it. Nothing is read back; whatever is connected, and whether anything is,
// does not matter. A device that does not exist or is held by another program
// fails at the open, without any wait. The caller's port object is used so
// that the probe never touches a port another window owns.
inline constexpr int PortProbeHoldMs = 200;

bool ProbeSerialPort(QSerialPort &port, const QString &devicePath, int holdMs = PortProbeHoldMs);
