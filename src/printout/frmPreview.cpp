#include "printout/frmPreview.h"

#include "model/ProgramState.h"
#include "printout/PrintChannelList.h"
#include "printout/PrintoutPainter.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <QComboBox>
#include <QGraphicsView>
#include <QLineEdit>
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
    // The page number field and the pages have no caption a screen reader
    // could read; the pages take the focus when the window opens.
    for (QLineEdit *field : findChildren<QLineEdit *>()) {
        if (!qobject_cast<QComboBox *>(field->parentWidget())) // not the zoom list's
            field->setAccessibleName(LoadText(state.LanguageIndex, TextId::PreviewPageName));
    }
    if (auto *pages = findChild<QGraphicsView *>()) {
        pages->setAccessibleName(LoadText(state.LanguageIndex, TextId::PreviewPagesName));
        if (QPrintPreviewWidget *preview = previewWidget())
            preview->setFocusProxy(pages);
    }
    connect(this, &QPrintPreviewDialog::paintRequested, this,
            [this, languageIndex = state.LanguageIndex](QPrinter *printer) {
                QString error;
                if (PaintPrintout(printout_, *printer, &error) == 0)
                    ShowPrintFailure(languageIndex, *printer, error, this);
            });
}

QPrintPreviewWidget *frmPreview::previewWidget() const { return findChild<QPrintPreviewWidget *>(); }
