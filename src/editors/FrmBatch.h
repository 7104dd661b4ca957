#pragma once

#include "batch/BatchValues.h"
#include "childwindow/ChildWindow.h"

#include <array>
#include <memory>

class BatchGrid;
class ChannelForm;
class ProgramState;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The batch channel edit dialog: a child window of the main window that
// collects the values for filling a range of channel rows of the channel
// editor's grid in one go. Apply fills the grid, emits Applied() (the main
// window then stores the grid) and leaves the dialog open; Close, Escape,
// Ctrl+W, the main window's tool and the close box close it (ChildWindow).
// Every close releases the window, so the next opening starts from the
// defaults.
//
// Captions are set once, at load: a language switch while it is open leaves
// them, and the names screen readers get from them, as they were. What Apply
// writes is always in the grid's language.
class FrmBatch : public ChildWindow {
    Q_OBJECT

public:
    FrmBatch(ProgramState &state, ChannelForm &channels, QWidget *parent = nullptr);
    ~FrmBatch() override;

    // Every caption and list text from the string table, in the current
    // language. Runs when the dialog loads.
    void RefreshBatchFace();

    // The channel range as the range fields give it right now (0 for an
    // empty field).
    int FirstChannel() const { return FirstChannel_; }
    int LastChannel() const { return LastChannel_; }

    // The values Apply hands to the fill.
    BatchValues Values() const;

signals:
    // Apply has filled the grid.
    void Applied();

protected:
    void RefreshLanguage(int) override { }
    QSize DesignedSize() const override;
    QWidget *FirstFocus() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Field { Range, Start, Offset, Step, Interval, Name };

    void BuildWindow();
    void PlaceControls();
    void UseFontThatFitsTheCaptions();
    void FillLists();
    void SetDefaults();
    void ConnectRules();

    // Enabling rules.
    void RangeOptionChosen(int index);
    void TransmitOptionChosen(int index);
    void EncodeOptionChosen(int index);
    void DecodeRandomToggled(bool checked);
    void EncodeRandomToggled(bool checked);

    // Field rules.
    Field KindOf(const QLineEdit *field) const;
    void FieldChanged(QLineEdit *field);
    bool FieldKey(QLineEdit *field, QKeyEvent *key);
    void ValidateField(QLineEdit *field);
    void Warn();

    void Command1Click(int index);
    int Twips(int twips) const;

    ProgramState &state_;
    std::unique_ptr<BatchGrid> cells_;
    unsigned char FirstChannel_ = 0;
    unsigned char LastChannel_ = 0;

    QWidget *Picture1 = nullptr;
    QWidget *FraRange = nullptr;
    QWidget *FraReceive = nullptr;
    QWidget *FraTransmit = nullptr;
    QWidget *FraDecode = nullptr;
    QWidget *FraEncode = nullptr;
    QWidget *FraOptions = nullptr;
    QWidget *LineHorizontal = nullptr;
    QWidget *LineVertical = nullptr;

    std::array<QLabel *, 2> lblBatch1{};
    std::array<QRadioButton *, 2> OptBatch1{};
    std::array<QLineEdit *, 2> TxtBatch0{};

    std::array<QLabel *, 3> lblBatch2{};
    std::array<QLineEdit *, 4> TxtBatch1{}; // 1 receive start, 2 offset, 3 transmit start
    std::array<QLineEdit *, 3> TxtBatch2{}; // 1 receive step, 2 transmit step
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QWidget *FraBatch2A = nullptr;
    std::array<QRadioButton *, 2> OptBatch2A{};

    std::array<QLabel *, 4> lblBatch3{}; // 0 and 3
    std::array<QRadioButton *, 3> OptBatch3{};
    QWidget *FraBatch3A = nullptr;
    std::array<QRadioButton *, 2> OptBatch3A{};
    QWidget *FraBatch3B = nullptr;
    std::array<QRadioButton *, 2> OptBatch3B{};

    std::array<QLabel *, 3> lblBatch4{};
    std::array<QComboBox *, 2> CboBatch{};
    QCheckBox *ChkBatch4 = nullptr;
    std::array<QLineEdit *, 3> TxtBatch3{}; // 1 decode interval, 2 encode interval
    QWidget *FraBatch4A = nullptr;
    std::array<QRadioButton *, 2> OptBatch4A{};

    std::array<QLabel *, 3> lblBatch5{}; // 0 and 2
    std::array<QRadioButton *, 2> OptBatch5{};
    QCheckBox *ChkBatch5 = nullptr;
    QWidget *FraBatch5A = nullptr;
    std::array<QRadioButton *, 2> OptBatch5A{};

    std::array<QLabel *, 9> lblBatch6{}; // 0 ... 3 and 6 ... 8
    std::array<QComboBox *, 9> CboBatch6{};
    QLabel *lblBatch7 = nullptr;
    QLineEdit *TxtBatch7 = nullptr;

    std::array<QPushButton *, 2> Command1{};
};
