#pragma once

#include "channellist/ChannelListPrintout.h"

#include <QPrintPreviewDialog>

class ProgramState;
class QPrintPreviewWidget;

// The print preview window: the pages Print would print, taken from the
// image as it is when the window opens, with the preview's own page, zoom
// and print tools, each reached by Tab; Ctrl+P prints. Closes with its close
// box or Esc.
class frmPreview : public QPrintPreviewDialog {
    Q_OBJECT

public:
    frmPreview(const ProgramState &state, QWidget *parent = nullptr);

    QPrintPreviewWidget *previewWidget() const;

private:
    void ReachToolbarByKeyboard();

    ChannelListPrintout printout_;
};
