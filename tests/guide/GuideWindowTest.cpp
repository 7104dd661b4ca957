// Help > User Guide behind F1: the guide of the current language in a window
// of the workspace, with working links, and a clear message when it is
// missing.
#include "../shell/MainWindowFixture.h"

#include "editors/ChannelGrid.h"
#include "shell/frmGuide.h"

#include <QAbstractTextDocumentLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>

namespace {

// Points the program at a guide folder for the life of the object.
class GuideFolder {
public:
    // The member initialiser runs before the body, so saved_ takes the old value before qputenv
    // overwrites it.
    explicit GuideFolder(const QString &folder) : saved_(qgetenv("ZQP3_GUIDE_DIR"))
    {
        qputenv("ZQP3_GUIDE_DIR", folder.toUtf8());
    }
    // Objects may be nested: they end in reverse order, so each one puts back the folder that was
    // set when it was made. The missing-guide test relies on this for its inner object.
    ~GuideFolder() { qputenv("ZQP3_GUIDE_DIR", saved_); }

private:
    QByteArray saved_;
};

// Drives the guide through the real main window: keys and mouse clicks go in, and the checks read
// the browser's source, document and scroll position. Each test calls Start() itself, so it can
// prepare the guide folder first.
class GuideWindow : public MainWindowFixture {
protected:
    void PressF1()
    {
        // The key goes where the user's would, to the focused widget, so F1 also has to work from
        // inside an editor. With no focus at all the main window takes it.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window_.get();
        QTest::keyClick(target, Qt::Key_F1);
        QApplication::processEvents();
    }

    // Not a void function, so it can't use ASSERT_NE: a missing window is recorded here and the
    // null pointer still returned. Callers need an ASSERT_NE of their own before they dereference
    // it.
    frmGuide *Guide()
    {
        frmGuide *guide = window_->guideForm();
        EXPECT_NE(guide, nullptr);
        return guide;
    }

    QString ShownFile(frmGuide &guide)
    {
        // Gives the path below the pages folder, such as en/index.html. toLocalFile leaves out the
        // fragment, so a page reached through page.html#section compares equal to the bare page.
        return QDir(QStringLiteral(ZQP3_GUIDE_PAGES))
            .relativeFilePath(guide.browser()->source().toLocalFile());
    }

    // F1 has shown the start page of the language, whose title and first
    // heading are title.
    void ExpectStartPage(frmGuide &guide, const char *language, const QString &title)
    {
        EXPECT_EQ(ShownFile(guide), QString::fromLatin1(language) + QStringLiteral("/index.html"));
        EXPECT_EQ(guide.browser()->documentTitle(), title);
        EXPECT_EQ(Heading(*guide.browser()), title);
    }

    // The page shown is page, scrolled down to its section anchor.
    void ExpectSection(frmGuide &guide, const QString &page, const QString &anchor)
    {
        QTextBrowser &browser = *guide.browser();
        EXPECT_EQ(ShownFile(guide), page);
        EXPECT_EQ(browser.source().fragment(), anchor);
        // An anchor that isn't on the page gives nullopt, and the ASSERT then stops this helper
        // before *top is read.
        const std::optional<qreal> top = AnchorTop(browser, anchor);
        ASSERT_TRUE(top.has_value());
        const int scrolled = browser.verticalScrollBar()->value();
        // The section must lie far enough down that the page had to scroll. Otherwise a link that
        // only opened the page at its top would pass as well.
        EXPECT_GT(scrolled, 0);
        // The scroll bar's value is the document coordinate at the top edge of the viewport, so
        // both numbers can be compared directly. The 1 allows for the scroll bar's whole numbers
        // against the layout's fractions. Scrolled to 500 in a viewport 300 high, a top from 499
        // up to just below 800 passes.
        EXPECT_GE(*top, scrolled - 1);
        EXPECT_LT(*top, scrolled + browser.viewport()->height());
    }

    // The first heading of the shown page.
    static QString Heading(QTextBrowser &browser)
    {
        // Blocks come in document order, so the first level 1 heading wins and lower levels are
        // passed over. A page without one gives an empty string, which fails the comparison with
        // the title.
        for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next()) {
            if (block.blockFormat().headingLevel() == 1)
                return block.text();
        }
        return {};
    }

    // Clicks the link to href on the shown page, as the user does.
    static void ClickLink(QTextBrowser &browser, const QString &href)
    {
        // A failed ASSERT or FAIL leaves only this helper, not the test that called it, so the
        // checks after a failed click still run and may fail too.
        for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                // The href is compared as written in the page, relative and with its fragment, not
                // as a resolved address. When several links share it, the first in the document is
                // clicked.
                if (fragment.charFormat().anchorHref() != href)
                    continue;
                QTextCursor cursor(browser.document());
                // Aims at the middle of the link's text, away from its edges: a fragment at
                // position 40 with 10 characters gives position 45.
                cursor.setPosition(fragment.position() + fragment.length() / 2);
                // Scrolled into view, as the user would.
                browser.setTextCursor(cursor);
                browser.ensureCursorVisible();
                // cursorRect is in viewport coordinates, which change with scrolling, so it is
                // asked for only after the link has been scrolled into view.
                const QPoint where = browser.cursorRect(cursor).center();
                ASSERT_TRUE(browser.viewport()->rect().contains(where)) << href.toStdString();
                QTest::mouseMove(browser.viewport(), where);
                QTest::mouseClick(browser.viewport(), Qt::LeftButton, {}, where);
                QApplication::processEvents();
                // The click may have loaded another page into the same browser, so the block and
                // fragment iterators must not be used after it.
                return;
            }
        }
        FAIL() << "no link to " << href.toStdString();
    }

    // The top of the block that carries the anchor, in document coordinates.
    static std::optional<qreal> AnchorTop(QTextBrowser &browser, const QString &anchor)
    {
        for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                // An anchor is a property of the character format, so it is found on the text
                // fragment that carries it. The position returned is that of the whole block.
                if (it.fragment().charFormat().anchorNames().contains(anchor))
                    return browser.document()->documentLayout()->blockBoundingRect(block).top();
            }
        }
        return std::nullopt;
    }

    // As a member it is made before the test body runs, so the folder is set by the time Start()
    // is called.
    GuideFolder pages_{QStringLiteral(ZQP3_GUIDE_PAGES)};
};

} // namespace

// Follows one guide window through a whole visit: start page, section link, Back, plain link,
// Contents and F1 again. The steps build on each other, since Back needs the page history that the
// link click made.
TEST_F(GuideWindow, F1OpensTheEnglishGuideWhoseLinksLeadToTheirSections)
{
    Start();
    PressF1();
    frmGuide *guide = Guide();
    ASSERT_NE(guide, nullptr);
    QTextBrowser &browser = *guide->browser();
    ExpectStartPage(*guide, "en", QStringLiteral("ZQ-P3 User Guide"));
    // The window title is the guide's own name, a dash and the title of the shown page.
    EXPECT_EQ(guide->windowTitle(), QStringLiteral("User Guide - ZQ-P3 User Guide"));
    ASSERT_TRUE(window_->mdiArea()->currentSubWindow());
    EXPECT_EQ(window_->mdiArea()->currentSubWindow()->widget(), guide);
    // The pictures are found beside the pages.
    EXPECT_FALSE(
        browser.document()
            ->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("../images/main-window-en.png")))
            .isNull());

    // A section further down another page.
    ClickLink(browser, QStringLiteral("troubleshooting.html#radio-silent"));
    ExpectSection(*guide, QStringLiteral("en/troubleshooting.html"), QStringLiteral("radio-silent"));

    // Back returns to the contents; Contents from anywhere too.
    auto *back = guide->findChild<QPushButton *>(QStringLiteral("CmdBack"));
    ASSERT_TRUE(back && back->isEnabled());
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(ShownFile(*guide), QStringLiteral("en/index.html"));
    ClickLink(browser, QStringLiteral("writing.html"));
    EXPECT_EQ(ShownFile(*guide), QStringLiteral("en/writing.html"));
    QTest::mouseClick(guide->findChild<QPushButton *>(QStringLiteral("CmdContents")), Qt::LeftButton);
    EXPECT_EQ(ShownFile(*guide), QStringLiteral("en/index.html"));

    // F1 again brings the one window back rather than opening another.
    window_->channelForm()->grid()->setFocus();
    // The focus now lies in the channel grid, so this F1 comes from another window than the guide.
    PressF1();
    EXPECT_EQ(window_->guideForm(), guide);
    // The search covers all descendants of the workspace, so a second guide would be counted even
    // if it were hidden behind the first.
    EXPECT_EQ(window_->mdiArea()->findChildren<frmGuide *>().size(), 1);
}

// Covers both orders: a language chosen before the guide opens, and one chosen while it is open.
TEST_F(GuideWindow, AfterTheLanguageChangesF1OpensTheChineseGuide)
{
    Start();
    Click("miLanguage", "miChinese");
    PressF1();
    frmGuide *guide = Guide();
    ASSERT_NE(guide, nullptr);
    QTextBrowser &browser = *guide->browser();
    ExpectStartPage(*guide, "zh", QStringLiteral("ZQ-P3 用户指南"));
    EXPECT_EQ(guide->findChild<QPushButton *>(QStringLiteral("CmdBack"))->text(), QStringLiteral("后退(&B)"));
    ClickLink(browser, QStringLiteral("troubleshooting.html#radio-silent"));
    ExpectSection(*guide, QStringLiteral("zh/troubleshooting.html"), QStringLiteral("radio-silent"));

    // Back to English with the guide open: the same page in English.
    Click("miLanguage", "miEnglish");
    // Only the language folder of the path changes, from zh/troubleshooting.html to
    // en/troubleshooting.html; the reader isn't sent back to the start page.
    EXPECT_EQ(ShownFile(*guide), QStringLiteral("en/troubleshooting.html"));
    EXPECT_EQ(guide->findChild<QPushButton *>(QStringLiteral("CmdBack"))->text(), QStringLiteral("&Back"));
}

TEST_F(GuideWindow, AMissingGuideIsSaidInTheCurrentLanguage)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    // Replaces the folder set by pages_ until the test ends. It must come before Start() and F1,
    // and being declared after empty, it goes before the directory is deleted.
    GuideFolder nowhere(empty.path());
    Start();
    PressF1();
    frmGuide *guide = Guide();
    ASSERT_NE(guide, nullptr);
    const QString english = guide->browser()->toPlainText();
    EXPECT_TRUE(english.startsWith(QStringLiteral("The user guide was not found."))) << english.toStdString();
    // The message names the folder that was searched.
    EXPECT_TRUE(english.contains(empty.path()));
    EXPECT_FALSE(guide->findChild<QPushButton *>(QStringLiteral("CmdContents"))->isEnabled());
    Click("miLanguage", "miChinese");
    EXPECT_TRUE(guide->browser()->toPlainText().startsWith(QStringLiteral("找不到用户指南。")));
    // No page is loaded, so the title is the guide's name alone, without the dash and page title.
    EXPECT_EQ(guide->windowTitle(), QStringLiteral("用户指南"));
}

TEST_F(GuideWindow, TheHelpMenuNamesItWithItsKey)
{
    Start();
    EXPECT_EQ(Bar().Caption(QStringLiteral("miHelp"), QStringLiteral("miUserGuide")),
              QStringLiteral("&User Guide"));
    EXPECT_EQ(Bar().Tool(QStringLiteral("miHelp"), QStringLiteral("miUserGuide"))->shortcut(),
              QKeySequence(Qt::Key_F1));
    Click("miLanguage", "miChinese");
    EXPECT_EQ(Bar().Caption(QStringLiteral("miHelp"), QStringLiteral("miUserGuide")),
              QStringLiteral("用户指南(&U)"));
    // Opens the guide through the menu entry instead of the key, with the language already
    // changed, so the first page shown is the Chinese one.
    Click("miHelp", "miUserGuide");
    ASSERT_NE(window_->guideForm(), nullptr);
    EXPECT_EQ(ShownFile(*window_->guideForm()), QStringLiteral("zh/index.html"));
}
