/*
 * Holds the memory map's bytes twice: as last loaded, and as edited since. Load sets both copies,
 * CommitCell changes the edited one, and Store writes the bytes in which the two differ. Load
 * therefore discards edits that have not been stored. The item model functions draw their texts
 * from TextMatrix, adding 1 to each index to step over the headers.
 */
#include "memorymap/MemoryMapSheet.h"

MemoryMapSheet::MemoryMapSheet(QObject *parent) : QAbstractTableModel(parent)
{
    // Both copies start out equal, so without an edit Store writes nothing even before the first
    // Load.
    loaded_.fill(0xFF);
    cells_.fill(0xFF);
}

void MemoryMapSheet::Load(const MemoryImage &image)
{
    beginResetModel();
    loaded_ = image;
    cells_ = image;
    endResetModel();
}

bool MemoryMapSheet::IsDataCell(MemoryMapCell cell)
{
    return cell.row >= 1 && cell.row <= MemoryMapGrid::LastRow && cell.col >= 1
        && cell.col <= MemoryMapGrid::LastCol;
}

QString MemoryMapSheet::TextMatrix(int row, int col) const
{
    if (row < 0 || row > MemoryMapGrid::LastRow || col < 0 || col > MemoryMapGrid::LastCol)
        return {};
    if (row == 0)
        return col == 0 ? QString() : ColumnHeaderText(col - 1);
    if (col == 0)
        return RowHeaderText(row - 1);
    return CellText(Byte({row, col}));
}

uint8_t MemoryMapSheet::Byte(MemoryMapCell cell) const
{
    // The check keeps header cells from becoming a bad index: cell (0, 5) would have offset -16 +
    // 4 = -12.
    return IsDataCell(cell) ? cells_[OffsetOf(cell)] : uint8_t{0xFF};
}

bool MemoryMapSheet::CommitCell(MemoryMapCell cell, const QString &typed)
{
    const std::optional<uint8_t> byte = CommittedByte(typed);
    if (!byte || !IsDataCell(cell))
        return false;
    cells_[OffsetOf(cell)] = *byte;
    // Model indexes leave out the headers, so cell (2, 6) is model row 1, column 5.
    const QModelIndex at = index(cell.row - 1, cell.col - 1);
    emit dataChanged(at, at, {Qt::DisplayRole});
    return true;
}

int MemoryMapSheet::Store(MemoryImage &image) const
{
    int written = 0;
    for (int offset = 0; offset < MemoryImage::Size; ++offset) {
        // A cell edited and then set back to its loaded value counts as unchanged. loaded_ stays
        // as it is, so a second Store compares with the same state again.
        if (cells_[offset] != loaded_[offset]) {
            image[offset] = cells_[offset];
            ++written;
        }
    }
    return written;
}

int MemoryMapSheet::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and the cells of a table have no children.
    return parent.isValid() ? 0 : MemoryMapGrid::Rows - 1;
}

int MemoryMapSheet::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : MemoryMapGrid::Cols - 1;
}

QVariant MemoryMapSheet::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return TextMatrix(index.row() + 1, index.column() + 1);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

QVariant MemoryMapSheet::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    if (role != Qt::DisplayRole)
        return {};
    return orientation == Qt::Horizontal ? TextMatrix(0, section + 1) : TextMatrix(section + 1, 0);
}

Qt::ItemFlags MemoryMapSheet::flags(const QModelIndex &index) const
{
    // Without the editable flag a view opens no editor of its own; edits come in through
    // CommitCell.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
