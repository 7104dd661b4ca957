#pragma once

#include "imagecompare/ImageCompare.h"

#include <QDialog>

class DifferencePanel;
class QPushButton;

// A comparison in a modal dialog of its own, for a window without room for
// the list (a write's look at what it would change, WriteChangesComparison):
// the panel (summary, list, Save...) and Close. Its title is "Compare" until
// the caller sets another.
class frmDifferences : public QDialog {
    Q_OBJECT

public:
    frmDifferences(const Comparison &comparison, int languageIndex, QWidget *parent = nullptr);

    DifferencePanel *panel() const { return panel_; }

private:
    DifferencePanel *panel_ = nullptr;
    QPushButton *CmdClose = nullptr;
};
