/*
 * Sets up a blank white dialog titled with the print preview menu text.
 */
#include "shell/frmPreview.h"

#include "texts/StringTable.h"
#include "texts/StringIds.h"

#include <QPalette>
#include <QRegularExpression>

frmPreview::frmPreview(int languageIndex, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPreview"));
    // The menu caption without its access-key marker.
    QString caption = LoadText(languageIndex, TextId::PrintPreview);
    // Takes out a bracketed key whole, so "Preview(&V)" becomes "Preview"; otherwise only the
    // ampersand goes.
    caption.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&")));
    setWindowTitle(caption);
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, Qt::white);
    setPalette(page);
    resize(600, 450);
}
