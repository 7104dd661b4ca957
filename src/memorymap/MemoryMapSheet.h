#pragma once

#include "memorymap/MemoryMapCells.h"
#include "model/MemoryImage.h"

#include <QAbstractTableModel>
#include <QString>

// The contents of the memory map's grid: the 4096 bytes as they were loaded
// from the image and then edited, one cell per byte, so every cell holds
// exactly two hexadecimal digits at all times.
//
// Addressed as the grid is (TextMatrix: row 0 and column 0 the headers); as an
// item model it shows the 256 × 16 data cells, model row r being grid row
// r + 1, with the headers as its header data. Every text is centred.
class MemoryMapSheet : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit MemoryMapSheet(QObject *parent = nullptr);

    // Every cell from the image; the image as it is now is what Store later
    // compares with.
    void Load(const MemoryImage &image);

    QString TextMatrix(int row, int col) const;
    uint8_t Byte(MemoryMapCell cell) const;

    // Writes a committed edit into a data cell (CommittedByte: "" is "FF",
    // one digit gets a leading zero). False, and the cell unchanged, for a
    // text that is no byte or a cell outside the data cells.
    bool CommitCell(MemoryMapCell cell, const QString &typed);

    // Writes into the image the bytes whose cells differ from what Load
    // found, and only those: whatever else changed in the image while the map
    // was open (the channel editor storing its grid, a file opened) stays.
    // Returns how many bytes were written.
    int Store(MemoryImage &image) const;

    // QAbstractItemModel
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    static bool IsDataCell(MemoryMapCell cell);

    MemoryImage loaded_;
    MemoryImage cells_;
};
