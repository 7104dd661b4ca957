#pragma once

#include "channellist/ChannelCsvColumns.h"
#include "channellist/ChannelCsvImport.h"
#include "model/ChannelCodec.h"
#include "model/ProgramState.h"
#include "support/ChannelRecords.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

// A channel in the grid's English texts; the defaults are those of a new
// channel.
struct Channel {
    const char *rx = "";
    const char *tx = nullptr; // nullptr: the receive frequency
    const char *dec = "None";
    const char *enc = "None";
    const char *power = "High";
    const char *bandwidth = "Wide";
    const char *scan = "Yes";
    const char *beat = "Off";
    const char *bcl = "Off";
    const char *vox = "Off";
    const char *option = "Off";
    const char *alias = "";

    ChannelTexts texts() const
    {
        return {QString(),
                QString::fromUtf8(rx),
                QString::fromUtf8(tx ? tx : rx),
                QString::fromUtf8(dec),
                QString::fromUtf8(enc),
                QString::fromUtf8(power),
                QString::fromUtf8(bandwidth),
                QString::fromUtf8(scan),
                QString::fromUtf8(beat),
                QString::fromUtf8(bcl),
                QString::fromUtf8(vox),
                QString::fromUtf8(option),
                QString::fromUtf8(alias)};
    }
};

// Channel n of the state's image in English texts (column 0 "").
inline ChannelTexts englishTexts(const ProgramState &state, int n)
{
    return DecodeChannelRecord(state.RadioImage.data() + ProgramState::ChannelRecordOffset(n), 0);
}

// Stores the channel as the grid would, over whatever the record held.
inline void program(ProgramState &state, int n, const Channel &channel)
{
    const int language = state.LanguageIndex;
    state.LanguageIndex = 0;
    EncodeChannel(state, n, channel.texts());
    state.LanguageIndex = language;
}

inline QString fullHeader() { return ChannelCsvColumnNames().join(QLatin1Char(',')); }

// A file of a header and rows, "\n" after every line.
inline QByteArray csvFile(const QString &header, const QStringList &rows)
{
    QString text = header + QLatin1Char('\n');
    for (const QString &row : rows)
        text += row + QLatin1Char('\n');
    return text.toUtf8();
}

// The problems, or the warnings of an import that went through, as English
// text.
inline QStringList problemTexts(const ChannelCsvImport &result)
{
    return ChannelCsvProblemTexts(result.problems, 0);
}
inline QStringList warningTexts(const ChannelCsvImport &result)
{
    return ChannelCsvProblemTexts(result.warnings, 0);
}
