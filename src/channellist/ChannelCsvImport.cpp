/*
 * Reads a channel list into a copy of the radio's memory and hands that copy back only when the
 * whole list is free of problems. ImportChannelCsv checks size and encoding, then Importer reads
 * the header, builds each row in one scratch row of a sheet, and keeps the finished texts per
 * channel until apply encodes them. Problems are collected on the way, so one run can report
 * several, while warnings tell of values stored differently from how they were given. The
 * functions at the end read the file and turn a result into texts for the user.
 */
#include "channellist/ChannelCsvImport.h"

#include "channellist/ChannelCsvColumns.h"
#include "channellist/ChannelCsvExport.h"
#include "channellist/ChannelCsvTones.h"
#include "channellist/CsvText.h"
#include "channels/ChannelSheet.h"
#include "channels/FrequencyEntry.h"
#include "model/NameAlphabet.h"
#include "model/ProgramState.h"
#include "model/ToneList.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <optional>

namespace {
constexpr int kImportEnglish = 0;
constexpr int kScratchRow = 1;         // the sheet row each file row is built in
constexpr int64_t kFineRaster = 625;   // 6.25 kHz in 10 Hz units
constexpr int64_t kBothRasters = 2500; // 25 kHz: on the 5 kHz and the 6.25 kHz raster

// The line of the first byte that is not UTF-8; 0 when every byte is.
int firstLineNotUtf8(QByteArrayView bytes)
{
    int line = 1;
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = bytes.indexOf('\n', start);
        if (!bytes.sliced(start, (end < 0 ? bytes.size() : end) - start).isValidUtf8())
            return line;
        if (end < 0)
            return 0;
        start = end + 1;
        ++line;
    }
}

// The reason a header without one known column gets, naming the separator
// it was read with.
int CsvNoKnownColumnId(char separator)
{
    switch (separator) {
    case ';': return TextId::CsvNoKnownColumnSemicolon;
    case '\t': return TextId::CsvNoKnownColumnTab;
    default: return TextId::CsvNoKnownColumnComma;
    }
}

// The header's columns as seen, quoted: a few of them, each cut short, so
// that a line of garbage gives a message that still fits a window.
QString CsvColumnsSeen(const CsvReader::Record &header)
{
    constexpr int kColumnsShown = 8;
    constexpr int kCharactersShown = 24;
    QStringList seen;
    for (int index = 0; index < header.fields.size() && index < kColumnsShown; ++index) {
        QString name = header.fields.at(index).trimmed();
        if (name.size() > kCharactersShown)
            name = name.left(kCharactersShown) + QChar(0x2026);
        seen.append(QChar(0x201C) + name + QChar(0x201D));
    }
    // The ellipsis goes by the number of fields in the header, not by the list built here, so it
    // appears only when columns were left out.
    if (header.fieldCount > kColumnsShown)
        seen.append(QString(QChar(0x2026)));
    return seen.join(QStringLiteral(", "));
}

// One keyword column: its accepted values (compared without regard to case)
// and the grid text each stands for.
struct Keyword {
    const char *value;
    QString gridText;
};

class Importer {
public:
    Importer(const ProgramState &state, ChannelCsvImport &result) : work_(state), result_(result)
    {
        // Changes the importer's own copy only; the caller's language stays as it is.
        work_.LanguageIndex = kImportEnglish; // the sheet holds English texts
        // Field index 0 is a valid place for a column, so a missing one has to be -1 and not the
        // zero the array starts with.
        columns_.fill(-1);
    }

    void run(QByteArrayView utf8);
    const MemoryImage &image() const { return work_.RadioImage; }

private:
    bool readHeader(CsvReader &reader);
    void readRow(const CsvReader::Record &record);
    bool rowSaysWhatChannelHolds() const;
    void noteWhatIsKept();
    ChannelTexts buildRow(int line);
    void readTransmit(int line);
    void readTones(int line);
    void readKeyword(int line, int column, int gridColumn, const QList<Keyword> &keywords);
    void readName(int line);
    void apply();

    // The row's field; for a column the header lacks, what the channel the
    // image holds at the row's Location has there ("" for a new channel).
    QString value(int column) const
    {
        // Needs row_ to be set and the row to have as many fields as the header, or the index
        // could lie past its end; readRow sees to both before the first call.
        const int index = columns_[static_cast<size_t>(column)];
        if (index >= 0)
            return row_->fields.at(index);
        return heldFields_.value(column);
    }
    // The value, or the column's default when the value is empty or missing.
    QString effective(int column) const
    {
        const QString given = value(column);
        return given.isEmpty() ? ChannelCsvDefault(column) : given;
    }

    void problem(int line, int column, int reasonId, const QStringList &args = {})
    {
        report({line, column < 0 ? QString() : ChannelCsvColumnName(column), reasonId, args});
    }
    void report(const ChannelCsvProblem &problem)
    {
        // Once the list is full, further problems only set the flag. The size of the list then no
        // longer shows whether something went wrong, so callers have to look at moreProblems too.
        if (result_.problems.size() < MaxChannelCsvProblems)
            result_.problems.append(problem);
        else
            result_.moreProblems = true;
    }
    void warning(int line, int column, const QString &given, const QString &stored)
    {
        result_.warnings.append({line, ChannelCsvColumnName(column), TextId::CsvStoredAs, {given, stored}});
    }

    // A full copy of the state that rows are checked against and apply writes to. Until apply
    // runs, its image is still the one from before the import.
    ProgramState work_;
    // Belongs to the caller and must outlive the importer.
    ChannelCsvImport &result_;
    ChannelSheet sheet_;
    std::array<int, CsvColumn::Count> columns_{}; // field index of each column, -1 when missing
    int headerFields_ = 0;
    // Points at the record in run, and is set only while readRow works on it.
    const CsvReader::Record *row_ = nullptr;
    QStringList heldFields_; // the export fields of the channel at the row's Location, if programmed
    char separator_ = ',';
    // One element more than there are channels, so that a channel number is its own index and
    // element 0 stays unused.
    std::array<int, ProgramState::ChannelMax + 1> setOnLine_{}; // Location -> line, 0 when not yet
    // The new texts per channel; one without a value is not written by apply.
    std::array<std::optional<ChannelTexts>, ProgramState::ChannelMax + 1> targets_;
};

void Importer::run(QByteArrayView utf8)
{
    separator_ = CsvHeaderSeparator(utf8);
    CsvReader reader(utf8, separator_);
    if (!readHeader(reader))
        return;
    CsvReader::Record record;
    // Reading stops as soon as a problem no longer fits the list, since nothing can be imported by
    // then and the rest would not be shown.
    while (!result_.moreProblems && reader.next(record)) {
        // A spreadsheet writes a row it holds nothing in as separators only.
        if (record.error == CsvReader::Error::None && record.allFieldsEmpty()
            && record.fieldCount <= headerFields_)
            continue;
        // Counts rows before they are checked, so faulty ones count as well. With 128 channels,
        // row 129 is reported and ends the reading, because it could not have a Location of its
        // own.
        if (++result_.channels > ProgramState::ChannelMax) {
            problem(record.line, -1, TextId::CsvTooManyRows);
            break;
        }
        readRow(record);
    }
    // The import is all or nothing: a single problem leaves every channel unwritten, including
    // those whose rows were in order.
    if (result_.problems.isEmpty()) {
        noteWhatIsKept();
        apply();
        result_.imported = true;
    }
}

void Importer::noteWhatIsKept()
{
    for (int n = 1; n <= ProgramState::ChannelMax; ++n) {
        // A Location is marked even when its row changes nothing, so only programmed channels that
        // the list does not name are counted as kept.
        if (setOnLine_[static_cast<size_t>(n)] == 0
            && !DecodeChannel(work_, n)[ChannelColumn::Receive].isEmpty())
            ++result_.keptChannels;
    }
    // Without any channel row no column was needed, so a missing one is not worth a note.
    if (result_.channels == 0)
        return;
    for (int column = 0; column < CsvColumn::Count; ++column) {
        if (ChannelCsvColumnIsRead(column) && columns_[static_cast<size_t>(column)] < 0)
            result_.absentColumns.append(ChannelCsvColumnName(column));
    }
}

bool Importer::readHeader(CsvReader &reader)
{
    CsvReader::Record header;
    bool found = false;
    while (reader.next(header)) {
        // Empty lines ahead of the header are passed over, but one with a quoting error is taken
        // as the header so that the error gets reported.
        if (!header.allFieldsEmpty() || header.error != CsvReader::Error::None) {
            found = true;
            break;
        }
    }
    if (!found) {
        problem(0, -1, TextId::CsvNoHeader);
        return false;
    }
    if (header.error != CsvReader::Error::None) {
        problem(header.line, -1,
                header.error == CsvReader::Error::QuoteNotClosed ? TextId::CsvQuoteNotClosed
                                                                 : TextId::CsvQuoteMisplaced);
        return false;
    }
    headerFields_ = header.fieldCount;
    // Names are compared without surrounding spaces and regardless of case. A name that fits no
    // column is ignored, and its fields are never looked at.
    for (int index = 0; index < header.fields.size(); ++index) {
        const QString name = header.fields.at(index).trimmed();
        for (int column = 0; column < CsvColumn::Count; ++column) {
            if (name.compare(ChannelCsvColumnName(column), Qt::CaseInsensitive) != 0)
                continue;
            int &at = columns_[static_cast<size_t>(column)];
            // The first place found is kept, and the problem alone is enough to stop the import.
            if (at >= 0)
                problem(header.line, -1, TextId::CsvColumnTwice, {ChannelCsvColumnName(column)});
            else
                at = index;
        }
    }
    if (std::all_of(columns_.begin(), columns_.end(), [](int at) { return at < 0; })) {
        // Most likely read with the wrong separator, or not a channel list.
        problem(header.line, -1, CsvNoKnownColumnId(separator_), {CsvColumnsSeen(header)});
        return false;
    }
    // Both columns are checked before returning, so a header that lacks the two is told so in one
    // go.
    for (int column : {CsvColumn::Location, CsvColumn::Frequency}) {
        if (columns_[static_cast<size_t>(column)] < 0)
            problem(header.line, -1, TextId::CsvMissingColumn, {ChannelCsvColumnName(column)});
    }
    return result_.problems.isEmpty();
}

void Importer::readRow(const CsvReader::Record &record)
{
    const int line = record.line;
    if (record.error != CsvReader::Error::None) {
        problem(line, -1,
                record.error == CsvReader::Error::QuoteNotClosed ? TextId::CsvQuoteNotClosed
                                                                 : TextId::CsvQuoteMisplaced);
        return;
    }
    // A row of another width may have its values shifted into the wrong columns, so none of them
    // is read.
    if (record.fieldCount != headerFields_) {
        problem(line, -1, TextId::CsvFieldCount,
                {QString::number(record.fieldCount), QString::number(headerFields_)});
        return;
    }
    row_ = &record;

    int location = 0;
    const QString given = value(CsvColumn::Location).trimmed();
    // At most nine digits are let through so that toInt cannot overflow, and only ASCII ones.
    // "007" passes and means channel 7.
    bool digits = !given.isEmpty() && given.size() <= 9;
    for (const QChar c : given)
        digits = digits && c.isDigit() && c.unicode() < 128;
    if (!digits) {
        problem(line, CsvColumn::Location, TextId::CsvNotANumber, {value(CsvColumn::Location)});
    } else if (const int n = given.toInt(); n < 1 || n > ProgramState::ChannelMax) {
        problem(line, CsvColumn::Location, TextId::CsvLocationOutside, {given});
    } else if (setOnLine_[static_cast<size_t>(n)] != 0) {
        problem(line, CsvColumn::Location, TextId::CsvLocationTwice,
                {QString::number(n), QString::number(setOnLine_[static_cast<size_t>(n)])});
    } else {
        // Noted before the rest of the row is checked, so a second row for the same channel is
        // found even when the first one fails. A row with a bad Location goes on with location 0:
        // its other columns are still checked, but it gets no target.
        setOnLine_[static_cast<size_t>(n)] = line;
        location = n;
    }

    // Emptied for each row, or a new channel would take over values from the channel of the row
    // before it.
    heldFields_.clear();
    if (location != 0) {
        int stepUnit = 0;
        const ChannelTexts held = DecodeChannelRecord(
            work_.RadioImage.data() + ProgramState::ChannelRecordOffset(location), kImportEnglish, &stepUnit);
        if (!held[ChannelColumn::Receive].isEmpty())
            heldFields_ = ChannelCsvFields(location, held, stepUnit);
    }
    // An unchanged channel gets no target, so its record is not encoded again and no warning comes
    // up for it. Exporting a list and importing it into the same image therefore leaves such
    // channels alone.
    if (rowSaysWhatChannelHolds()) {
        row_ = nullptr;
        return;
    }
    const int problemsBefore = static_cast<int>(result_.problems.size());
    const ChannelTexts texts = buildRow(line);
    // The size of the problem list shows whether this row added one, except when the list was
    // already full; moreProblems covers that case.
    if (location != 0 && result_.problems.size() == problemsBefore && !result_.moreProblems)
        targets_[static_cast<size_t>(location)] = texts;
    row_ = nullptr;
}

// Every column import reads holds, exactly, what export writes for the
// channel as the image has it (a column the header lacks always does).
bool Importer::rowSaysWhatChannelHolds() const
{
    // Empty for a channel that is not programmed and for a row without a usable Location; both
    // have to go through buildRow.
    if (heldFields_.isEmpty())
        return false;
    for (int column = 0; column < CsvColumn::Count; ++column) {
        if (ChannelCsvColumnIsRead(column) && effective(column) != heldFields_.at(column))
            return false;
    }
    return true;
}

ChannelTexts Importer::buildRow(int line)
{
    // The same sheet row serves every line, so what the line before left in it has to go first.
    sheet_.ClearRow(kScratchRow);

    // Frequency has no default, so value is used and an empty field is reported as not a number.
    // The other columns are still read after a bad frequency, to report their problems in the same
    // run.
    const QString given = value(CsvColumn::Frequency).trimmed();
    if (!CsvIsDecimal(given)) {
        problem(line, CsvColumn::Frequency, TextId::CsvNotANumber, {value(CsvColumn::Frequency)});
    } else {
        const FrequencyEntry entry =
            CheckFrequencyEntry(work_, sheet_, kScratchRow, ChannelColumn::Receive, given);
        if (entry.outOfRange) {
            problem(line, CsvColumn::Frequency, TextId::CsvOutOfBand,
                    {given, QString::number(work_.BandLow), QString::number(work_.BandHigh)});
        } else {
            if (FreqUnitsOf(entry.text) != FreqUnitsOf(given))
                warning(line, CsvColumn::Frequency, given, entry.text);
            // with the new-channel defaults
            sheet_.CommitText(work_, kScratchRow, ChannelColumn::Receive, entry.text);
        }
    }
    readTransmit(line);
    readTones(line);
    const QString on = LoadText(kImportEnglish, TextId::On);
    const QString off = LoadText(kImportEnglish, TextId::Off);
    const QString beatShift = LoadText(kImportEnglish, TextId::BeatShift);
    using namespace ChannelColumn;
    readKeyword(line, CsvColumn::Mode, Bandwidth,
                {{"FM", LoadText(kImportEnglish, TextId::Wide)}, {"NFM", LoadText(kImportEnglish, TextId::Narrow)}});
    readKeyword(line, CsvColumn::Skip, ScanAdd,
                {{"", LoadText(kImportEnglish, TextId::Yes)}, {"S", LoadText(kImportEnglish, TextId::No)}});
    readKeyword(line, CsvColumn::Power, Power,
                {{"High", LoadText(kImportEnglish, TextId::High)},
                 {"Mid", LoadText(kImportEnglish, TextId::Mid)},
                 {"Low", LoadText(kImportEnglish, TextId::Low)}});
    readKeyword(line, CsvColumn::BeatShift, BeatShift,
                {{"Off", off}, {"1", beatShift + QLatin1Char('1')}, {"2", beatShift + QLatin1Char('2')}});
    readKeyword(line, CsvColumn::Bcl, BusyLockout, {{"On", on}, {"Off", off}});
    readKeyword(line, CsvColumn::Vox, Vox, {{"On", on}, {"Off", off}});
    readKeyword(line, CsvColumn::Option, OptionSignalling,
                {{"Off", off},
                 {"Compand", LoadText(kImportEnglish, TextId::Compand)},
                 {"Scramble", LoadText(kImportEnglish, TextId::Scramble)}});
    readName(line);
    return sheet_.RowTexts(kScratchRow);
}

void Importer::readTransmit(int line)
{
    // When the header lacks both columns, these are the Duplex and Offset the channel already
    // holds. A new Frequency then keeps the channel's offset, or its own transmit frequency if it
    // was "split".
    QString duplex = effective(CsvColumn::Duplex).trimmed();
    QString offset = effective(CsvColumn::Offset).trimmed();
    // A signed offset says its direction: alone (a list without Duplex), or
    // the same way as Duplex.
    const QChar sign = offset.isEmpty() ? QChar() : offset.front();
    const bool signedOffset = sign == QLatin1Char('+') || sign == QLatin1Char('-');
    if (signedOffset)
        offset.remove(0, 1);
    // Here the sign alone decides, and the Duplex of the held channel is not used. "-0.6" becomes
    // Duplex "-" with offset 0.6, while "0" or "+0" means simplex.
    if (columns_[CsvColumn::Duplex] < 0 && columns_[CsvColumn::Offset] >= 0) {
        if (!CsvIsDecimal(offset)) {
            problem(line, CsvColumn::Offset, TextId::CsvNotANumber, {value(CsvColumn::Offset)});
            return;
        }
        if (!signedOffset && FreqUnitsOf(offset) != 0) {
            // Never taken as simplex: a repeater list would lose its offsets.
            problem(line, CsvColumn::Offset, TextId::CsvOffsetUnsigned, {value(CsvColumn::Offset)});
            return;
        }
        duplex = signedOffset && FreqUnitsOf(offset) != 0 ? QString(sign) : QString();
    }
    const bool plus = duplex == QLatin1String("+");
    const bool minus = duplex == QLatin1String("-");
    const bool split = duplex.compare(QLatin1String("split"), Qt::CaseInsensitive) == 0;
    // With an empty Duplex the Offset is not looked at, whatever it holds.
    if (duplex.isEmpty())
        return; // transmit on the receive frequency, as the defaults have it
    if (duplex.compare(QLatin1String("off"), Qt::CaseInsensitive) == 0) {
        problem(line, CsvColumn::Duplex, TextId::CsvDuplexOff);
        return;
    }
    if (!plus && !minus && !split) {
        problem(line, CsvColumn::Duplex, TextId::CsvNotOneOf,
                {effective(CsvColumn::Duplex), QStringLiteral("\"\", +, -, split")});
        return;
    }
    // With "split" the Offset column holds a frequency, where a sign makes no sense.
    if (!CsvIsDecimal(offset) || (signedOffset && split)) {
        problem(line, CsvColumn::Offset, TextId::CsvNotANumber, {effective(CsvColumn::Offset)});
        return;
    }
    if (signedOffset && duplex != sign) {
        problem(line, CsvColumn::Offset, TextId::CsvOffsetAgainstDuplex,
                {effective(CsvColumn::Offset), duplex});
        return;
    }
    if (!sheet_.IsProgrammed(kScratchRow))
        return; // the receive frequency was found wrong
    // Receive 145.6 MHz is 14560000 units; Duplex "-" with offset 0.6 takes off 60000, which gives
    // 14500000 or 145 MHz. The sum is taken from the receive frequency as stored, after any move
    // to the raster.
    const int64_t rx = FreqUnitsOf(sheet_.ReceiveText(kScratchRow));
    const int64_t tx = split ? FreqUnitsOf(offset)
        : plus               ? rx + FreqUnitsOf(offset)
                             : rx - FreqUnitsOf(offset);
    const QString typed = FormatFreqUnits(tx);
    const FrequencyEntry entry =
        CheckFrequencyEntry(work_, sheet_, kScratchRow, ChannelColumn::Transmit, typed);
    if (entry.outOfRange) {
        problem(line, CsvColumn::Offset, TextId::CsvOutOfBand,
                {CsvMegahertz(tx), QString::number(work_.BandLow), QString::number(work_.BandHigh)});
        return;
    }
    // A receive frequency on both rasters (every 25 kHz) takes the 5 kHz one
    // when typed, and the transmit frequency with it; a radio can also hold
    // it with a transmit frequency on the 6.25 kHz raster (the record then
    // uses that raster), and export writes that exactly. Snapping it would
    // move the transmit frequency of such a channel by up to 3.75 kHz.
    const bool receiveOnBothRasters = rx % kBothRasters == 0;
    // 2500 is the smallest number of units that both 500 and 625 divide. Receive 446.00000 is
    // 44600000 units and divides by 2500, and transmit 446.00625 is 44600625 and divides by 625,
    // so that transmit frequency is kept exactly.
    const QString stored = receiveOnBothRasters && tx % kFineRaster == 0 ? FormatFreqUnits(tx) : entry.text;
    if (FreqUnitsOf(stored) != tx)
        warning(line, CsvColumn::Offset, CsvMegahertz(tx), stored);
    sheet_.CommitText(work_, kScratchRow, ChannelColumn::Transmit, stored);
}

void Importer::readTones(int line)
{
    const CsvToneFields fields{effective(CsvColumn::Tone),         effective(CsvColumn::RToneFreq),
                               effective(CsvColumn::CToneFreq),    effective(CsvColumn::DtcsCode),
                               effective(CsvColumn::DtcsPolarity), effective(CsvColumn::RxDtcsCode),
                               effective(CsvColumn::CrossMode)};
    CsvTones tones = ReadCsvTones(fields, line);
    // Passed on through report so that the limit on the number of problems holds for these as
    // well. They also make readRow drop the row, whatever is put into the sheet below.
    for (const ChannelCsvProblem &p : std::as_const(tones.problems))
        report(p);
    if (tones.decode != ToneNone && tones.encode == ToneNone) {
        // The radio has no receive tone without a transmit tone.
        tones.encode = ToneCtcssFirst;
        // Added as a warning and not a problem, so the row is still imported, with the first CTCSS
        // tone for transmit.
        result_.warnings.append(
            {line, ChannelCsvColumnName(CsvColumn::Tone), TextId::CsvEncodeToneAdded, {}});
    }
    sheet_.SetTextMatrix(kScratchRow, ChannelColumn::Decode, ToneText(kImportEnglish, tones.decode));
    sheet_.SetTextMatrix(kScratchRow, ChannelColumn::Encode, ToneText(kImportEnglish, tones.encode));
}

void Importer::readKeyword(int line, int column, int gridColumn, const QList<Keyword> &keywords)
{
    // An empty or missing value has become the default here: an empty Mode reads as "FM" and sets
    // the wide bandwidth. Skip has an empty default, so its list of keywords has to contain "".
    const QString given = effective(column).trimmed();
    QStringList accepted;
    for (const Keyword &keyword : keywords) {
        const QString name = QString::fromLatin1(keyword.value);
        if (given.compare(name, Qt::CaseInsensitive) == 0) {
            sheet_.SetTextMatrix(kScratchRow, gridColumn, keyword.gridText);
            return;
        }
        accepted.append(name.isEmpty() ? QStringLiteral("\"\"") : name);
    }
    problem(line, column, TextId::CsvNotOneOf, {effective(column), accepted.join(QStringLiteral(", "))});
}

void Importer::readName(int line)
{
    const QString given = value(CsvColumn::Name);
    QString name;
    for (const QChar c : given.toUpper()) {
        // Characters without a code in the radio's alphabet are left out and take up no room, so
        // later ones move up until the name is full.
        if (name.size() < NameAliasLength && NameCodeOf(c) != NameCodeEmpty)
            name.append(c);
    }
    // The comparison is exact, so a name given in lower case is also reported as stored
    // differently.
    if (name != given)
        warning(line, CsvColumn::Name, given, name);
    sheet_.SetTextMatrix(kScratchRow, ChannelColumn::Alias, name);
}

void Importer::apply()
{
    for (int n = 1; n <= ProgramState::ChannelMax; ++n) {
        const std::optional<ChannelTexts> &target = targets_[static_cast<size_t>(n)];
        if (!target)
            continue;
        // The channel's own number is blanked so that it does not count as a difference. Records
        // whose texts already agree with the target are not encoded again.
        ChannelTexts current = DecodeChannel(work_, n);
        current[ChannelColumn::Number] = QString();
        if (current != *target)
            EncodeChannel(work_, n, *target);
    }
}
} // namespace

ChannelCsvImport ImportChannelCsv(ProgramState &state, const QByteArray &bytes)
{
    ChannelCsvImport result;
    if (bytes.size() > MaxChannelCsvBytes) {
        result.problems.append({0, QString(), TextId::CsvTooLarge, {QString::number(MaxChannelCsvBytes)}});
        return result;
    }
    QByteArrayView text(bytes);
    // Taken off before the header is read, or the mark would become part of the first column's
    // name and that column would not be recognized.
    if (text.startsWith("\xEF\xBB\xBF")) // a byte order mark
        text = text.sliced(3);
    if (!text.isValidUtf8()) {
        result.problems.append({firstLineNotUtf8(text), QString(), TextId::CsvNotUtf8, {}});
        return result;
    }
    Importer importer(state, result);
    importer.run(text);
    // Only the image is taken over, because the importer's copy of the state has its language set
    // to English.
    if (result.imported)
        state.RadioImage = importer.image();
    return result;
}

ChannelCsvFile ReadChannelCsvFile(const QString &path)
{
    ChannelCsvFile file;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        file.errorText = in.errorString();
        return file;
    }
    // One byte more than allowed is enough for ImportChannelCsv to see that a file is too large,
    // without loading all of it.
    file.bytes = in.read(MaxChannelCsvBytes + 1);
    if (in.error() != QFileDevice::NoError) {
        file.errorText = in.errorString();
        // What was read before the error is thrown away, so a list cut short is not taken for a
        // whole one.
        file.bytes.clear();
    }
    return file;
}

QStringList ChannelCsvImportNotes(const ChannelCsvImport &result, int languageIndex)
{
    QStringList notes;
    if (!result.imported)
        return notes;
    // One kept channel has a text of its own, without a number to fill in.
    if (result.keptChannels == 1)
        notes.append(LoadText(languageIndex, TextId::CsvChannelKept));
    else if (result.keptChannels > 1)
        notes.append(LoadText(languageIndex, TextId::CsvChannelsKept).arg(result.keptChannels));
    if (!result.absentColumns.isEmpty())
        notes.append(LoadText(languageIndex, TextId::CsvColumnsAbsent)
                         .arg(result.absentColumns.join(QStringLiteral(", "))));
    return notes;
}

QStringList ChannelCsvImportDetails(const ChannelCsvImport &result, int languageIndex)
{
    // A finished import has no problems, so its warnings are shown. After a failed one only the
    // problems are listed, since nothing was stored that a warning could speak of.
    if (result.imported)
        return ChannelCsvProblemTexts(result.warnings, languageIndex);
    QStringList lines = ChannelCsvProblemTexts(result.problems, languageIndex);
    if (result.moreProblems)
        lines.append(LoadText(languageIndex, TextId::CsvMoreProblems));
    return lines;
}
