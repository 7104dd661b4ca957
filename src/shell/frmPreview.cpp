#include "shell/frmPreview.h"

#include "texts/StringTable.h"

#include <QPalette>
#include <QRegularExpression>

frmPreview::frmPreview(int languageIndex, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPreview"));
    // The menu caption without its access-key marker.
    QString caption = LoadText(languageIndex, 1007);
    caption.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&")));
    setWindowTitle(caption);
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, Qt::white);
    setPalette(page);
    resize(600, 450);
}
