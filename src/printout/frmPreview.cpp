#include "printout/frmPreview.h"

#include "model/ProgramState.h"
#include "printout/PrintoutPainter.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QFileInfo>
#include <QRegularExpression>

frmPreview::frmPreview(const ProgramState &state, QWidget *parent)
    : QPrintPreviewDialog(parent), printout_(BuildChannelListPrintout(state))
{
    setObjectName(QStringLiteral("frmPreview"));
    // The menu caption without its access-key marker.
    QString caption = LoadText(state.LanguageIndex, TextId::PrintPreview);
    caption.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&")));
    setWindowTitle(caption);
    printer()->setDocName(QFileInfo(state.CurrentFileName).fileName());
    connect(this, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter *printer) { PaintPrintout(printout_, *printer); });
}

QPrintPreviewWidget *frmPreview::previewWidget() const { return findChild<QPrintPreviewWidget *>(); }
