/*
 * Installs Qt's Chinese translator for language index 1 and removes it for any other; installed_
 * makes a repeated call do nothing, and a failed load is tried again at the next Apply(1).
 */
#include "shell/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>

QtTranslation::~QtTranslation() { Remove(); }

void QtTranslation::Apply(int languageIndex)
{
    if (languageIndex != 1) {
        Remove();
        return;
    }
    if (installed_)
        return;
    if (chinese_.isEmpty()
        && !chinese_.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    installed_ = QCoreApplication::installTranslator(&chinese_);
}

void QtTranslation::Remove()
{
    if (!installed_)
        return;
    QCoreApplication::removeTranslator(&chinese_);
    installed_ = false;
}
