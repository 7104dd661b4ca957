#pragma once

#include <QDialog>

#include <array>
#include <functional>

class ProgramState;
class QComboBox;
class QLabel;
class QPushButton;

// The model dialog: the radio's variant and band, kept as ModelCode. A
// confirmed change starts over from the default image with the new model
// bytes; `modelChanged` then lets the main window reload the channel grid,
// mark its tool and rebuild its title.
class frmModel : public QDialog {
    Q_OBJECT

public:
    frmModel(ProgramState &state, std::function<void()> modelChanged, QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    std::array<QComboBox *, 2> CboModel{};   // 0 variant, 1 band
    std::array<QPushButton *, 2> Command1{}; // 0 OK, 1 Cancel

private:
    void FillBands(int variant);
    void OkClick();

    ProgramState &state_;
    std::function<void()> modelChanged_;
    int openedWith_ = 0;
};
