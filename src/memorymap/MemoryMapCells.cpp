/*
 * Translates between image bytes, one-based grid cells, image offsets, radio addresses and the
 * texts shown for them, without keeping any state. CellText and CommittedByte are the two
 * directions of a byte's text, OffsetOf and CellOfOffset those of a cell's position. CellOfAddress
 * checks the range first and then goes through CellOfOffset.
 */
#include "memorymap/MemoryMapCells.h"

#include "model/MemoryImage.h"

namespace {
QChar HexDigit(int nibble) { return QChar(nibble < 10 ? '0' + nibble : 'A' + (nibble - 10)); }

// 0 ... 15, or -1 for a character that is no hexadecimal digit.
int DigitValue(QChar ch)
{
    const char16_t c = ch.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}
} // namespace

QString CellText(uint8_t byte)
{
    const QChar digits[] = {HexDigit(byte >> 4), HexDigit(byte & 0x0F)};
    return QString(digits, 2);
}

std::optional<uint8_t> CommittedByte(const QString &typed)
{
    if (typed.isEmpty())
        return uint8_t{0xFF};
    if (typed.size() > 2)
        return std::nullopt;
    int value = 0;
    for (QChar ch : typed) {
        const int digit = DigitValue(ch);
        if (digit < 0)
            return std::nullopt;
        // At most two digits get here, so the value stays within a byte: "A7" gives 10, then 16 *
        // 10 + 7 = 167.
        value = 16 * value + digit;
    }
    return static_cast<uint8_t>(value);
}

QString RowHeaderText(int imageRow) { return QString::number(imageRow, 16).toUpper(); }

QString ColumnHeaderText(int imageCol) { return QString(HexDigit(imageCol & 0x0F)); }

QString AddressLabelText(MemoryMapCell cell)
{
    return RowHeaderText(cell.row - 1) + ColumnHeaderText(cell.col - 1);
}

QString ValueLabelText(uint8_t byte) { return QString::number(byte); }

// Cells count from 1 and offsets from 0: cell (2, 6) is 1 * 16 + 5 = 21, labelled "15". The cell
// is not range-checked here, so MemoryMapSheet tests it before using the result as an index.
int OffsetOf(MemoryMapCell cell) { return (cell.row - 1) * MemoryImage::Cols + (cell.col - 1); }

MemoryMapCell CellOfOffset(int offset)
{
    return {offset / MemoryImage::Cols + 1, offset % MemoryImage::Cols + 1};
}

std::optional<MemoryMapCell> CellOfAddress(int radioAddress)
{
    const int offset = radioAddress - MemoryImage::BaseAddress;
    if (offset < 0 || offset >= MemoryImage::Size)
        return std::nullopt;
    return CellOfOffset(offset);
}

MemoryMapCell CellAfterEnter(MemoryMapCell cell)
{
    if (cell.col < MemoryMapGrid::LastCol)
        return {cell.row, cell.col + 1};
    if (cell.row < MemoryMapGrid::LastRow)
        return {cell.row + 1, 1};
    return cell;
}
