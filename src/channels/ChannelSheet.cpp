/*
 * Keeps the grid's texts between the radio image and the view, and decides for each row which
 * bytes go back into the image. Loading decodes a record into texts and keeps a copy of both;
 * storing compares the present texts with those copies before it encodes anything. Texts alone
 * can't tell a typed value from one rounded by a store, so a second note per row remembers what
 * was typed. Edits reach the view through dataChanged, with grid positions shifted by one to model
 * positions.
 */
#include "channels/ChannelSheet.h"

#include "model/ProgramState.h"
#include "texts/StringIds.h"

#include <algorithm>

namespace {
// SetHeaders reads one header per column by index, so the two lengths must agree.
static_assert(TextId::ChannelGridHeaders.size() == ChannelSheet::Cols);

// Row 0 holds the headers and is refused, which keeps edits and record offsets to real channels.
bool IsChannelRow(int row) { return row >= 1 && row <= ProgramState::ChannelMax; }
bool IsDataColumn(int col) { return col >= 1 && col < ChannelSheet::Cols; }
} // namespace

ChannelSheet::ChannelSheet(QObject *parent) : QAbstractTableModel(parent) { }

QString ChannelSheet::TextMatrix(int row, int col) const
{
    if (row < 0 || row >= Rows || col < 0 || col >= Cols)
        return {};
    // The number comes from the position and not from a cell, so it stays right when rows are
    // swapped.
    if (col == ChannelColumn::Number && row > 0)
        return QString::number(row);
    return cells_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void ChannelSheet::SetTextMatrix(int row, int col, const QString &text)
{
    if (!IsChannelRow(row) || !IsDataColumn(col))
        return;
    QString &cell = cells_[static_cast<size_t>(row)][static_cast<size_t>(col)];
    // An unchanged text sends no signal, so callers may rewrite a whole row freely.
    if (cell == text)
        return;
    cell = text;
    // Grid cell (5, 1) is model index (4, 0).
    const QModelIndex at = index(row - 1, col - 1);
    emit dataChanged(at, at, {Qt::DisplayRole});
}

ChannelTexts ChannelSheet::RowTexts(int row) const
{
    if (!IsChannelRow(row))
        return {};
    return cells_[static_cast<size_t>(row)];
}

QString ChannelSheet::ReceiveText(int row) const { return TextMatrix(row, ChannelColumn::Receive); }

QString ChannelSheet::TransmitText(int row) const { return TextMatrix(row, ChannelColumn::Transmit); }

void ChannelSheet::SetHeaders(const ProgramState &state)
{
    for (int col = 0; col < Cols; ++col)
        cells_[0][static_cast<size_t>(col)] =
            state.LoadText(TextId::ChannelGridHeaders[static_cast<size_t>(col)]);
    // The last section is 11, since the number column is not part of the model.
    emit headerDataChanged(Qt::Horizontal, 0, Cols - 2);
}

void ChannelSheet::Load(ProgramState &state)
{
    for (int row = 1; row <= ProgramState::ChannelMax; ++row)
        LoadTexts(state, row);
    hasLoaded_ = true;
    stored_.fill(std::nullopt);
    // One signal covers the whole grid, as LoadTexts writes the cells without telling the view.
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
}

void ChannelSheet::LoadRow(ProgramState &state, int row)
{
    if (!IsChannelRow(row))
        return;
    // StoreRow trusts loaded_ for every row once hasLoaded_ is set, so the first load must take
    // them all, even when one row is asked for.
    if (!hasLoaded_) {
        Load(state);
        return;
    }
    LoadTexts(state, row);
    RowChanged(row);
}

void ChannelSheet::LoadTexts(ProgramState &state, int row)
{
    // The codec writes the receive text before the transmit text it is
    // computed from, and an empty channel gives twelve "" texts.
    ChannelTexts texts = DecodeChannel(state, row);
    // Column 0 stays empty in every copy, because StoreRow compares whole arrays and a number
    // there would make equal rows differ.
    texts[ChannelColumn::Number] = QString();
    cells_[static_cast<size_t>(row)] = texts;
    LoadedRow &loaded = loaded_[static_cast<size_t>(row)];
    loaded.texts = texts;
    const uint8_t *record = state.RadioImage.data() + ProgramState::ChannelRecordOffset(row);
    // The bytes are copied, since later stores overwrite the image they come from.
    std::copy(record, record + ChannelRecordSize, loaded.record.begin());
    stored_[static_cast<size_t>(row)].reset(); // the row now shows its record as loaded
}

void ChannelSheet::Store(ProgramState &state)
{
    for (int row = 1; row <= ProgramState::ChannelMax; ++row)
        StoreRow(state, row);
}

// Tries the cheapest answer first: the record of an earlier store, then the loaded record, and
// only then an encoding. Each path leaves the row showing the texts that belong to the bytes
// written.
void ChannelSheet::StoreRow(ProgramState &state, int row)
{
    if (!IsChannelRow(row))
        return;
    using Record = std::array<uint8_t, ChannelRecordSize>;
    uint8_t *at = state.RadioImage.data() + ProgramState::ChannelRecordOffset(row);
    auto put = [at](const Record &record) { std::copy(record.begin(), record.end(), at); };
    auto take = [at] {
        Record record;
        std::copy(at, at + ChannelRecordSize, record.begin());
        return record;
    };
    // Going through SetTextMatrix signals only the cells whose text differs.
    auto show = [this, row](const ChannelTexts &texts) {
        for (int col = 1; col < Cols; ++col)
            SetTextMatrix(row, col, texts[static_cast<size_t>(col)]);
    };

    // What the row stands for: its texts, or, while it shows what an earlier
    // store made of them, the texts that were stored.
    ChannelTexts texts = cells_[static_cast<size_t>(row)];
    // A reference, so that the reset and the assignment below change the row's entry in stored_.
    std::optional<StoredRow> &stored = stored_[static_cast<size_t>(row)];
    if (stored && texts == stored->shown) {
        // The noted record belongs to the place it was encoded at. Unmoved, it is written again as
        // it is, so storing twice gives the same bytes.
        if (stored->row == row) {
            put(stored->record);
            return;
        }
        texts = stored->texts; // moved since
    }
    stored.reset();
    const LoadedRow &loaded = loaded_[static_cast<size_t>(row)];
    // Before the first load the loaded texts are merely empty defaults and must not count as a
    // match.
    if (hasLoaded_ && texts == loaded.texts) {
        put(loaded.record);
        // The cells can still show an earlier store's texts here, when the match was found with
        // the typed texts taken from the note.
        show(loaded.texts);
        return;
    }
    EncodeChannel(state, row, texts);
    // The trial encoding and the decoding below set StepUnit again, so it is saved here and put
    // back after each.
    const int stepUnit = state.StepUnit; // as the encoding of the row sets it
    const Record record = take();
    if (hasLoaded_) {
        // Texts that say what the loaded ones say in other words (a frequency
        // between raster steps that lands on the loaded one) give back the
        // record as loaded.
        put(loaded.record);
        // Encoding works over the bytes already present, so the loaded texts are encoded on top of
        // their own record. If the result equals the row's new record, both texts mean the same to
        // the radio.
        EncodeChannel(state, row, loaded.texts);
        const bool asLoaded = take() == record;
        state.StepUnit = stepUnit;
        put(asLoaded ? loaded.record : record);
        if (asLoaded) {
            show(loaded.texts);
            return;
        }
    }
    // The row shows what the record now holds.
    ChannelTexts shown = DecodeChannel(state, row);
    shown[ChannelColumn::Number] = QString();
    state.StepUnit = stepUnit;
    // A note is needed only when the record reads differently from what was typed. A frequency
    // between two steps is then shown rounded, while the typed one is kept for encoding if the row
    // moves.
    if (shown != texts)
        stored = StoredRow{shown, texts, record, row};
    show(shown);
}

void ChannelSheet::CommitText(const ProgramState &state, int row, int col, const QString &text)
{
    // Columns outside 1 to 12 need no check here, as SetTextMatrix ignores them.
    if (!IsChannelRow(row))
        return;
    if (text.isEmpty()) {
        if (col == ChannelColumn::Receive) {
            ClearRow(row);
        } else if (col == ChannelColumn::Transmit) {
            SetTextMatrix(row, ChannelColumn::Transmit, QString());
            SetTextMatrix(row, ChannelColumn::Encode, QString());
        }
        // For the two frequency columns the cell is already empty by now; this line serves the
        // others, such as the alias.
        SetTextMatrix(row, col, QString());
        return;
    }
    // An empty decode tone marks a new channel. The transmit frequency starts equal to the receive
    // frequency, and filling the tone keeps a later receive edit from resetting the row.
    if (col == ChannelColumn::Receive && TextMatrix(row, ChannelColumn::Decode).isEmpty()) {
        const QString none = state.LoadText(TextId::None);
        const QString off = state.LoadText(TextId::Off);
        SetTextMatrix(row, ChannelColumn::Transmit, text);
        SetTextMatrix(row, ChannelColumn::Decode, none);
        SetTextMatrix(row, ChannelColumn::Encode, none);
        SetTextMatrix(row, ChannelColumn::Power, state.LoadText(TextId::High));
        SetTextMatrix(row, ChannelColumn::Bandwidth, state.LoadText(TextId::Wide));
        SetTextMatrix(row, ChannelColumn::ScanAdd, state.LoadText(TextId::Yes));
        SetTextMatrix(row, ChannelColumn::BeatShift, off);
        SetTextMatrix(row, ChannelColumn::BusyLockout, off);
        SetTextMatrix(row, ChannelColumn::Vox, off);
        SetTextMatrix(row, ChannelColumn::OptionSignalling, off);
    }
    // A transmit frequency entered again after it was cleared needs its encode tone back, since
    // clearing removed both.
    if (col == ChannelColumn::Transmit && TextMatrix(row, ChannelColumn::Encode).isEmpty())
        SetTextMatrix(row, ChannelColumn::Encode, state.LoadText(TextId::None));
    SetTextMatrix(row, col, text);
}

void ChannelSheet::SwapRows(int a, int b)
{
    if (!IsChannelRow(a) || !IsChannelRow(b) || a == b)
        return;
    for (int col = 1; col < Cols; ++col)
        std::swap(cells_[static_cast<size_t>(a)][static_cast<size_t>(col)],
                  cells_[static_cast<size_t>(b)][static_cast<size_t>(col)]);
    // The note travels with the texts but keeps its old row number. After SwapRows(3, 4), a note
    // made in row 3 lies in row 4, and StoreRow sees the mismatch and encodes from the typed
    // texts. loaded_ stays put, because it describes the record at each place.
    std::swap(stored_[static_cast<size_t>(a)], stored_[static_cast<size_t>(b)]);
    RowChanged(a);
    RowChanged(b);
}

void ChannelSheet::ClearRow(int row)
{
    if (!IsChannelRow(row))
        return;
    for (int col = 1; col < Cols; ++col)
        cells_[static_cast<size_t>(row)][static_cast<size_t>(col)].clear();
    RowChanged(row);
}

// Writes the cells directly, so a changed row sends one signal instead of up to twelve, and an
// equal one sends none.
void ChannelSheet::SetRowTexts(int row, const ChannelTexts &texts)
{
    if (!IsChannelRow(row))
        return;
    ChannelTexts &cells = cells_[static_cast<size_t>(row)];
    bool changed = false;
    for (int col = 1; col < Cols; ++col) {
        QString &cell = cells[static_cast<size_t>(col)];
        if (cell != texts[static_cast<size_t>(col)]) {
            cell = texts[static_cast<size_t>(col)];
            changed = true;
        }
    }
    if (changed)
        RowChanged(row);
}

void ChannelSheet::RowChanged(int row)
{
    emit dataChanged(index(row - 1, 0), index(row - 1, Cols - 2), {Qt::DisplayRole});
}

// The model is a flat table, so a valid parent has no children.
int ChannelSheet::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : Rows - 1; }

int ChannelSheet::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : Cols - 1; }

// Model positions gain one to become grid positions, which skips the header row and the number
// column.
QVariant ChannelSheet::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return TextMatrix(index.row() + 1, index.column() + 1);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

QVariant ChannelSheet::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return TextMatrix(0, section + 1);
    // The vertical header of section 0 is channel 1.
    return TextMatrix(section + 1, ChannelColumn::Number);
}

Qt::ItemFlags ChannelSheet::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable; // edited by the window's own editors
}
