#pragma once

#include "link/CloneSession.h"
#include "model/MemoryImage.h"

#include <QDialog>

#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

// What a read for a comparison brought back.
struct RadioReadResult {
    MemoryImage image; // the radio's bytes where a read brings them, a new image's elsewhere
    RadioBand band;    // the radio's own band, from its handshake reply
};

// A read from the radio into a scratch image, for a comparison: neither the
// program's image nor the radio's memory changes. The window shows the
// progress and is modal while the read runs; its Cancel, Escape and close
// box end the read as the clone dialog's Cancel does (the radio is told the
// session is over). A failure asks "Check Connection. Retry or Cancel?" with
// what failed and its likely cause.
class frmRadioRead : public QDialog {
    Q_OBJECT

public:
    // portName names the port for the user ("COM1"), devicePath is opened.
    frmRadioRead(const QString &portName, const QString &devicePath, int languageIndex,
                 QWidget *parent = nullptr);
    ~frmRadioRead() override;

    // Opens the port and runs the read to its end. The result when the read
    // completed; nothing when the port could not be opened (after saying
    // why), or the read was cancelled.
    std::optional<RadioReadResult> Run();

public slots:
    void reject() override;

private:
    void OnProgress(int value, int maximum);
    void OnCompleted();
    void OnFailed(CloneSession::Failure reason, const QString &message);

    int languageIndex_;
    MemoryImage image_;
    CloneSession *session_ = nullptr;
    bool running_ = false;
    bool completed_ = false;

    QLabel *lblReading = nullptr;
    QProgressBar *prgRead = nullptr;
    QPushButton *CmdCancel = nullptr;
};

// frmRadioRead(portName, devicePath, languageIndex, parent).Run().
std::optional<RadioReadResult> ReadRadioForComparison(QWidget *parent, const QString &portName,
                                                      const QString &devicePath, int languageIndex);
