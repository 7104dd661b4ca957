#pragma once

#include "model/MemoryImage.h"

#include <QString>
#include <QStringList>

// The image, its baseline and the program-wide values shared by every window
// and engine. The front end makes one and hands it to whoever needs it.
// The size of one channel's record in the image.
inline constexpr int ChannelRecordSize = 14;

// Channels per 512-byte block of the image; the last 8 bytes of each block
// hold no channel.
inline constexpr int ChannelsPerBlock = 18;

// CurrentFileName while the image has no file.
inline QString UntitledFileName() { return QStringLiteral("Untitled.dat"); }

class ProgramState {
public:
    ProgramState();

    MemoryImage RadioImage;
    MemoryImage BaselineImage;

    QString CurrentFileName = UntitledFileName();
    int LanguageIndex = 0;  // 0 English, 1 Chinese
    int ModelCode = 4;      // 0 ... 12
    int ComPortNumber = 1;  // 1 ... 4
    int CloneDirection = 0; // 0 read from radio, 1 write to radio
    int ChannelCount = 128;
    int BandLow = 100;  // whole MHz
    int BandHigh = 550; // whole MHz
    int CurrentRow = 1;
    int CurrentCol = 1;
    int StepUnit = 500; // channel raster in 10 Hz units: 500 or 625

    static constexpr int ChannelMax = 128;

    // The 13 band texts; index 1 ... 13 as the model dialog counts them.
    QString BandList(int index) const;
    static constexpr int BandCount = 13;

    void BuildDefaultImage();
    void ResetBandLimits();
    void TakeBaseline();
    bool IsModified() const;
    QString BuildTitle();

    // The text of string id in the current language.
    QString LoadText(int id) const;

    // Image offset of channel n's record, n = 1 ... 128.
    static int ChannelRecordOffset(int n);

private:
    QStringList bandList_;
};
