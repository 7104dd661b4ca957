#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The user guide is a folder of HTML pages: en/ and zh/, each with its
// index.html, and the pictures and style sheet beside them. The program looks
// for it, in this order,
// - in the folder ZQP3_GUIDE_DIR names, when that variable is set (then only
//   there);
// - in <prefix>/share/zqp3/guide, the prefix being the folder above the
//   program's (/usr/bin/zqp3 finds /usr/share/zqp3/guide);
// - in the source tree the program was built from (docs/guide), unless it
//   was built with ZQP3_GUIDE_FROM_SOURCE off (as the package is).

// The folders searched, in order, for a program in programFolder (the
// folder of the running program, QCoreApplication::applicationDirPath()).
QStringList GuideSearchFolders(const QString &programFolder);

// The first of the folders that holds the guide in both languages.
std::optional<QString> FindGuideFolder(const QStringList &folders);

// The language's folder name inside the guide: "en" (0) or "zh" (1).
QString GuideLanguageFolder(int languageIndex);

// The start page of the guide in folder for the language.
QString GuideStartPage(const QString &folder, int languageIndex);

// The same page of the guide in the other language: the file of the same
// name in the language's folder (pages have the same names in both).
QString GuidePageInLanguage(const QString &page, int languageIndex);

// What the user reads when no folder holds the guide, naming the folders.
QString GuideMissingText(int languageIndex, const QStringList &folders);
