#pragma once

#include <QDialog>

// The print preview window. Printing is not part of the program: the window
// shows an empty page area and closes with its close box or Esc.
class frmPreview : public QDialog {
    Q_OBJECT

public:
    frmPreview(int languageIndex, QWidget *parent = nullptr);
};
