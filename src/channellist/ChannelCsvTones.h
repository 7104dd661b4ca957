#pragma once

#include "channellist/ChannelCsvProblem.h"

#include <QList>
#include <QString>

// The seven tone columns of a channel list and the channel's decode (receive)
// and encode (transmit) tones, both ways. Tones are ToneList indexes.
//
// Both tones none: Tone "". Encode CTCSS without decode: "Tone" with the tone
// in rToneFreq. The same CTCSS both ways: "TSQL" with the tone in cToneFreq
// (and rToneFreq). The same DCS code and polarity both ways: "DTCS" with the
// code in DtcsCode and RxDtcsCode. Anything else: "Cross", CrossMode naming
// the transmit side first ("Tone->DTCS" sends a CTCSS tone and listens for a
// DCS code), rToneFreq and DtcsCode the transmit tone, cToneFreq and
// RxDtcsCode the receive tone. DtcsPolarity is two letters, transmit then
// receive, "N" normal and "R" inverted ("N" on a side without DCS). Columns a
// channel does not use hold the defaults "88.5", "88.5", "023", "NN", "023",
// "Tone->Tone".
struct CsvToneFields {
    QString tone;
    QString rToneFreq;
    QString cToneFreq;
    QString dtcsCode;
    QString dtcsPolarity;
    QString rxDtcsCode;
    QString crossMode;

    bool operator==(const CsvToneFields &) const = default;
};

CsvToneFields CsvToneFieldsOf(int decodeIndex, int encodeIndex);

// The tones the columns describe; only the columns the Tone (and CrossMode)
// value uses are read. Values are compared without regard to case. Problems
// name the column and the given line.
struct CsvTones {
    int decode = 0;
    int encode = 0;
    QList<ChannelCsvProblem> problems;
};

CsvTones ReadCsvTones(const CsvToneFields &fields, int line);
