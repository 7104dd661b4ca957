#include "printout/PrintChannelList.h"

#include "channellist/ChannelListPrintout.h"
#include "model/ProgramState.h"
#include "printout/PrintoutPainter.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

void ShowPrintFailure(int languageIndex, const QPrinter &printer, const QString &error, QWidget *parent)
{
    const QString message = printer.outputFileName().isEmpty()
        ? LoadText(languageIndex, TextId::PrintFailed).arg(printer.printerName())
        : LoadText(languageIndex, TextId::PdfWriteFailed).arg(printer.outputFileName(), error);
    QMessageBox::warning(parent, QStringLiteral("ZQ-P3"), message);
}

void PrintChannelList(const ProgramState &state, QWidget *parent)
{
    const ChannelListPrintout printout = BuildChannelListPrintout(state);
    QPrinter printer(QPrinter::HighResolution);
    const QFileInfo data(state.CurrentFileName);
    printer.setDocName(data.fileName());
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("dlgPrint"));
    // A PDF goes beside the data file, under its name; the dialog would
    // offer the document's name in the home folder. Its file field is set
    // here rather than the printer's output file, which would also make a
    // PDF the dialog's first choice over the printers.
    if (data.isAbsolute()) {
        if (auto *file = dialog.findChild<QLineEdit *>(QStringLiteral("filename")))
            file->setText(data.absolutePath() + QLatin1Char('/') + data.completeBaseName()
                          + QStringLiteral(".pdf"));
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString error;
    if (PaintPrintout(printout, printer, &error) > 0)
        return;
    ShowPrintFailure(state.LanguageIndex, printer, error, parent);
}
