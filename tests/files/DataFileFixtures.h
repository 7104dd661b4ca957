#pragma once

#include <QByteArray>

// The data file of the default image as earlier releases wrote it: 78 bytes,
// six passes, signature "SLQFEO" (file offsets 52 to 57).
inline QByteArray EarlierDefaultImageFile()
{
    return QByteArray::fromHex("00000700000009660670087F0D87517F600D1A668650118B408511520"
                               "83F1F590242810C1F70024FFF0FE6017E080F70407C8760534C5146454FA547"
                               "02024E30125F20AEB047"
                               "02024E30125F5C06");
}
