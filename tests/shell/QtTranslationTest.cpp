/*
 * Starts the main window in Chinese, opens a message box from the New command and compares its
 * button texts, then does the same after switching to English. Each round goes through one lambda,
 * which arms a handler for the box, triggers the command and returns what the handler saw. The
 * last part looks at the application's translators directly, after the window has been closed. The
 * order matters, because each check builds on the language the step before it left.
 */
#include "MainWindowFixture.h"

#include "texts/StringTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>

namespace {

struct ButtonTexts {
    int boxes = 0;
    QString text, ok, cancel;
};

// Asks the application's installed translators for the text Qt uses on its Cancel button. With no
// matching translator it returns the source text "Cancel", which is how the test tells that
// nothing is left installed.
QString QtCancelText() { return QCoreApplication::translate("QPlatformTheme", "Cancel"); }

QString WithoutAccessKey(QString text) { return text.remove(QLatin1Char('&')); }

} // namespace

// Qt's own button texts follow the program's language: Chinese from a start
// in Chinese, English again after the English command, and nothing left on
// the application once the main window is gone.
TEST_F(MainWindowFixture, QtButtonTextsFollowTheLanguage)
{
    const QString qm =
        QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath(QStringLiteral("qtbase_zh_CN.qm"));
    if (!QFile::exists(qm))
        GTEST_SKIP() << "Qt's Chinese translation " << qm.toStdString()
                     << " is not installed (package qt6-translations-l10n)";

    WriteSetting(QStringLiteral("Language"), QStringLiteral("1"));
    Start();
    ASSERT_EQ(state_.LanguageIndex, 1);
    auto askNew = [&] {
        ButtonTexts seen;
        // The handler has to be armed before the click, since the box runs its own event loop and
        // holds up the click until it is answered.
        WhenModal([&seen](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            ASSERT_NE(box, nullptr) << modal->metaObject()->className();
            ++seen.boxes;
            seen.text = box->text();
            ASSERT_NE(box->button(QMessageBox::Ok), nullptr);
            ASSERT_NE(box->button(QMessageBox::Cancel), nullptr);
            seen.ok = box->button(QMessageBox::Ok)->text();
            seen.cancel = box->button(QMessageBox::Cancel)->text();
            QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton);
        });
        Click("miFile", "miNew");
        return seen;
    };

    const ButtonTexts chinese = askNew();
    ASSERT_EQ(chinese.boxes, 1);
    EXPECT_EQ(chinese.text, LoadText(1, 1322));
    EXPECT_FALSE(chinese.ok.isEmpty());
    EXPECT_FALSE(chinese.cancel.isEmpty());
    EXPECT_NE(WithoutAccessKey(chinese.ok), QStringLiteral("OK"));
    EXPECT_NE(WithoutAccessKey(chinese.cancel), QStringLiteral("Cancel"));
    EXPECT_EQ(chinese.cancel, QtCancelText());

    Click("miLanguage", "miEnglish");
    ASSERT_EQ(state_.LanguageIndex, 0);
    const ButtonTexts english = askNew();
    ASSERT_EQ(english.boxes, 1);
    EXPECT_EQ(english.text, LoadText(0, 1322));
    EXPECT_EQ(WithoutAccessKey(english.ok), QStringLiteral("OK"));
    EXPECT_EQ(WithoutAccessKey(english.cancel), QStringLiteral("Cancel"));

    // Back to Chinese first, so that a translator is installed when the window goes; from English
    // the final check would pass without proving anything.
    Click("miLanguage", "miChinese");
    EXPECT_NE(QtCancelText(), QStringLiteral("Cancel"));
    Exit();
    EXPECT_EQ(QtCancelText(), QStringLiteral("Cancel"));
}
