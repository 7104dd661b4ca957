#pragma once

#include "link/CloneFrames.h"

#include <QDialog>

class QTableWidget;
class QPushButton;

// Asked once per write when programmed channels lie outside the radio's band:
// the channels, their frequency and what the write will do with them, with
// "Write the rest" (accept) and "Cancel" (reject, the default).
class OutOfBandQuestion : public QDialog {
    Q_OBJECT
public:
    OutOfBandQuestion(const QList<OutOfBandChannel> &channels, RadioBand band, int languageIndex,
                      QWidget *parent = nullptr);

    QTableWidget *channelTable() const { return tblChannels; }
    QPushButton *writeRestButton() const { return CmdWriteRest; }
    QPushButton *cancelButton() const { return CmdCancel; }

private:
    QTableWidget *tblChannels = nullptr;
    QPushButton *CmdWriteRest = nullptr;
    QPushButton *CmdCancel = nullptr;
};
