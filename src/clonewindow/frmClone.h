#pragma once

#include "fleet/FleetDocument.h"
#include "link/CloneSession.h"

#include <QDialog>

#include <memory>

class GridTexts;
class ImageGridTexts;
class ProgramState;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// The clone dialog: one read from or write to the radio (cloneDirection),
// shown modally by the main window's Read and Write commands. The session runs
// in a CloneSession; this window adds the captions, the progress, the
// Retry/Cancel question and, for a read, the refresh of the program's state.
//
// The diagnostic log has no visible switch: its toggle button appears when the
// environment variable ZQP3_CLONE_DIAGNOSTIC is set to anything but "0" or the
// setting "Link/CloneDiagnostic" is true.
class frmClone : public QDialog {
    Q_OBJECT
public:
    // grid supplies the receive and transmit texts a write's band filter
    // tests; without one they are decoded from the image. A write copies the
    // image here, as the dialog opens.
    frmClone(ProgramState &state, int cloneDirection, const GridTexts *grid, const QString &devicePath,
             QWidget *parent = nullptr);
    ~frmClone() override;

    CloneSession &session() { return *session_; }
    // The read that checks a write, once it has started.
    CloneSession *verifySession() { return verifySession_; }
    // The read behind "Show Changes", while it runs.
    CloneSession *previewSession() { return previewSession_; }
    // The write dialog's "Verify after writing", remembered under this name.
    static constexpr char VerifySettingName[] = "Link/VerifyAfterWrite";
    bool DiagnosticMode() const { return session_->diagnosticMode(); }

    static bool DiagnosticToggleEnabled();

signals:
    // The end of a read, completed or cancelled: BaselineImage and the band
    // limits are already taken and reset; the receiver reloads the channel
    // grid from the image, then rebuilds the main window's title.
    void readRefresh();

public slots:
    void reject() override; // the window's close box: closes the port, sends and refreshes nothing

private:
    void CmdBegin_Click();
    void CmdCancel_Click();
    void Command1_Click();
    void onProgress(int value, int maximum);
    void onCompleted();
    void onFailed(CloneSession::Failure reason, const QString &message);
    void onOutOfBand(const QList<OutOfBandChannel> &channels);
    void startVerify();
    void CmdShowChanges_Click();
    void onPreviewCompleted();
    void onPreviewFailed(CloneSession::Failure reason, const QString &message);
    void endPreview();
    void onVerifyCompleted();
    void endVerifyUnverified();
    CloneSession &activeSession() { return verifySession_ ? *verifySession_ : *session_; }
    QString completionText() const;
    // The programming log's row for this write.
    void logWrite(const QString &result, bool verified);
    // Sends "DONE" and lets it drain (the event loop runs meanwhile).
    void cancelSession(CloneSession &session);
    void cancelSession();
    // Cancel (or the close box) during the write frames: the end frame, the
    // log row and the warning that the radio must be written again.
    void stopWritePartWay();
    bool isWritingFrames() const;
    // Begin, Show Changes and the verify box start sessions on the port: they
    // are enabled only while no session runs.
    void setIdle(bool idle);
    void doReadRefresh();
    void applyLayout();
    void showLog(bool scrollToEnd);
    void setPercentText(int value, int maximum);
    int twipsToPixels(int twips) const;

    ProgramState &state_;
    std::unique_ptr<ImageGridTexts> imageTexts_;
    CloneSession *session_ = nullptr;
    CloneSession *verifySession_ = nullptr;
    CloneSession *previewSession_ = nullptr;
    MemoryImage radioNow_; // what the radio holds, read for "Show Changes"
    const GridTexts *grid_ = nullptr;
    MemoryImage readBack_;
    MemoryImage imageToWrite_; // the image as the dialog opened
    DocumentLogName logName_;  // how the programming log names it

    QWidget *Picture1 = nullptr;
    QLabel *lblPercent = nullptr;
    QLabel *lblWarning = nullptr;
    QProgressBar *prgPercent = nullptr;
    QPushButton *CmdBegin = nullptr;
    QPushButton *CmdCancel = nullptr;
    QPushButton *Command1 = nullptr;
    QCheckBox *ChkVerify = nullptr;
    QPushButton *CmdShowChanges = nullptr;
    QPlainTextEdit *Text1 = nullptr;
};
