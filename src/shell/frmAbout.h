#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The About box: product name, version and release date in the current
// language, and one button that closes it.
class frmAbout : public QDialog {
    Q_OBJECT

public:
    frmAbout(int languageIndex, QWidget *parent = nullptr);

    // The six lines of LblAbout, joined with line breaks.
    static QString AboutText(int languageIndex);
    static QString Caption(int languageIndex);

    QLabel *LblAbout = nullptr;
    QPushButton *CmdClose = nullptr;
};
