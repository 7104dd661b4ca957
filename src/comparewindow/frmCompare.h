#pragma once

#include "link/CloneSession.h"
#include "model/MemoryImage.h"

#include <QPointer>
#include <QWidget>

class DifferencePanel;
class ProgramState;
class QDialog;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QProgressBar;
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
    ~frmCompare() override;

    // Adds the window to the area as a child window, shows it and brings it
    // to the front.
    QMdiSubWindow *ShowIn(QMdiArea &area);

    // Captions in the current language, the radio's port as now selected,
    // and the differences shown again in that language.
    void RefreshFace();

    // Compares the image with the data file at path, as choosing it and
    // pressing Compare does.
    void CompareWithFile(const QString &path);
    // Reads the radio on the selected port and compares; the read runs in a
    // modal progress window, this returns at once.
    void CompareWithRadio();

    // Closes the window (the main window ending).
    void Unload();

    DifferencePanel *panel() const { return panel_; }
    bool IsReading() const { return session_ != nullptr; }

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
    void OnReadProgress(int value, int maximum);
    void OnReadCompleted();
    void OnReadFailed(CloneSession::Failure reason, const QString &message);
    void EndRead(const QString &message);
    QString RadioName() const;
    QWidget *OuterWindow();
    int Twips(int twips) const;

    ProgramState &state_;
    bool unloaded_ = false;

    // The read from the radio while it runs.
    MemoryImage imageBeforeRead_;
    MemoryImage radioImage_;
    QString radioName_;
    CloneSession *session_ = nullptr;
    QPointer<QDialog> readWindow_;
    QProgressBar *prgRead = nullptr;

    QLabel *lblWith = nullptr;
    QRadioButton *optFile = nullptr;
    QLineEdit *txtFile = nullptr;
    QPushButton *CmdBrowse = nullptr;
    QRadioButton *optRadio = nullptr;
    QPushButton *CmdCompare = nullptr;
    QPushButton *CmdClose = nullptr;
    DifferencePanel *panel_ = nullptr;
};
