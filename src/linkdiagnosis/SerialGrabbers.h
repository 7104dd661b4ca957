#pragma once

#include "linkdiagnosis/SystemPaths.h"

#include <QList>

// Programs known to take serial cables away from the program: brltty (a
// braille display driver that claims CH340/CH341 cables when they are plugged
// in) and ModemManager (probes every new serial device for a modem). Running
// is read from /proc/<pid>/comm, installed from the program folders.
struct SerialGrabbers {
    QList<qint64> brlttyRunning;       // process numbers
    QList<qint64> modemManagerRunning; // process numbers
    bool brlttyInstalled = false;
};

SerialGrabbers FindSerialGrabbers(const SystemPaths &paths);
