/*
 * Turns channels and cells into tab-separated clipboard text and puts such text back into the
 * grid. SplitPasted decides by the first non-blank line whether a text is channels or cells, and
 * the query functions and the channel paste all rely on that one decision. For channels,
 * ListBuilder rewrites the pasted rows as a channel list with new Locations, the import runs on a
 * working copy of the state, and only the filled rows are copied into the real image and loaded
 * into the sheet. Cells skip the import and go straight to PutCellTexts. Both pastes leave
 * everything as it was when a problem turns up.
 */
#include "channelblocks/ChannelClipboardText.h"

#include "channelblocks/CellEntry.h"
#include "channelblocks/TabText.h"
#include "channellist/ChannelCsvColumns.h"
#include "channellist/ChannelCsvExport.h"
#include "channellist/ChannelCsvImport.h"
#include "channellist/CsvText.h"
#include "channels/ChannelSheet.h"
#include "model/ChannelCodec.h"
#include "model/ProgramState.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <QMap>

#include <algorithm>
#include <limits>
#include <optional>

namespace {
constexpr int kEnglish = 0;
constexpr int kLanguages = 2;
constexpr int kLastRow = ProgramState::ChannelMax;

// None stands for a text of cells, List for the channel list's column names and Grid for the
// grid's own headers.
enum class HeaderKind { None, List, Grid };

// The pasted text in lines: the header line, if any, and the channel rows.
struct PastedLines {
    // The header and rows keep the line numbers of the pasted text, so messages still point to the
    // right line after blank lines have been removed.
    HeaderKind kind = HeaderKind::None;
    TabLine header;
    QList<TabLine> rows;
    QList<std::pair<int, int>> malformed; // line, reason: quotes the reader could not take
};

bool SameName(const QString &field, const QString &name)
{
    return field.trimmed().compare(name, Qt::CaseInsensitive) == 0;
}

// The grid column whose header (in either language) the field names; -1 for
// none.
int GridColumnNamed(const QString &field)
{
    // Compares with the headers of both languages, so a text copied under one language can be
    // pasted under the other. The lowest matching column wins.
    for (int col = 0; col < ChannelSheet::Cols; ++col) {
        for (int language = 0; language < kLanguages; ++language) {
            if (SameName(field, LoadText(language, TextId::ChannelGridHeaders[static_cast<size_t>(col)])))
                return col;
        }
    }
    return -1;
}

// The records of text separated by commas or semicolons, read as Import
// Channels reads them.
QList<TabLine> ReadSeparated(const QByteArray &utf8, char separator, QList<std::pair<int, int>> &malformed)
{
    QList<TabLine> lines;
    CsvReader reader(utf8, separator);
    CsvReader::Record record;
    while (reader.next(record)) {
        // A record with a quoting error is still added to the lines. Whether the error matters is
        // known only once SplitPasted has found a header or not.
        if (record.error != CsvReader::Error::None)
            malformed.append({record.line,
                              record.error == CsvReader::Error::QuoteNotClosed ? TextId::CsvQuoteNotClosed
                                                                               : TextId::CsvQuoteMisplaced});
        lines.append({record.fields, record.line});
    }
    return lines;
}

// The lines of a pasted text, with its header when the first line that is not
// blank is one: the channel list's (separated by tabs, commas or semicolons,
// whichever the line holds most of, as Import Channels finds it) or the
// grid's own column headers.
PastedLines SplitPasted(const QString &text)
{
    PastedLines pasted;
    const QByteArray utf8 = text.toUtf8();
    const char separator = CsvHeaderSeparator(utf8);
    QList<TabLine> lines =
        separator == '\t' ? ReadTabText(text) : ReadSeparated(utf8, separator, pasted.malformed);
    lines.removeIf([](const TabLine &line) { return line.isBlank(); });
    if (lines.isEmpty())
        return pasted;
    const QStringList &first = lines.constFirst().fields;
    // One of these two names is enough for a channel list. It also takes precedence when the line
    // happens to match grid headers as well.
    const bool listHeader = std::any_of(first.begin(), first.end(), [](const QString &field) {
        return SameName(field, ChannelCsvColumnName(CsvColumn::Location))
            || SameName(field, ChannelCsvColumnName(CsvColumn::Frequency));
    });
    // Two names at least: a single one could be a channel's name ("VOX").
    const auto gridNames = std::count_if(first.begin(), first.end(),
                                         [](const QString &field) { return GridColumnNamed(field) >= 0; });
    // Only a recognised header is taken off the lines; otherwise the first line stays among the
    // rows.
    if (listHeader || gridNames >= 2) {
        pasted.kind = listHeader ? HeaderKind::List : HeaderKind::Grid;
        pasted.header = lines.takeFirst();
    }
    pasted.rows = lines;
    if (pasted.kind == HeaderKind::None)
        pasted.malformed.clear(); // cells, not a channel list
    return pasted;
}

bool OnlyLocation(const QStringList &fields, int locationIndex)
{
    // The index may lie one past the end, when the text had no Location column. It then matches no
    // field, and every field has to be blank.
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i != locationIndex && !fields.at(i).trimmed().isEmpty())
            return false;
    }
    return true;
}

// The CSV columns that hold what a grid column holds.
QList<int> ListColumnsOfGridColumn(int col)
{
    using namespace ChannelColumn;
    switch (col) {
    case Receive: return {CsvColumn::Frequency};
    case Transmit: return {CsvColumn::Duplex, CsvColumn::Offset};
    // Either tone column maps to the whole set of tone columns, because the list describes decode
    // and encode together. GridRows therefore has to drop duplicates when both are present.
    case Decode:
    case Encode:
        return {CsvColumn::Tone,         CsvColumn::RToneFreq,  CsvColumn::CToneFreq, CsvColumn::DtcsCode,
                CsvColumn::DtcsPolarity, CsvColumn::RxDtcsCode, CsvColumn::CrossMode};
    case Power: return {CsvColumn::Power};
    case Bandwidth: return {CsvColumn::Mode};
    case ScanAdd: return {CsvColumn::Skip};
    case BeatShift: return {CsvColumn::BeatShift};
    case BusyLockout: return {CsvColumn::Bcl};
    case Vox: return {CsvColumn::Vox};
    case OptionSignalling: return {CsvColumn::Option};
    case Alias: return {CsvColumn::Name};
    default: return {};
    }
}

// The pasted rows made into a channel list for Import Channels, with the
// Location of the row each goes to.
class ListBuilder {
public:
    // Keeps a reference to the state, which must outlive the builder. Call Build once and look at
    // problems before using csv, since the list may be incomplete when there are any.
    ListBuilder(const ProgramState &state, int firstRow) : state_(state), firstRow_(firstRow) { }

    void Build(const PastedLines &pasted);

    QString csv;                 // the channel list
    QMap<int, int> pastedLineOf; // line of the list -> line of the pasted text
    QList<int> filled;           // the rows the paste fills
    QList<int> emptied;          // those of them it empties
    QStringList problems;        // found before the import

private:
    void ListRows(const PastedLines &pasted);
    void GridRows(const PastedLines &pasted);
    // The index is the row's position in the paste, counted from 0. With firstRow 127, indexes 0
    // and 1 fit and index 2 would be channel 129.
    bool Fits(int index) const { return firstRow_ + index <= kLastRow; }
    void Add(const QStringList &fields, int pastedLine);
    void Problem(int line, int reasonId, const QStringList &args = {});

    const ProgramState &state_;
    int firstRow_;
    // The line of csv at which the next record will start, counted from 1.
    int listLine_ = 1;
};

void ListBuilder::Problem(int line, int reasonId, const QStringList &args)
{
    problems.append(ChannelCsvProblemText({line, QString(), reasonId, args}, state_.LanguageIndex));
}

void ListBuilder::Add(const QStringList &fields, int pastedLine)
{
    const QString record = CsvRecord(fields) + QLatin1Char('\n');
    pastedLineOf.insert(listLine_, pastedLine);
    listLine_ += static_cast<int>(record.count(QLatin1Char('\n')));
    csv += record;
}

void ListBuilder::Build(const PastedLines &pasted)
{
    for (const auto &[line, reasonId] : pasted.malformed)
        Problem(line, reasonId);
    // Quoting errors make the field boundaries unreliable, so no row is looked at after one.
    if (!problems.isEmpty())
        return;
    if (pasted.kind == HeaderKind::Grid)
        GridRows(pasted);
    else
        ListRows(pasted);
}

void ListBuilder::ListRows(const PastedLines &pasted)
{
    QStringList header = pasted.header.fields;
    const int headerLine = pasted.header.line;
    // The width of the pasted header, taken before a Location column may be added, since the
    // pasted rows are measured against it.
    const qsizetype width = header.size();
    qsizetype location = -1;
    for (qsizetype i = 0; i < width && location < 0; ++i) {
        if (SameName(header.at(i), ChannelCsvColumnName(CsvColumn::Location)))
            location = i;
    }
    if (location < 0) {
        // Without a Location column one is added at the end, so location equals width and each row
        // gets its number appended below.
        location = width;
        header.append(ChannelCsvColumnName(CsvColumn::Location));
    }
    Add(header, headerLine);
    // Without a Frequency column the rows are no channels (a column of
    // numbers copied on its own): the import says what is missing, and
    // nothing is emptied.
    const bool channels = std::any_of(header.begin(), header.end(), [](const QString &name) {
        return SameName(name, ChannelCsvColumnName(CsvColumn::Frequency));
    });
    for (qsizetype index = 0; index < pasted.rows.size() && Fits(static_cast<int>(index)); ++index) {
        const TabLine &row = pasted.rows.at(index);
        const int target = firstRow_ + static_cast<int>(index);
        // Every row in range counts as filled, including those that will be emptied, because the
        // paste copies exactly the filled rows back from its working image.
        filled.append(target);
        // A short or long row would put values under the wrong columns. The loop goes on after the
        // problem so that the other rows are reported in the same go.
        if (row.fields.size() != width) {
            Problem(row.line, TextId::CsvFieldCount,
                    {QString::number(row.fields.size()), QString::number(width)});
            continue;
        }
        if (channels && OnlyLocation(row.fields, static_cast<int>(location))) {
            // An emptied row is left out of the list; PasteChannelsText clears its record after
            // the import.
            emptied.append(target);
            continue;
        }
        QStringList fields = row.fields;
        // The pasted Location is replaced by the place the row goes to: pasted at channel 10, the
        // third row gets 12 whatever it said.
        if (location < fields.size())
            fields[location] = QString::number(target);
        else
            fields.append(QString::number(target));
        Add(fields, row.line);
    }
}

void ListBuilder::GridRows(const PastedLines &pasted)
{
    const int line = pasted.header.line;
    QMap<int, qsizetype> fieldOf; // grid column -> field
    for (qsizetype i = 0; i < pasted.header.fields.size(); ++i) {
        const int col = GridColumnNamed(pasted.header.fields.at(i));
        // Columns with an unknown or empty heading are ignored rather than refused.
        if (col < 0)
            continue;
        if (fieldOf.contains(col))
            Problem(line, TextId::CsvColumnTwice, {pasted.header.fields.at(i).trimmed()});
        fieldOf.insert(col, i);
    }
    // The receive frequency decides whether a row is a channel or an empty one, so its column
    // cannot be left out.
    if (!fieldOf.contains(ChannelColumn::Receive))
        Problem(line, TextId::CsvMissingColumn, {state_.LoadText(TextId::HeaderReceive)});
    if (!problems.isEmpty())
        return;

    QStringList header{ChannelCsvColumnName(CsvColumn::Location)};
    QList<int> listColumns{CsvColumn::Location};
    // Starts at Receive, so a pasted channel number column adds nothing; Location is already in
    // the list and is set from the target row. Only the list columns that belong to pasted grid
    // columns are included, each once.
    for (int col = ChannelColumn::Receive; col <= ChannelColumn::Alias; ++col) {
        if (!fieldOf.contains(col))
            continue;
        for (int column : ListColumnsOfGridColumn(col)) {
            if (!listColumns.contains(column)) {
                listColumns.append(column);
                header.append(ChannelCsvColumnName(column));
            }
        }
    }
    Add(header, line);

    // Each row's cells go through the grid's entry rules in a sheet of its
    // own, in English, the language of the channel list.
    ProgramState english = state_;
    english.LanguageIndex = kEnglish;
    for (qsizetype index = 0; index < pasted.rows.size() && Fits(static_cast<int>(index)); ++index) {
        const TabLine &row = pasted.rows.at(index);
        const int target = firstRow_ + static_cast<int>(index);
        filled.append(target);
        QList<CellInput> cells;
        for (auto it = fieldOf.cbegin(); it != fieldOf.cend(); ++it) {
            // The map gives the columns in ascending order. A row shorter than the header yields
            // empty texts for its missing fields.
            if (it.key() != ChannelColumn::Number)
                cells.append({target, it.key(), row.fields.value(it.value())});
        }
        // A blank receive frequency empties the channel even when other cells of the row hold
        // text, and those cells are not checked.
        if (row.fields.value(fieldOf.value(ChannelColumn::Receive)).trimmed().isEmpty()) {
            emptied.append(target);
            continue;
        }
        // A fresh sheet for each row, so neither the channel now at the target nor an earlier
        // pasted row influences the entry rules. The cells are entered at the target row, which
        // makes problem texts name the real channel.
        ChannelSheet scratch;
        const CellEntries entries = PutCellTexts(english, scratch, cells);
        for (const CellProblem &problem : entries.problems)
            problems.append(LoadText(state_.LanguageIndex, TextId::CsvLine).arg(row.line)
                            + QStringLiteral(": ") + CellProblemText(problem, state_.LanguageIndex));
        // A refused row adds nothing to the list, but the following rows are still checked so that
        // their problems are listed too.
        if (!entries.applied)
            continue;
        ChannelTexts texts = scratch.RowTexts(target);
        if (texts[ChannelColumn::Transmit].isEmpty()) // no transmit frequency of its own
            texts[ChannelColumn::Transmit] = texts[ChannelColumn::Receive];
        const QStringList all = ChannelCsvFields(target, texts, 0);
        QStringList fields;
        // Picks the fields in the order of listColumns, the same order in which the header was
        // built.
        for (int column : std::as_const(listColumns))
            fields.append(all.at(column));
        Add(fields, row.line);
    }
}

// At most MaxChannelCsvProblems lines and a last one that says more were
// left out, so that a message box fits the screen.
QStringList Capped(QStringList lines, int languageIndex)
{
    const QString more = LoadText(languageIndex, TextId::CsvMoreProblems);
    lines.removeAll(more);
    if (lines.size() <= MaxChannelCsvProblems)
        return lines;
    return lines.mid(0, MaxChannelCsvProblems) + QStringList{more};
}

// The outcome's lines, with the lines of the pasted text.
QStringList Details(ChannelCsvImport result, const QMap<int, int> &pastedLineOf, int languageIndex)
{
    // The result is a copy, so its line numbers can be rewritten in place. A line that has no
    // entry in the map becomes 0.
    for (QList<ChannelCsvProblem> *list : {&result.problems, &result.warnings}) {
        for (ChannelCsvProblem &problem : *list)
            problem.line = pastedLineOf.value(problem.line, 0);
    }
    return ChannelCsvImportDetails(result, languageIndex);
}
} // namespace

QString ChannelsClipboardText(const ProgramState &state, ChannelSheet &sheet, const QList<int> &rows)
{
    // The grid is stored into a copy of the state, so copying to the clipboard leaves the real
    // image alone. Decoding the records again gives the texts in English, whatever language the
    // sheet shows, together with the step unit that ChannelCsvFields takes.
    ProgramState stored = state;
    sheet.Store(stored);
    QString text = TabRecord(ChannelCsvColumnNames()) + QLatin1Char('\n');
    for (int row : rows) {
        if (row < 1 || row > kLastRow)
            continue;
        int stepUnit = 0;
        const ChannelTexts texts = DecodeChannelRecord(
            stored.RadioImage.data() + ProgramState::ChannelRecordOffset(row), kEnglish, &stepUnit);
        QStringList fields;
        // Location is the only field filled for an empty channel. ListRows recognises such a row
        // and empties the channel it is pasted over.
        if (texts[ChannelColumn::Receive].isEmpty()) {
            fields.fill(QString(), CsvColumn::Count);
            fields[CsvColumn::Location] = QString::number(row);
        } else {
            fields = ChannelCsvFields(row, texts, stepUnit);
        }
        text += TabRecord(fields) + QLatin1Char('\n');
    }
    return text;
}

QString CellsClipboardText(const ChannelSheet &sheet, int top, int left, int bottom, int right)
{
    QString text;
    // The bounds are inclusive and have to lie within the sheet, as they are not checked here. A
    // block with bottom above top gives an empty text.
    for (int row = top; row <= bottom; ++row) {
        QStringList fields;
        for (int col = left; col <= right; ++col)
            fields.append(sheet.TextMatrix(row, col));
        text += TabRecord(fields) + QLatin1Char('\n');
    }
    return text;
}

QList<QStringList> CellsOfClipboardText(const QString &text)
{
    QList<QStringList> block;
    // Blank lines are not filtered out as they are for channels, because a block goes into the
    // grid by position and dropping one would shift the rows below it.
    for (const TabLine &line : ReadTabText(text))
        block.append(line.fields);
    return block;
}

bool IsChannelsText(const QString &text) { return SplitPasted(text).kind != HeaderKind::None; }

int PastedChannelCount(const QString &text)
{
    const PastedLines pasted = SplitPasted(text);
    // Counts all channel rows of the text, including those that would not fit below the row the
    // paste starts at.
    return pasted.kind == HeaderKind::None ? 0 : static_cast<int>(pasted.rows.size());
}

ChannelPaste PasteChannelsText(ProgramState &state, ChannelSheet &sheet, int firstRow, const QString &text)
{
    ChannelPaste paste;
    const PastedLines pasted = SplitPasted(text);
    // A text of cells is refused here, so callers tell the two kinds apart with IsChannelsText
    // first.
    if (pasted.kind == HeaderKind::None || pasted.rows.isEmpty() || firstRow < 1 || firstRow > kLastRow) {
        paste.problems.append(state.LoadText(TextId::GridNothingToPaste));
        return paste;
    }
    ListBuilder list(state, firstRow);
    list.Build(pasted);
    // Problems found while building stop the paste before the import runs; nothing has been
    // changed up to here.
    if (!list.problems.isEmpty()) {
        paste.problems = Capped(list.problems, state.LanguageIndex);
        return paste;
    }

    // The import works on the image as the grid would store it.
    ProgramState work = state;
    sheet.Store(work);
    const ChannelCsvImport result = ImportChannelCsv(work, list.csv.toUtf8());
    const QStringList details = Details(result, list.pastedLineOf, state.LanguageIndex);
    if (!result.imported) {
        // The import lists at most as many, and says so when there were more.
        paste.problems = details;
        return paste;
    }
    // Clearing comes after the import and still on the working copy. The emptied rows are also
    // among the filled ones, so the loop below carries them over.
    for (int row : std::as_const(list.emptied))
        EncodeChannel(work, row, ChannelTexts{});
    // Only the filled records are copied. The working image also holds the whole grid as stored,
    // and copying all of it would write other rows into the state as a side effect of the paste.
    // LoadRow must follow the copy, since it reads the row from state.
    for (int row : std::as_const(list.filled)) {
        const int offset = ProgramState::ChannelRecordOffset(row);
        std::copy_n(work.RadioImage.data() + offset, ChannelRecordSize, state.RadioImage.data() + offset);
        sheet.LoadRow(state, row);
    }
    paste.pasted = true;
    paste.rows = list.filled;
    // After a successful import the remaining details are no longer reasons for refusal, so they
    // are passed on as warnings.
    paste.warnings = Capped(details, state.LanguageIndex);
    return paste;
}

CellPaste PasteCellsText(const ProgramState &state, ChannelSheet &sheet, int top, int left,
                         const QList<GridCell> &selection, const QString &text)
{
    CellPaste paste;
    const QList<QStringList> block = CellsOfClipboardText(text);
    if (block.isEmpty() || top < 1 || top > kLastRow || left < ChannelColumn::Receive
        || left > ChannelColumn::Alias) {
        paste.problems.append(state.LoadText(TextId::GridNothingToPaste));
        return paste;
    }
    QList<CellInput> cells;
    // A single value fills the selection only when more than one cell is selected; otherwise it is
    // placed at (top, left) like any block.
    if (block.size() == 1 && block.constFirst().size() == 1 && selection.size() > 1) {
        const QString value = block.constFirst().constFirst();
        // Top and left start at the largest int so that the first cell replaces them. Bottom and
        // right start from 0 in CellPaste, which lies below any grid row.
        paste.top = paste.left = std::numeric_limits<int>::max();
        for (const GridCell &cell : selection) {
            cells.append({cell.row, cell.col, value});
            paste.top = std::min(paste.top, cell.row);
            paste.left = std::min(paste.left, cell.col);
            paste.bottom = std::max(paste.bottom, cell.row);
            paste.right = std::max(paste.right, cell.col);
        }
    } else {
        qsizetype width = 0;
        for (const QStringList &row : block)
            width = std::max(width, row.size());
        // The number of columns from left to Alias, both included: with left at Alias it is 1, so
        // a block two columns wide is refused before any cell is entered.
        const int fit = ChannelColumn::Alias - left + 1;
        if (width > fit) {
            paste.problems.append(
                state.LoadText(TextId::GridBlockTooWide)
                    .arg(QString::number(width),
                         state.LoadText(TextId::ChannelGridHeaders[static_cast<size_t>(left)]),
                         QString::number(fit)));
            return paste;
        }
        paste.top = top;
        paste.left = left;
        // Cuts the block at the last channel: three rows pasted at 127 give min(128, 129), so
        // bottom is 128 and the third row is dropped.
        paste.bottom = std::min(kLastRow, top + static_cast<int>(block.size()) - 1);
        paste.right = left + static_cast<int>(width) - 1;
        for (int row = top; row <= paste.bottom; ++row) {
            const QStringList &texts = block.at(row - top);
            // Rows may differ in length. A short one supplies only the cells it has, and the cells
            // to its right keep their texts although they lie inside the reported rectangle.
            for (qsizetype c = 0; c < texts.size(); ++c)
                cells.append({row, left + static_cast<int>(c), texts.at(c)});
        }
    }
    // Changes only the sheet; the state is const here, so storing the changed rows is left to the
    // caller.
    const CellEntries entries = PutCellTexts(state, sheet, cells);
    for (const CellProblem &problem : entries.problems)
        paste.problems.append(CellProblemText(problem, state.LanguageIndex));
    paste.problems = Capped(paste.problems, state.LanguageIndex);
    paste.pasted = entries.applied;
    paste.changed = entries.changed;
    return paste;
}
