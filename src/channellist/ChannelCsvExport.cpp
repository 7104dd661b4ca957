/*
 * Turns the programmed channels of a memory image into CSV text. ExportChannelCsv decodes each
 * record into English grid texts, ChannelCsvFields turns those into the columns of one line, and
 * CsvRecord joins them. Import calls ChannelCsvFields too, to see what a channel already holds, so
 * a change to the values written here also changes which rows import takes as unchanged.
 */
#include "channellist/ChannelCsvExport.h"

#include "channellist/ChannelCsvColumns.h"
#include "channellist/ChannelCsvTones.h"
#include "channellist/CsvText.h"
#include "model/ProgramState.h"
#include "model/ToneList.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

namespace {
constexpr int kEnglish = 0;
// A transmit frequency this far from the receive frequency, or farther, is
// written as a frequency of its own ("split") rather than as an offset.
constexpr int64_t kSplitUnits = 50 * 100000;

QString english(int id) { return LoadText(kEnglish, id); }
} // namespace

// Units of 10 Hz give five decimals; the added zero makes the sixth.
QString CsvMegahertz(int64_t units) { return FormatFreqUnits(units) + QLatin1Char('0'); }

QStringList ChannelCsvFields(int location, const ChannelTexts &t, int stepUnit)
{
    using namespace ChannelColumn;
    QStringList f;
    f.reserve(CsvColumn::Count);
    // Starting from the defaults gives the list its full length, so the columns can then be set by
    // index.
    for (int column = 0; column < CsvColumn::Count; ++column)
        f.append(ChannelCsvDefault(column));

    f[CsvColumn::Location] = QString::number(location);
    f[CsvColumn::Name] = t[Alias];
    const int64_t rx = FreqUnitsOf(t[Receive]);
    const int64_t tx = FreqUnitsOf(t[Transmit]);
    f[CsvColumn::Frequency] = CsvMegahertz(rx);
    const int64_t offset = tx - rx;
    if (offset == 0) {
        f[CsvColumn::Duplex] = QString();
        // Receive 145.60000 and transmit 145.00000 give an offset of -60000 units, written as "-"
        // and "0.600000". Receive 145 and transmit 439 MHz are 294 MHz apart, so the line gets
        // "split" and "439.000000", the transmit frequency itself.
        f[CsvColumn::Offset] = CsvMegahertz(0);
    } else if (offset > -kSplitUnits && offset < kSplitUnits) {
        f[CsvColumn::Duplex] = offset > 0 ? QStringLiteral("+") : QStringLiteral("-");
        f[CsvColumn::Offset] = CsvMegahertz(offset > 0 ? offset : -offset);
    } else {
        f[CsvColumn::Duplex] = QStringLiteral("split");
        f[CsvColumn::Offset] = CsvMegahertz(tx);
    }

    // The grid texts are turned back into tone indexes with the same language they were decoded
    // in.
    const CsvToneFields tones =
        CsvToneFieldsOf(ToneIndexOfText(kEnglish, t[Decode]), ToneIndexOfText(kEnglish, t[Encode]));
    f[CsvColumn::Tone] = tones.tone;
    f[CsvColumn::RToneFreq] = tones.rToneFreq;
    f[CsvColumn::CToneFreq] = tones.cToneFreq;
    f[CsvColumn::DtcsCode] = tones.dtcsCode;
    f[CsvColumn::DtcsPolarity] = tones.dtcsPolarity;
    f[CsvColumn::RxDtcsCode] = tones.rxDtcsCode;
    f[CsvColumn::CrossMode] = tones.crossMode;

    f[CsvColumn::Mode] =
        t[Bandwidth] == english(TextId::Narrow) ? QStringLiteral("NFM") : QStringLiteral("FM");
    f[CsvColumn::TStep] = stepUnit == 625 ? QStringLiteral("6.25") : QStringLiteral("5.00");
    // The sense turns round here: the grid says whether a channel is scanned, the column marks one
    // to be skipped.
    f[CsvColumn::Skip] = t[ScanAdd] == english(TextId::No) ? QStringLiteral("S") : QString();
    f[CsvColumn::Power] = t[Power];
    f[CsvColumn::Comment] = QString();
    const QString beatShift = english(TextId::BeatShift);
    if (t[BeatShift] == beatShift + QLatin1Char('1'))
        f[CsvColumn::BeatShift] = QStringLiteral("1");
    else if (t[BeatShift] == beatShift + QLatin1Char('2'))
        f[CsvColumn::BeatShift] = QStringLiteral("2");
    else
        f[CsvColumn::BeatShift] = english(TextId::Off);
    f[CsvColumn::Bcl] = t[BusyLockout];
    f[CsvColumn::Vox] = t[Vox];
    f[CsvColumn::Option] = t[OptionSignalling];
    return f;
}

QByteArray ExportChannelCsv(const MemoryImage &image)
{
    QString text = CsvRecord(ChannelCsvColumnNames()) + QLatin1Char('\n');
    for (int n = 1; n <= ProgramState::ChannelMax; ++n) {
        int stepUnit = 0;
        const ChannelTexts texts =
            DecodeChannelRecord(image.data() + ProgramState::ChannelRecordOffset(n), kEnglish, &stepUnit);
        // An empty receive text marks a channel that is not programmed. The numbers of the others
        // stay as they are, so Location can have gaps.
        if (texts[ChannelColumn::Receive].isEmpty())
            continue;
        text += CsvRecord(ChannelCsvFields(n, texts, stepUnit)) + QLatin1Char('\n');
    }
    return text.toUtf8();
}
