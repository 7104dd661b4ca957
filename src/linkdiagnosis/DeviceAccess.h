#pragma once

#include <QString>

// What the file system says about a device path, and whether this process
// may read and write it: the checks behind "no such device" and "permission
// denied". Nothing is opened.
struct DeviceAccess {
    bool exists = false;
    bool characterDevice = false;
    bool readWrite = false;              // access(R_OK | W_OK) succeeds for this process
    QString owner;                       // user name (or number) of the device
    QString group;                       // group name (or number) of the device
    QString mode;                        // "0660"
    bool groupInProcess = false;         // this process has the group (primary or supplementary)
    bool groupInDatabase = false;        // the group database lists this user in it
    unsigned long long deviceNumber = 0; // st_rdev, to recognise the device under other names
};

DeviceAccess CheckDeviceAccess(const QString &path);
