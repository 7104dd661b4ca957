/*
 * Puts texts into cells of the channel sheet as one change that takes effect completely or not at
 * all. Block paste, fill down and emptying each build a list of cells and hand it to PutCellTexts,
 * which sorts it, remembers the rows concerned and then checks and writes cell by cell through
 * CellWriter. Each check reads the sheet with the earlier cells already written, so the order
 * decides what is accepted. If a cell is refused, the remembered rows are put back and the reasons
 * are returned.
 */
#include "channelblocks/CellEntry.h"

#include "channellist/ChannelCsvProblem.h"
#include "channellist/CsvText.h"
#include "channels/CellCharacters.h"
#include "channels/ChannelChoices.h"
#include "channels/ChannelSheet.h"
#include "channels/FrequencyEntry.h"
#include "model/ChannelCodec.h"
#include "model/NameAlphabet.h"
#include "model/ProgramState.h"
#include "model/ToneList.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <QMap>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {
using namespace ChannelColumn;
constexpr int kEntryLanguages = 2;

// What a cell's text becomes, or why it is refused; nullopt text and no
// reason: the cell is left as it is.
struct Entry {
    std::optional<QString> text;
    int reasonId = 0;
    QStringList args;
};

Entry Take(const QString &text) { return {text, 0, {}}; }
Entry Keep() { return {std::nullopt, 0, {}}; }
Entry Refuse(int reasonId, const QStringList &args) { return {std::nullopt, reasonId, args}; }

class CellWriter {
public:
    // The choice lists are built once for both languages, from copies of the state that differ in
    // language alone. Columns outside Power to OptionSignalling keep empty lists. State and sheet
    // are held by reference and must outlive the writer.
    CellWriter(const ProgramState &state, ChannelSheet &sheet) : state_(state), sheet_(sheet)
    {
        for (int language = 0; language < kEntryLanguages; ++language) {
            ProgramState inLanguage = state;
            inLanguage.LanguageIndex = language;
            for (int col = Power; col <= OptionSignalling; ++col)
                choices_[static_cast<size_t>(language)][static_cast<size_t>(col)] =
                    ChannelChoices(inLanguage, col);
        }
    }

    Entry Check(int row, int col, const QString &given) const;
    void Write(int row, int col, const QString &text);

private:
    Entry CheckFrequency(int row, int col, const QString &given) const;
    Entry CheckTone(const QString &given) const;
    Entry CheckChoice(int col, const QString &given) const;
    static Entry CheckAlias(const QString &given);
    const QStringList &ChoicesOf(int language, int col) const
    {
        return choices_[static_cast<size_t>(language == 1 ? 1 : 0)][static_cast<size_t>(col)];
    }

    const ProgramState &state_;
    ChannelSheet &sheet_;
    std::array<std::array<QStringList, Alias + 1>, kEntryLanguages> choices_;
};

Entry CellWriter::Check(int row, int col, const QString &given) const
{
    // Receive and name are checked before the test for a programmed channel, so they can also be
    // entered in an empty row.
    if (col == Receive)
        return CheckFrequency(row, col, given);
    if (col == Alias)
        return CheckAlias(given);
    // The grid edits nothing else of an empty channel, and an encode tone only
    // with a transmit frequency.
    if (!sheet_.IsProgrammed(row))
        return Keep();
    if (col == Transmit)
        return CheckFrequency(row, col, given);
    // A blank text leaves a tone or option as it is, whereas a blank frequency or name empties its
    // cell.
    if (given.trimmed().isEmpty() || (col == Encode && sheet_.TextMatrix(row, Transmit).isEmpty()))
        return Keep();
    if (col == Decode || col == Encode)
        return CheckTone(given);
    return CheckChoice(col, given);
}

Entry CellWriter::CheckFrequency(int row, int col, const QString &given) const
{
    const QString typed = given.trimmed();
    if (typed.isEmpty())
        return Take(QString());
    if (!CsvIsDecimal(typed))
        return Refuse(TextId::CsvNotANumber, {given});
    // The sheet passed along already holds the cells accepted earlier in the same call.
    const FrequencyEntry entry = CheckFrequencyEntry(state_, sheet_, row, col, typed);
    if (entry.outOfRange)
        return Refuse(TextId::CsvOutOfBand,
                      {typed, QString::number(state_.BandLow), QString::number(state_.BandHigh)});
    return Take(entry.text);
}

Entry CellWriter::CheckTone(const QString &given) const
{
    const QString text = given.trimmed();
    // The text is tried as typed and in upper case, in both languages, and the match is returned
    // in the language of the state. ToneNone stands both for "no match" and for the entry meaning
    // no tone, so that entry's text has to be compared separately.
    for (const QString &candidate : {text, text.toUpper()}) {
        for (int language = 0; language < kEntryLanguages; ++language) {
            const int index = ToneIndexOfText(language, candidate);
            if (index != ToneNone
                || candidate.compare(ToneText(language, ToneNone), Qt::CaseInsensitive) == 0)
                return Take(ToneText(state_.LanguageIndex, index));
        }
    }
    // A spreadsheet gives a tone back as a number: 67.0 as "67", or "0067.0".
    if (CsvIsDecimal(text)) {
        const double tenths = text.toDouble() * 10.0;
        // Only whole tenths can name a tone: "67" gives 670 and is looked up as "67.0", while
        // "67.05" gives 670.5 and is refused. The tolerance absorbs the binary error of the
        // multiplication.
        if (std::fabs(tenths - std::round(tenths)) < 1e-6) {
            const int index = ToneIndexOfText(0, QString::number(std::round(tenths) / 10.0, 'f', 1));
            // A number is accepted only as a CTCSS tone; any other position found falls through to
            // the refusal.
            if (IsCtcssToneIndex(index))
                return Take(ToneText(state_.LanguageIndex, index));
        }
    }
    return Refuse(TextId::CsvUnknownTone, {given});
}

Entry CellWriter::CheckChoice(int col, const QString &given) const
{
    const QString text = given.trimmed();
    const QStringList &shown = ChoicesOf(state_.LanguageIndex, col);
    for (int language = 0; language < kEntryLanguages; ++language) {
        const QStringList &list = ChoicesOf(language, col);
        for (qsizetype i = 0; i < list.size(); ++i) {
            // A match in either language is answered with the entry at the same position of the
            // shown list, so the lists of both languages must have the same order and length.
            if (text.compare(list.at(i), Qt::CaseInsensitive) == 0)
                return Take(shown.at(i));
        }
    }
    return Refuse(TextId::CsvNotOneOf, {given, shown.join(QStringLiteral(", "))});
}

Entry CellWriter::CheckAlias(const QString &given)
{
    // The name is not trimmed, so spaces count towards its length and must be allowed characters.
    // An empty name passes and clears the cell.
    const QString name = given.toUpper();
    const bool fits =
        name.size() <= NameAliasLength && std::all_of(name.begin(), name.end(), IsAliasCharacter);
    if (!fits)
        return Refuse(TextId::GridNotAName, {given});
    return Take(name);
}

void CellWriter::Write(int row, int col, const QString &text)
{
    // Tones and options arrive here already in the grid's own wording and are set directly; the
    // typed columns go through the sheet's commit.
    if (col == Receive || col == Transmit || col == Alias)
        sheet_.CommitText(state_, row, col, text);
    else
        sheet_.SetTextMatrix(row, col, text);
}

bool IsCell(int row, int col)
{
    return row >= 1 && row <= ProgramState::ChannelMax && col >= Receive && col <= Alias;
}
} // namespace

QString CellProblemText(const CellProblem &problem, int languageIndex)
{
    // The clamp keeps a column number outside the grid from reading past the headers.
    const QString header =
        LoadText(languageIndex,
                 TextId::ChannelGridHeaders[static_cast<size_t>(std::clamp(problem.col, 0, int(Alias)))]);
    return LoadText(languageIndex, TextId::GridCellAt).arg(QString::number(problem.row), header)
        + QStringLiteral(": ")
        + ChannelCsvProblemText({0, QString(), problem.reasonId, problem.args}, languageIndex);
}

// The list is taken by value because it is filtered and sorted here.
CellEntries PutCellTexts(const ProgramState &state, ChannelSheet &sheet, QList<CellInput> cells)
{
    // Cells outside the grid are dropped without being reported as a problem, so a block may hang
    // over the edge.
    cells.removeIf([](const CellInput &cell) { return !IsCell(cell.row, cell.col); });
    // Receive is the lowest column allowed, so in each row it is written before the cells that
    // need a programmed channel, and transmit before the encode tone. The stable sort keeps
    // repeated cells in the given order, so a later accepted text overwrites an earlier one.
    std::stable_sort(cells.begin(), cells.end(), [](const CellInput &a, const CellInput &b) {
        return std::pair(a.row, a.col) < std::pair(b.row, b.col);
    });
    // Whole rows are saved before the first write, since writing one cell may alter others in its
    // row. A row is saved once, however many of its cells are listed.
    QMap<int, ChannelTexts> before;
    for (const CellInput &cell : std::as_const(cells)) {
        if (!before.contains(cell.row))
            before.insert(cell.row, sheet.RowTexts(cell.row));
    }

    CellEntries result;
    CellWriter writer(state, sheet);
    for (const CellInput &cell : std::as_const(cells)) {
        const Entry entry = writer.Check(cell.row, cell.col, cell.text);
        // A refusal does not end the loop: the remaining cells are still checked, so the caller
        // gets the problems of the whole list at once.
        if (entry.reasonId != 0)
            result.problems.append({cell.row, cell.col, entry.reasonId, entry.args});
        else if (entry.text)
            writer.Write(cell.row, cell.col, *entry.text);
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        // One problem anywhere restores every row, and the list of changed rows stays empty.
        // Otherwise a row is listed only if its texts really differ, in ascending order because
        // the map is sorted.
        if (!result.problems.isEmpty())
            sheet.SetRowTexts(it.key(), it.value());
        else if (sheet.RowTexts(it.key()) != it.value())
            result.changed.append(it.key());
    }
    // A list with no cells left also counts as applied, with nothing changed.
    result.applied = result.problems.isEmpty();
    return result;
}

CellEntries PutCellBlock(const ProgramState &state, ChannelSheet &sheet, int top, int left,
                         const QList<QStringList> &block)
{
    QList<CellInput> cells;
    // Rows of the block may differ in length. With 128 channels, a block of three rows put at row
    // 127 fills 127 and 128, and its third row is dropped by PutCellTexts.
    for (qsizetype r = 0; r < block.size(); ++r) {
        const QStringList &texts = block.at(r);
        for (qsizetype c = 0; c < texts.size(); ++c)
            cells.append({top + static_cast<int>(r), left + static_cast<int>(c), texts.at(c)});
    }
    return PutCellTexts(state, sheet, cells);
}

CellEntries FillDown(const ProgramState &state, ChannelSheet &sheet, const QList<GridCell> &cells)
{
    // The source of each column is its topmost selected cell, whatever the order of the selection:
    // with rows 5, 3 and 9, the text of row 3 goes to 5 and 9. Unselected rows between them are
    // not touched.
    QMap<int, int> topOfColumn;
    for (const GridCell &cell : cells) {
        if (!IsCell(cell.row, cell.col))
            continue;
        auto top = topOfColumn.find(cell.col);
        if (top == topOfColumn.end())
            topOfColumn.insert(cell.col, cell.row);
        else
            *top = std::min(*top, cell.row);
    }
    QList<CellInput> texts;
    for (const GridCell &cell : cells) {
        const auto top = topOfColumn.constFind(cell.col);
        // The source texts are all read before PutCellTexts writes anything. A column without a
        // valid cell has no entry in the map and is skipped.
        if (top != topOfColumn.cend() && cell.row > *top)
            texts.append({cell.row, cell.col, sheet.TextMatrix(*top, cell.col)});
    }
    return PutCellTexts(state, sheet, texts);
}

CellsEmptied EmptyCells(const ProgramState &state, ChannelSheet &sheet, const QList<GridCell> &cells)
{
    // These are the columns where an empty text is an entry of its own; in the others Check would
    // keep the old value.
    const auto mayBeEmpty = [](const GridCell &cell) {
        return cell.col == Receive || cell.col == Transmit || cell.col == Alias;
    };
    CellsEmptied result;
    QList<CellInput> texts;
    for (const GridCell &cell : cells) {
        if (IsCell(cell.row, cell.col) && mayBeEmpty(cell))
            texts.append({cell.row, cell.col, QString()});
    }
    result.entries = PutCellTexts(state, sheet, texts);
    // Cells of a channel emptied with them are no longer left.
    for (const GridCell &cell : cells) {
        // The sheet is read after the emptying, so what is reported is what still stands there.
        // Each column is named once, even if several of its cells keep their text.
        if (IsCell(cell.row, cell.col) && !mayBeEmpty(cell) && !sheet.TextMatrix(cell.row, cell.col).isEmpty()
            && !result.left.contains(cell.col))
            result.left.append(cell.col);
    }
    std::sort(result.left.begin(), result.left.end());
    return result;
}
