#pragma once

#include "fleet/FleetCheck.h"
#include "fleet/FleetWrite.h"
#include "linkdiagnosis/SerialDeviceList.h"

#include <QDialog>

#include <memory>

class GridTexts;
class ProgramState;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

// Write to Several Radios: the document written to every checked serial
// device at once, one cable per radio, over a FleetWrite. The image and the
// channel grid's texts are taken as the window opens. A row per radio shows
// its progress, its state and what came of it (the whole story in the row's
// tooltip) and the id of the radio last written on its cable; Retry Failed
// writes again only the radios that failed or were stopped; Write Again, Enter
// on a row and the keys 1 to 9 write one row's radio again while the others
// run or wait (the next radio on that cable); Stop ends every session at its
// next frame. A line counts the radios written and failed since the window
// opened. Check reads the checked radios and compares each with what a write
// of the document would have put there (a FleetCheck; nothing is written):
// its rows say same, differs or failed, and Show Differences or a double
// click on a row shows that radio's differences. A row shows what was done
// last on its cable, a write or a check. Shown modally by the main window's
// Clone menu.
class frmFleet : public QDialog {
    Q_OBJECT
public:
    // devices: the serial devices the system knows, listed unchecked; grid
    // supplies the texts the band check tests (none: decoded from the image).
    frmFleet(ProgramState &state, const GridTexts *grid, const QList<SerialDeviceInfo> &devices,
             QWidget *parent = nullptr);
    ~frmFleet() override;

    // Captions in the window's language.
    void RefreshFleetFace();
    // What Add does with a typed path: the device joins the list, checked
    // (one already listed is checked). A name without a folder lies under /dev.
    void AddDevice(const QString &name);

    // A write or a check runs.
    bool isRunning() const { return fleet_->isRunning() || check_->isRunning(); }
    FleetWrite &fleet() { return *fleet_; }
    FleetCheck &check() { return *check_; }

signals:
    // Every radio of a Start, Retry Failed, Write Again or Check has ended.
    void RunFinished();

public slots:
    // Close, Escape, Ctrl+W and the close box: a run is stopped first, and the
    // window closes once every radio has ended.
    void reject() override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void CmdStart_Click();
    void CmdRetry_Click();
    // Writes the radio of the row again, alone, when it is not running.
    void WriteRowAgain(int row);
    void CmdCheck_Click();
    // The differences the check of the row's radio found, in a dialog.
    void ShowRowDifferences(int row);
    void makeRows(const QStringList &devices);
    void showRadio(int index);
    void showCheck(int index);
    void showRadioId(int row, const QString &id, const QByteArray &bytes);
    void showTally();
    void onFinished();
    void updateButtons();
    void updateWriteAgain();
    QStringList checkedDevices() const;
    int twipsToPixels(int twips) const;

    ProgramState &state_;
    QList<SerialDeviceInfo> listedDevices_; // the first rows of lstDevices
    std::unique_ptr<FleetWrite> fleet_;
    std::unique_ptr<FleetCheck> check_;
    // What each row of grdRadios shows: its radio's last write or last check.
    enum class RowShows { Write, Check };
    QList<RowShows> rowShows_;
    QString handshakeWarning_;
    bool closeWhenEnded_ = false;

    QLabel *lblHelp = nullptr;
    QLabel *lblWriteAgainHelp = nullptr;
    QLabel *lblDevices = nullptr;
    QListWidget *lstDevices = nullptr;
    QLabel *lblDevicePath = nullptr;
    QLineEdit *txtDevice = nullptr;
    QPushButton *CmdAdd = nullptr;
    QLabel *lblDataFile = nullptr;
    QCheckBox *ChkVerify = nullptr;
    QLabel *lblWarning = nullptr;
    QLabel *imgWarning = nullptr; // the warning icon beside lblWarning
    QTableWidget *grdRadios = nullptr;
    QLabel *lblTally = nullptr;
    QPushButton *CmdStart = nullptr;
    QPushButton *CmdRetry = nullptr;
    QPushButton *CmdWriteAgain = nullptr;
    QPushButton *CmdCheck = nullptr;
    QPushButton *CmdDifferences = nullptr;
    QPushButton *CmdStop = nullptr;
    QPushButton *CmdClose = nullptr;
};
