// Text pasted on the channel grid, as whole channels and as a block of
// cells, into the new image and into one with channels.
//
// Byte 0: bit 0 cells (else channels), bit 1 the image with channels, bit 2
// the Chinese texts. Byte 1: the first row (1 + byte % 128). Byte 2: the
// first column of a block of cells (1 + byte % 12), or how many rows of the
// image are copied and pasted back onto themselves before the paste of
// channels. The rest is the text, as UTF-8.
//
// A refused paste changes nothing and says why. An accepted one changes only
// the rows it fills. A copy of rows or cells pasted back onto themselves is
// accepted and changes no byte of the image.
#include "FuzzCheck.h"
#include "FuzzImages.h"
#include "FuzzTargets.h"

#include "channelblocks/CellEntry.h"
#include "channelblocks/ChannelClipboardText.h"
#include "channels/ChannelSheet.h"
#include "model/ProgramState.h"

#include <algorithm>
#include <array>
#include <string>

using fuzzcheck::require;

namespace {

// 128 channel rows of text are about 12 KiB.
constexpr size_t kMaxInput = 16 * 1024;
constexpr int kLastRow = ProgramState::ChannelMax;

using SheetTexts = std::array<ChannelTexts, ChannelSheet::Rows>;

SheetTexts TextsOf(const ChannelSheet &sheet)
{
    SheetTexts texts;
    for (int row = 1; row <= kLastRow; ++row)
        texts[static_cast<size_t>(row)] = sheet.RowTexts(row);
    return texts;
}

// The image with the records of `rows` taken from `from`.
MemoryImage WithRecords(MemoryImage image, const MemoryImage &from, const QList<int> &rows)
{
    for (int row : rows) {
        const int offset = ProgramState::ChannelRecordOffset(row);
        std::copy(from.data() + offset, from.data() + offset + ChannelRecordSize, image.data() + offset);
    }
    return image;
}

// Rows first ... last (clipped to the sheet).
QList<int> RowsFrom(int first, int count)
{
    QList<int> rows;
    for (int row = first; row < first + count && row <= kLastRow; ++row)
        rows.append(row);
    return rows;
}

void CopyChannelsOntoThemselves(ProgramState &state, ChannelSheet &sheet, const QList<int> &rows,
                                const char *what)
{
    if (rows.isEmpty())
        return;
    const MemoryImage image = state.RadioImage;
    const SheetTexts texts = TextsOf(sheet);
    const QString copy = ChannelsClipboardText(state, sheet, rows);
    const ChannelPaste again = PasteChannelsText(state, sheet, rows.constFirst(), copy);
    if (!again.pasted)
        fuzzcheck::fail(std::string(what) + ": a copy of channels pasted onto itself is refused: "
                        + again.problems.join(QLatin1Char('\n')).toStdString());
    require(state.RadioImage == image, "a copy of channels pasted onto itself changes no byte");
    require(TextsOf(sheet) == texts, "a copy of channels pasted onto itself changes no text");
}

void PasteChannels(ProgramState &state, ChannelSheet &sheet, int firstRow, int copied, const QString &text)
{
    CopyChannelsOntoThemselves(state, sheet, RowsFrom(firstRow, copied), "the image's channels");

    const MemoryImage before = state.RadioImage;
    const SheetTexts textsBefore = TextsOf(sheet);
    const ChannelPaste paste = PasteChannelsText(state, sheet, firstRow, text);
    if (!paste.pasted) {
        require(!paste.problems.isEmpty(), "a refused paste of channels says why");
        require(state.RadioImage == before, "a refused paste of channels changes no byte");
        require(TextsOf(sheet) == textsBefore, "a refused paste of channels changes no text");
        return;
    }
    require(paste.problems.isEmpty(), "an accepted paste of channels has no problem");
    require(paste.rows == RowsFrom(firstRow, static_cast<int>(paste.rows.size())),
            "a paste of channels fills the rows from the first one on, one after another");
    // Outside the rows filled, every byte and every text is as it was.
    require(WithRecords(state.RadioImage, before, paste.rows) == WithRecords(before, before, paste.rows),
            "a paste of channels changes no byte outside the rows it fills");
    const SheetTexts textsAfter = TextsOf(sheet);
    for (int row = 1; row <= kLastRow; ++row) {
        if (!paste.rows.contains(row))
            require(textsAfter[static_cast<size_t>(row)] == textsBefore[static_cast<size_t>(row)],
                    "a paste of channels changes no text outside the rows it fills");
    }
    // The sheet shows what the image holds.
    ProgramState shown;
    shown.LanguageIndex = state.LanguageIndex;
    shown.RadioImage = state.RadioImage;
    ChannelSheet loaded;
    loaded.Load(shown);
    for (int row : paste.rows)
        require(loaded.RowTexts(row) == textsAfter[static_cast<size_t>(row)],
                "a pasted channel shows the texts of the record it got");
    CopyChannelsOntoThemselves(state, sheet, paste.rows, "the pasted channels");
}

void PasteCells(ProgramState &state, ChannelSheet &sheet, int top, int left, const QString &text)
{
    const QList<QStringList> block = CellsOfClipboardText(text);
    const SheetTexts before = TextsOf(sheet);
    const CellEntries entries = PutCellBlock(state, sheet, top, left, block);
    const SheetTexts after = TextsOf(sheet);
    if (!entries.applied) {
        require(!entries.problems.isEmpty(), "a refused paste of cells says why");
        require(after == before, "a refused paste of cells changes no text");
        return;
    }
    require(entries.problems.isEmpty(), "an accepted paste of cells has no problem");
    const int bottom = std::min(kLastRow, top + static_cast<int>(block.size()) - 1);
    for (int row = 1; row <= kLastRow; ++row) {
        const bool changed = after[static_cast<size_t>(row)] != before[static_cast<size_t>(row)];
        require(changed == entries.changed.contains(row),
                "a paste of cells lists exactly the rows it changed");
        if (changed)
            require(row >= top && row <= bottom, "a paste of cells changes only the rows it fills");
    }

    // The block pasted back onto itself, as stored into the image.
    qsizetype width = 0;
    for (const QStringList &texts : block)
        width = std::max(width, texts.size());
    const int right = std::min(static_cast<int>(ChannelColumn::Alias), left + static_cast<int>(width) - 1);
    if (bottom < top || right < left)
        return;
    sheet.Store(state);
    const MemoryImage stored = state.RadioImage;
    const SheetTexts shown = TextsOf(sheet);
    const QString copy = CellsClipboardText(sheet, top, left, bottom, right);
    const CellEntries again = PutCellBlock(state, sheet, top, left, CellsOfClipboardText(copy));
    if (!again.applied)
        fuzzcheck::fail("a copy of cells pasted onto itself is refused: "
                        + CellProblemText(again.problems.value(0), state.LanguageIndex).toStdString());
    require(again.changed.isEmpty() && TextsOf(sheet) == shown,
            "a copy of cells pasted onto itself changes no text");
    sheet.Store(state);
    require(state.RadioImage == stored, "a copy of cells pasted onto itself changes no byte");
}

} // namespace

void fuzzGridPaste(const uint8_t *data, size_t size)
{
    if (size < 3 || size > kMaxInput)
        return;
    static const MemoryImage newImage = NewFuzzImage();
    static const MemoryImage withChannels = FuzzImageWithChannels();
    ProgramState state;
    state.LanguageIndex = (data[0] & 4) ? 1 : 0;
    state.RadioImage = (data[0] & 2) ? withChannels : newImage;
    ChannelSheet sheet;
    sheet.SetHeaders(state);
    sheet.Load(state);
    const int row = 1 + data[1] % kLastRow;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data + 3), static_cast<qsizetype>(size - 3));
    if (data[0] & 1)
        PasteCells(state, sheet, row, 1 + data[2] % ChannelColumn::Alias, text);
    else
        PasteChannels(state, sheet, row, data[2] % 8, text);
}
