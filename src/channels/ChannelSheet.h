#pragma once

#include "model/ChannelCodec.h"
#include "model/GridTexts.h"

#include <QAbstractTableModel>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class ProgramState;

// The texts of the channel grid: rows 1 ... 128 (channel n in row n), columns
// 1 ... 12 as the codec numbers them, with the column headers in row 0 and the
// channel numbers in column 0. It is the edit buffer between RefreshChannel
// (Load) and SaveCHData (Store) and holds the editing rules that need no
// widget.
//
// As an item model it shows the channel rows only: model row r is grid row
// r + 1, model column c is grid column c + 1; row 0 and column 0 are its
// header data.
class ChannelSheet : public QAbstractTableModel, public GridTexts {
    Q_OBJECT

public:
    static constexpr int Rows = 129; // header row and 128 channels
    static constexpr int Cols = 13;  // channel number and 12 columns

    explicit ChannelSheet(QObject *parent = nullptr);

    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString &text);
    ChannelTexts RowTexts(int row) const;
    bool IsProgrammed(int row) const { return !TextMatrix(row, ChannelColumn::Receive).isEmpty(); }

    QString ReceiveText(int row) const override;
    QString TransmitText(int row) const override;

    // The 13 column headers in state's language.
    void SetHeaders(const ProgramState &state);
    // Every channel row from the image (sets StepUnit per channel). Notes each
    // row's texts and record as loaded.
    void Load(ProgramState &state);
    // Every channel row into the image, in ascending row order. A row whose
    // twelve texts are those it was loaded with, or say the same in other
    // words, gets back its record as loaded, byte for byte: encoding its
    // texts again could change a record the radio wrote in its own form
    // (another StepCode, bits this system writes otherwise). Any other row is
    // encoded from its texts over the record at its place (a moved channel
    // thus leaves its unnamed bits with the row). Every row then shows the
    // texts of the record stored: a frequency between two raster steps shows
    // the step it was stored on, a receive tone alone the transmit tone the
    // record got, an alias on an empty row nothing.
    void Store(ProgramState &state);
    // One channel row into the image, exactly as Store stores it.
    void StoreRow(ProgramState &state, int row);

    // The commit of text cell (row, col), columns 1, 2 and 12, with the texts
    // of state's language. A frequency text must already be range-checked
    // and snapped (CheckFrequencyEntry). "" in column 1 deletes the channel, in
    // column 2 also clears the encode tone; a receive frequency committed into
    // a row without a decode tone fills in the new-channel defaults.
    void CommitText(const ProgramState &state, int row, int col, const QString &text);

    // Exchanges columns 1 ... 12 of rows a and b.
    void SwapRows(int a, int b);
    // Columns 1 ... 12 of row become "".
    void ClearRow(int row);
    // Columns 1 ... 12 of row take texts[1 ... 12] (texts[0] is not used).
    void SetRowTexts(int row, const ChannelTexts &texts);
    // One channel row from the image, as Load loads it (sets StepUnit).
    void LoadRow(ProgramState &state, int row);

    // QAbstractItemModel
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void RowChanged(int row);
    void LoadTexts(ProgramState &state, int row);

    std::array<ChannelTexts, Rows> cells_{};
    // Each row as Load found it; nothing before the first Load.
    struct LoadedRow {
        ChannelTexts texts;
        std::array<uint8_t, ChannelRecordSize> record{};
    };
    std::array<LoadedRow, Rows> loaded_{};
    bool hasLoaded_ = false;
    // A row whose store showed other texts than it had (a frequency between
    // raster steps shows the step stored): the texts shown, the texts they
    // stand for and the record stored for them in `row`. It moves with the
    // row's texts, so a moved channel is encoded again from what was typed.
    struct StoredRow {
        ChannelTexts shown;
        ChannelTexts texts;
        std::array<uint8_t, ChannelRecordSize> record{};
        int row = 0;
    };
    std::array<std::optional<StoredRow>, Rows> stored_{};
};
