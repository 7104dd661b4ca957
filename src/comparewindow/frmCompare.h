#pragma once

#include <QWidget>

class DifferencePanel;
class ProgramState;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QPushButton;
class QRadioButton;

// The Compare window: the image against another data file (all 4096 bytes)
// or against the radio on the selected port (what a read brings back, read
// into a scratch image: the program's image stays as it is). A child window
// of the main window; the differences stay on show until the next Compare.
// Closing it by any path emits Unloaded() once and releases it.
class frmCompare : public QWidget {
    Q_OBJECT

public:
    explicit frmCompare(ProgramState &state, QWidget *parent = nullptr);

    // Adds the window to the area as a child window, shows it and brings it
    // to the front.
    QMdiSubWindow *ShowIn(QMdiArea &area);

    // Captions in the current language, the radio's port as now selected,
    // and the differences shown again in that language.
    void RefreshFace();

    // Compares the image with the data file at path, as choosing it and
    // pressing Compare does.
    void CompareWithFile(const QString &path);
    // Reads the radio on the selected port into a scratch image, behind a
    // modal progress window (frmRadioRead), and compares.
    void CompareWithRadio();

    // Closes the window (the main window ending).
    void Unload();

    DifferencePanel *panel() const { return panel_; }

signals:
    // Before each comparison: the receiver brings the image up to date
    // (stores the channel grid).
    void ImageNeeded();
    // A channel row of the differences was activated.
    void ChannelCellChosen(int channel, int column);
    void Unloaded();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildWindow();
    void CmdBrowse_Click();
    void CmdCompare_Click();
    QWidget *OuterWindow();
    int Twips(int twips) const;

    ProgramState &state_;
    bool unloaded_ = false;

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
