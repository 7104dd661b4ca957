#pragma once

#include "childwindow/ChildWindow.h"

class DifferencePanel;
class ProgramState;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The Compare window: the image against another data file (all 4096 bytes)
// or against the radio on the selected port (what a read brings back, read
// into a scratch image: the program's image stays as it is). A child window
// of the main window (ChildWindow); the differences stay on show until the
// next Compare. Closing it releases it.
class frmCompare : public ChildWindow {
    Q_OBJECT

public:
    explicit frmCompare(ProgramState &state, QWidget *parent = nullptr);

    // Captions in the current language, the radio's port as now selected,
    // and the differences shown again in that language.
    void RefreshFace();

    // Compares the image with the data file at path, as choosing it and
    // pressing Compare does.
    void CompareWithFile(const QString &path);
    // Reads the radio on the selected port into a scratch image, behind a
    // modal progress window (frmRadioRead), and compares.
    void CompareWithRadio();

    DifferencePanel *panel() const { return panel_; }

signals:
    // Before each comparison: the receiver brings the image up to date
    // (stores the channel grid).
    void ImageNeeded();
    // A channel row of the differences was activated.
    void ChannelCellChosen(int channel, int column);

protected:
    void RefreshLanguage(int) override { RefreshFace(); }
    QSize DesignedSize() const override;
    QWidget *FirstFocus() const override;

private:
    void BuildWindow();
    void CmdBrowse_Click();
    void CmdCompare_Click();
    int Twips(int twips) const;

    ProgramState &state_;
    bool reading_ = false; // CompareWithRadio runs

    QLabel *lblWith = nullptr;
    QRadioButton *optFile = nullptr;
    QLineEdit *txtFile = nullptr;
    QPushButton *CmdBrowse = nullptr;
    QRadioButton *optRadio = nullptr;
    QPushButton *CmdCompare = nullptr;
    QPushButton *CmdClose = nullptr;
    DifferencePanel *panel_ = nullptr;
};
