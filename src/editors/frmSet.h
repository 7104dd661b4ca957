#pragma once

#include "childwindow/ChildWindow.h"
#include "options/OptionalFeatures.h"

#include <array>

class ProgramState;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

// The optional features window: the radio-wide settings of row 233 of
// RadioImage in eleven lists and one check box, a child window of the main
// window. It loads the image when it is made and writes the image only on
// OK; between the two the values live in the controls. OK stores and closes,
// Cancel, Escape, Ctrl+W and the close box close without storing
// (ChildWindow). Every close releases the window, so the next opening starts
// afresh from the image.
class frmSet : public ChildWindow {
    Q_OBJECT

public:
    explicit frmSet(ProgramState &state, QWidget *parent = nullptr);

    // Captions in the current language; the lists that carry words get their
    // entries rewritten index by index, so every selection stays.
    void RefreshSetFace();

    // The image was put back (an undo): every list and the check box show it
    // again; choices not yet stored with OK are dropped.
    void RefreshFromImage() { LoadFromImage(); }

protected:
    void RefreshLanguage(int) override { RefreshSetFace(); }
    QSize DesignedSize() const override;
    QWidget *FirstFocus() const override;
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
    int Twips(int twips) const;

    ProgramState &state_;
    QWidget *Picture1 = nullptr;
    QWidget *Frame1 = nullptr;
    QGroupBox *Frame2 = nullptr;
    std::array<QLabel *, ListCount> LblSet{};
    std::array<QComboBox *, ListCount> CboSet{};
    QCheckBox *ChkSet1 = nullptr;
    std::array<QPushButton *, 2> Command1{};
};
