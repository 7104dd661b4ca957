#pragma once

#include "link/SerialPortNames.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The Port Devices dialog: for COM1 ... COM4 the device each stands for, an
// editable list of the serial devices that exist (description, maker, serial
// number, and the stable /dev/serial/by-id names) to pick from or to type a
// path into, and whether this user can open the device now. A port whose
// environment variable is set shows that device, read-only, and says that
// the variable wins. The diagnosis of the device of the port last worked on
// reads in full in the read-only field txtDiagnosis (and as the state's
// tooltip). OK stores the choices under Ports/COMn in the settings
// store; the main window then probes the ports again.
class frmPorts : public QDialog {
    Q_OBJECT

public:
    explicit frmPorts(int languageIndex, QWidget *parent = nullptr);

    // Captions in the dialog's language.
    void RefreshPortsFace();

    QComboBox *CboDevice(int portNumber) const { return rows_[portNumber - 1].device; }
    QLabel *lblState(int portNumber) const { return rows_[portNumber - 1].state; }
    QLabel *lblNote(int portNumber) const { return rows_[portNumber - 1].note; }
    QPlainTextEdit *Diagnosis() const { return txtDiagnosis; }

    void accept() override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Row {
        QLabel *port = nullptr;
        QComboBox *device = nullptr;
        QLabel *state = nullptr;
        QLabel *note = nullptr;
        bool fromEnvironment = false;
    };
    void showState(Row &row);
    void showDiagnosis(int portNumber);
    int twipsToPixels(int twips) const;

    int languageIndex_;
    std::array<Row, SerialPortCount> rows_;
    QLabel *lblHelp = nullptr;
    QLabel *lblPortHeader = nullptr;
    QLabel *lblDeviceHeader = nullptr;
    QLabel *lblStateHeader = nullptr;
    QLabel *lblDiagnosis = nullptr;
    QPlainTextEdit *txtDiagnosis = nullptr;
    int diagnosedPort_ = 1; // the port whose device the field diagnoses
    QPushButton *CmdOk = nullptr;
    QPushButton *CmdCancel = nullptr;
};
