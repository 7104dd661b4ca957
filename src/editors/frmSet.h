#pragma once

#include "options/OptionalFeatures.h"

#include <QWidget>

#include <array>

class ProgramState;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QPushButton;

// The optional features window: the radio-wide settings of row 233 of
// RadioImage in eleven lists and one check box, a child window of the main
// window. It loads the image when it is made and writes the image only on
// OK; between the two the values live in the controls. OK stores and closes,
// Cancel and the close box close without storing. Every close emits
// Unloaded() once and releases the window, so the next opening starts afresh
// from the image.
class frmSet : public QWidget {
    Q_OBJECT

public:
    explicit frmSet(ProgramState &state, QWidget *parent = nullptr);

    // Adds the window to the area as a child window with a fixed single
    // border and no minimise or maximise box, shows it and brings it to the
    // front.
    QMdiSubWindow *ShowIn(QMdiArea &area);

    // Captions in the current language; the lists that carry words get their
    // entries rewritten index by index, so every selection stays.
    void RefreshSetFace();

    // Closes the window without storing (the main window's tool, or the main
    // window ending).
    void Unload();

    // The image was put back (an undo): every list and the check box show it
    // again; choices not yet stored with OK are dropped.
    void RefreshFromImage() { LoadFromImage(); }

signals:
    void Unloaded();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static constexpr int ListCount = OptionSetting::Count - 1; // the check box is the twelfth

    void BuildWindow();
    void FillLists();
    void UseFontThatFitsTheCaptions();
    void LoadFromImage();
    void StoreToImage();
    void Command1Click(int index);
    QWidget *OuterWindow();
    int Twips(int twips) const;

    ProgramState &state_;
    QWidget *Picture1 = nullptr;
    QWidget *Frame1 = nullptr;
    QGroupBox *Frame2 = nullptr;
    std::array<QLabel *, ListCount> LblSet{};
    std::array<QComboBox *, ListCount> CboSet{};
    QCheckBox *ChkSet1 = nullptr;
    std::array<QPushButton *, 2> Command1{};
    bool unloaded_ = false;
};
