#include "printout/PrintChannelList.h"

#include "channellist/ChannelListPrintout.h"
#include "model/ProgramState.h"
#include "printout/PrintoutPainter.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

void PrintChannelList(const ProgramState &state, QWidget *parent)
{
    const ChannelListPrintout printout = BuildChannelListPrintout(state);
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(printout.fileLine);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("dlgPrint"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (PaintPrintout(printout, printer) > 0)
        return;
    const QString target =
        printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    QMessageBox::warning(parent, QStringLiteral("ZQ-P3"), state.LoadText(TextId::PrintFailed).arg(target));
}
