/*
 * Locates the HTML guide on disk and builds the paths of its pages. GuideSearchFolders lists the
 * candidates in order, FindGuideFolder takes the first one that holds both start pages, and
 * GuideMissingText can show the same list when none does.
 */
#include "guide/GuideLocation.h"

#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <QDir>
#include <QFileInfo>

namespace {
constexpr char kStartPage[] = "index.html";
} // namespace

QStringList GuideSearchFolders(const QString &programFolder)
{
    const QString chosen = qEnvironmentVariable("ZQP3_GUIDE_DIR");
    // An empty variable counts as unset. A set one ends the list here, so the installed guide is
    // not a fallback when that folder lacks one.
    if (!chosen.isEmpty())
        return {QDir::cleanPath(chosen)};
    QStringList folders = {
        QDir::cleanPath(programFolder + QStringLiteral("/../") + QStringLiteral(ZQP3_GUIDE_INSTALL_DIR))};
#ifdef ZQP3_GUIDE_SOURCE_DIR
    folders << QDir::cleanPath(QStringLiteral(ZQP3_GUIDE_SOURCE_DIR));
#endif
    return folders;
}

std::optional<QString> FindGuideFolder(const QStringList &folders)
{
    for (const QString &folder : folders) {
        if (QFileInfo(GuideStartPage(folder, 0)).isFile() && QFileInfo(GuideStartPage(folder, 1)).isFile())
            return folder;
    }
    return std::nullopt;
}

QString GuideLanguageFolder(int languageIndex)
{
    return languageIndex == 1 ? QStringLiteral("zh") : QStringLiteral("en");
}

QString GuideStartPage(const QString &folder, int languageIndex)
{
    return QDir(folder).filePath(GuideLanguageFolder(languageIndex) + QLatin1Char('/')
                                 + QLatin1String(kStartPage));
}

QString GuidePageInLanguage(const QString &page, int languageIndex)
{
    const QFileInfo info(page);
    // Strips the file name, then the language folder: /g/en/a.html gives /g/en, then /g, and index
    // 1 yields /g/zh/a.html.
    const QDir guide = QFileInfo(info.absolutePath()).dir();
    return guide.filePath(GuideLanguageFolder(languageIndex) + QLatin1Char('/') + info.fileName());
}

QString GuideMissingText(int languageIndex, const QStringList &folders)
{
    QStringList shown;
    for (const QString &folder : folders)
        shown << QDir::toNativeSeparators(folder);
    return LoadText(languageIndex, TextId::GuideMissing).arg(shown.join(QLatin1Char('\n')));
}
