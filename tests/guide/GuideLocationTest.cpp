/*
 * Checks where the guide is looked for, which folder is accepted, how page paths follow the
 * language and what the message for a missing guide says. The search tests hold a
 * GuideDirVariable, because the environment variable replaces the usual folder list. The find test
 * writes real pages into a temporary folder, while the page and message tests only work on
 * strings.
 */
#include "guide/GuideLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Makes the parent folders first, since opening a file for writing does not create them. A failed
// ASSERT_TRUE leaves only this helper; the calling test is marked as failed but goes on.
void WritePage(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><head><title>t</title></head></html>");
}

// Sets or clears ZQP3_GUIDE_DIR for the life of the object.
class GuideDirVariable {
public:
    // A null value clears the variable. Both members read the old state before the body changes
    // it, and wasSet_ is kept apart from saved_ so that a variable set to an empty value is
    // restored as set.
    explicit GuideDirVariable(const QByteArray &value)
        : saved_(qgetenv("ZQP3_GUIDE_DIR")), wasSet_(qEnvironmentVariableIsSet("ZQP3_GUIDE_DIR"))
    {
        if (value.isNull())
            qunsetenv("ZQP3_GUIDE_DIR");
        else
            qputenv("ZQP3_GUIDE_DIR", value);
    }
    ~GuideDirVariable()
    {
        if (wasSet_)
            qputenv("ZQP3_GUIDE_DIR", saved_);
        else
            qunsetenv("ZQP3_GUIDE_DIR");
    }

private:
    QByteArray saved_;
    bool wasSet_;
};

} // namespace

TEST(GuideLocation, SearchesTheInstalledPlaceBesideTheProgramThenTheSourceTree)
{
    // The braces matter: with parentheses this line would declare a function and leave the
    // variable as it was.
    GuideDirVariable unset{QByteArray()};
    const QStringList folders = GuideSearchFolders(QStringLiteral("/opt/radio/bin"));
    ASSERT_EQ(folders.size(), 2);
    EXPECT_EQ(folders[0], QStringLiteral("/opt/radio/share/zqp3/guide"));
    // Only the end is compared, because the start of the source tree's path depends on where it
    // was checked out.
    EXPECT_TRUE(folders[1].endsWith(QStringLiteral("/docs/guide"))) << folders[1].toStdString();
}

TEST(GuideLocation, TheVariableNamesTheOnlyFolder)
{
    // The trailing slash is given on purpose: the folder expected below has none.
    GuideDirVariable set{"/tmp/elsewhere/guide/"};
    EXPECT_EQ(GuideSearchFolders(QStringLiteral("/usr/bin")),
              QStringList{QStringLiteral("/tmp/elsewhere/guide")});
}

TEST(GuideLocation, FindsTheFirstFolderWithBothLanguages)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // This folder is never created, so it stands for a place that does not exist.
    const QString none = root.filePath(QStringLiteral("none"));
    const QString englishOnly = root.filePath(QStringLiteral("english-only"));
    const QString both = root.filePath(QStringLiteral("both"));
    const QString second = root.filePath(QStringLiteral("second"));
    WritePage(englishOnly + QStringLiteral("/en/index.html"));
    for (const QString &folder : {both, second}) {
        WritePage(folder + QStringLiteral("/en/index.html"));
        WritePage(folder + QStringLiteral("/zh/index.html"));
    }
    struct Case {
        QStringList folders;
        std::optional<QString> found;
    };
    // The last two cases show that order decides: both and second are equally complete, and
    // whichever comes first is found.
    const Case cases[] = {
        {{}, std::nullopt},
        {{none}, std::nullopt},
        {{englishOnly}, std::nullopt},
        {{none, englishOnly, both, second}, both},
        {{second, both}, second},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.folders.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(FindGuideFolder(c.folders), c.found);
    }
}

TEST(GuideLocation, PagesOfEachLanguage)
{
    EXPECT_EQ(GuideStartPage(QStringLiteral("/usr/share/zqp3/guide"), 0),
              QStringLiteral("/usr/share/zqp3/guide/en/index.html"));
    EXPECT_EQ(GuideStartPage(QStringLiteral("/usr/share/zqp3/guide"), 1),
              QStringLiteral("/usr/share/zqp3/guide/zh/index.html"));
    // A hand-edited language setting shows English, as the captions do.
    EXPECT_EQ(GuideLanguageFolder(7), QStringLiteral("en"));
    // Only the language folder changes; the page name is kept, so a reader stays on the same page.
    EXPECT_EQ(GuidePageInLanguage(QStringLiteral("/g/en/writing.html"), 1),
              QStringLiteral("/g/zh/writing.html"));
    EXPECT_EQ(GuidePageInLanguage(QStringLiteral("/g/zh/writing.html"), 0),
              QStringLiteral("/g/en/writing.html"));
}

TEST(GuideLocation, TheMissingGuideMessageNamesTheFoldersInEitherLanguage)
{
    const QStringList folders = {QStringLiteral("/usr/share/zqp3/guide"), QStringLiteral("/src/docs/guide")};
    const QString english = GuideMissingText(0, folders);
    const QString chinese = GuideMissingText(1, folders);
    for (const QString &text : {english, chinese}) {
        SCOPED_TRACE(text.toStdString());
        // The folders must appear one per line in the order given, and no %1 may be left over from
        // the table text.
        EXPECT_TRUE(text.contains(QStringLiteral("/usr/share/zqp3/guide\n/src/docs/guide")));
        EXPECT_FALSE(text.contains(QStringLiteral("%1")));
    }
    EXPECT_TRUE(english.startsWith(QStringLiteral("The user guide was not found.")));
    EXPECT_TRUE(chinese.startsWith(QStringLiteral("找不到用户指南。")));
}
