#pragma once

#include "testmode/TuningSession.h"

#include <QDialog>

class ProgramState;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTreeWidget;
class QTreeWidgetItem;
class UpDownControl;

// The test mode window: the tuning items in a tree on the left, the selected
// item's controls on the right (test frequency, bandwidth, the value as a
// slider, a text box and an up-down control), and two buttons that run the
// tuning exchanges of a TuningSession: "&Run" and "&Close" while idle, "&OK"
// (save) and "&Cancel" once a value has been read. A splitter between the two
// halves can be dragged. Shown modally by the main window's Test Mode command;
// the port stays closed until Run.
class frmTestMode : public QDialog {
    Q_OBJECT
public:
    frmTestMode(ProgramState &state, const QString &devicePath, QWidget *parent = nullptr);
    ~frmTestMode() override;

    TuningSession &session() { return session_; }
    bool SplitterDragging() const { return splitterDragging_; }

    // Captions of every control in the current language.
    void RefreshTestFace();

    void done(int result) override; // closes the port; sends nothing
    // The close box and Alt+F4: while a value is live, first what Cancel does
    // (leave and end frames), then the window closes.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void placePanes(int treeWidth);
    void TreeTest_NodeClick(QTreeWidgetItem *node);
    void CmdDev_Click(int index);
    void SldDev_Scroll(int value);
    void SldDev_Change(int value);
    void ValidateTxtDev();
    bool TxtDev_KeyPress(QKeyEvent *event);
    void ShowIdle();
    void ShowAdjusting();
    void OnValueRead(int value);
    void OnFailed(TuningSession::Failure reason, const QString &message);
    QString FailureText(TuningSession::Failure reason, const QString &message) const;
    bool splitterMouse(QEvent *event);
    int twips(int twips) const; // to pixels

    ProgramState &state_;
    TuningSession session_;
    bool splitterDragging_ = false;
    bool adjusting_ = false;
    // What the last exchange the window started was for, for its failure message.
    enum class Action { Run, Adjust, Save, Cancel };
    Action action_ = Action::Run;
    int answeredFrames_ = 0;     // frames the radio answered since Run
    bool valueLive_ = false;     // a value was read: the radio is in its test state
    bool closeWhenIdle_ = false; // the close box was used while a value was live

    QWidget *PicTree = nullptr;
    QTreeWidget *TreeTest = nullptr;
    QLabel *ImgSplit = nullptr;
    QWidget *PicSplit = nullptr;
    QWidget *PicTest = nullptr;
    QGroupBox *FraDev = nullptr;
    QGroupBox *fraDev1 = nullptr;
    QGroupBox *fraDev2 = nullptr;
    QGroupBox *fraDev3 = nullptr;
    QRadioButton *Optdev1[2] = {};
    QRadioButton *Optdev2[2] = {};
    QLabel *LblDev[3] = {};
    QSlider *SldDev = nullptr;
    QLineEdit *TxtDev = nullptr;
    UpDownControl *UdDev = nullptr;
    QPushButton *CmdDev[2] = {};
};
