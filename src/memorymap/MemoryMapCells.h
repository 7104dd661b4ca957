#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The memory map shows the image as a grid of 257 rows by 17 columns: grid
// row 0 and grid column 0 are the headers, and the cell in grid row r + 1,
// grid column c + 1 holds image byte (r, c), radio address
// 0xA000 + 16 * r + c, as two upper-case hexadecimal digits.
struct MemoryMapCell {
    int row = 1; // grid row, 1 ... 256
    int col = 1; // grid column, 1 ... 16

    bool operator==(const MemoryMapCell &) const = default;
};

namespace MemoryMapGrid {
constexpr int Rows = 257;
constexpr int Cols = 17;
constexpr int LastRow = Rows - 1;
constexpr int LastCol = Cols - 1;
} // namespace MemoryMapGrid

// "0A", "FF": high nibble, then low nibble.
QString CellText(uint8_t byte);

// The byte a committed edit stores: "" is 0xFF, one digit gets a leading
// zero ("7" is 0x07), two digits are read as they stand; lower-case digits
// count as upper case. Anything else (a third character, a character that is
// no hexadecimal digit) is refused.
std::optional<uint8_t> CommittedByte(const QString &typed);

// Row header "0" ... "FF" (no leading zeros) of image row 0 ... 255, column
// header "0" ... "F" of image column 0 ... 15.
QString RowHeaderText(int imageRow);
QString ColumnHeaderText(int imageCol);

// The address label: the cell's image offset, the row header followed by the
// column digit ("05", "10", "E95").
QString AddressLabelText(MemoryMapCell cell);
// The value label: the byte in decimal, "0" ... "255".
QString ValueLabelText(uint8_t byte);

// The image offset 0 ... 4095 of a cell, and back; the cell of a radio
// address 0xA000 ... 0xAFFF (nothing outside that range).
int OffsetOf(MemoryMapCell cell);
MemoryMapCell CellOfOffset(int offset);
std::optional<MemoryMapCell> CellOfAddress(int radioAddress);

// Where Enter in the cell editor leaves the current cell: the next column,
// from the last column the first column of the next row, and on the very
// last cell (offset 0xFFF) that cell itself.
MemoryMapCell CellAfterEnter(MemoryMapCell cell);
