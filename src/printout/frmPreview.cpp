#include "printout/frmPreview.h"

#include "model/ProgramState.h"
#include "printout/PrintChannelList.h"
#include "printout/PrintoutPainter.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGraphicsView>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QFileInfo>
#include <QRegularExpression>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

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
    ReachToolbarByKeyboard();
    connect(this, &QPrintPreviewDialog::paintRequested, this,
            [this, languageIndex = state.LanguageIndex](QPrinter *printer) {
                QString error;
                if (PaintPrintout(printout_, *printer, &error) == 0)
                    ShowPrintFailure(languageIndex, *printer, error, this);
            });
}

QPrintPreviewWidget *frmPreview::previewWidget() const { return findChild<QPrintPreviewWidget *>(); }

void frmPreview::ReachToolbarByKeyboard()
{
    auto *toolbar = findChild<QToolBar *>();
    if (!toolbar)
        return;
    // Tab visits the tools in the order they stand; each button is named by
    // its tool's text.
    QWidget *previous = nullptr;
    for (QAction *action : toolbar->actions()) {
        QWidget *tool = toolbar->widgetForAction(action);
        if (!tool || action->isSeparator())
            continue;
        if (auto *button = qobject_cast<QToolButton *>(tool)) {
            button->setFocusPolicy(Qt::TabFocus);
            button->setAccessibleName(action->text().remove(QLatin1Char('&')));
        } else if (!(tool->focusPolicy() & Qt::TabFocus)) {
            // A field or list in a holder of its own (the page number).
            const QList<QWidget *> inner = tool->findChildren<QWidget *>();
            const auto focusable = std::find_if(inner.begin(), inner.end(), [](QWidget *widget) {
                return (widget->focusPolicy() & Qt::TabFocus)
                    && !qobject_cast<QComboBox *>(widget->parentWidget());
            });
            if (focusable == inner.end())
                continue;
            tool = *focusable;
        }
        if (previous)
            setTabOrder(previous, tool);
        previous = tool;
        // Print has the main window's key here too; the action's text is Qt's
        // own, in the language Qt's texts are in.
        if (action->text() == QCoreApplication::translate("QPrintPreviewDialog", "Print")) {
            action->setObjectName(QStringLiteral("actPrint"));
            action->setShortcut(QKeySequence::Print);
            action->setShortcutContext(Qt::WindowShortcut);
        }
    }
}
