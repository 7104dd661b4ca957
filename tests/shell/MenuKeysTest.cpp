// Every command of the menus can be reached from the keyboard: each menu
// bar entry and each menu entry has an access key of its own within its
// menu, in English and in Chinese, and the commands users expect a shortcut
// for carry the desktop's usual one.

#include "AccessKeys.h"
#include "KeyboardWalk.h"
#include "MainWindowFixture.h"

#include "texts/StringTable.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace {

class MenuKeysTest : public MainWindowFixture {
protected:
    // Every entry of the menu bar and of the menus below it.
    QList<QAction *> AllEntries()
    {
        QList<QAction *> all;
        std::function<void(const QList<QAction *> &)> walk = [&](const QList<QAction *> &entries) {
            for (QAction *entry : entries) {
                all.append(entry);
                if (entry->menu())
                    walk(entry->menu()->actions());
            }
        };
        walk(window_->menuBar()->actions());
        return all;
    }
};

TEST_F(MenuKeysTest, EveryMenuEntryHasAnAccessKeyOfItsOwnInBothLanguages)
{
    Start();
    for (const char *language : {"miEnglish", "miChinese"}) {
        Click("miLanguage", language);
        SCOPED_TRACE(language);
        // The entries shown only at times count as well: the test mode entry
        // and the recent files.
        const QStringList faults =
            MenuAccessKeyFaults(QStringLiteral("menu bar"), window_->menuBar()->actions());
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
}

// The access keys work when pressed: Alt with the Setup menu's key, then the
// language menu's, then the language's, switch the language both ways.
TEST_F(MenuKeysTest, TheLanguageIsChosenWithAccessKeysAlone)
{
    Start();
    auto keyOf = [&](const char *band, const char *tool) { return AccessKey(Bar().Caption(band, tool)); };
    for (const int target : {1, 0, 1}) {
        const char *tool = target == 1 ? "miChinese" : "miEnglish";
        PressMenuPath(
            window_.get(),
            {keyOf("Menu Bar", "miSetup"), keyOf("miSetup", "miLanguage"), keyOf("miLanguage", tool)});
        EXPECT_EQ(state_.LanguageIndex, target) << tool;
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

TEST_F(MenuKeysTest, CommandsCarryTheDesktopsUsualShortcutsAndNoShortcutIsTwice)
{
    Start();
    // What GNOME and KDE give these commands.
    const struct {
        const char *band, *tool, *key;
    } expected[] = {
        {"miFile", "miNew", "Ctrl+N"},
        {"miFile", "miOpen", "Ctrl+O"},
        {"miFile", "miSave", "Ctrl+S"},
        {"miFile", "miSaveAs", "Ctrl+Shift+S"},
        {"miFile", "miPrint", "Ctrl+P"},
        {"miFile", "miExit", "Ctrl+Q"},
        {"miEdit", "miUndo", "Ctrl+Z"},
        {"miEdit", "miRedo", "Ctrl+Shift+Z"},
        {"miEdit", "miCut", "Ctrl+X"},
        {"miEdit", "miCopy", "Ctrl+C"},
        {"miEdit", "miPaste", "Ctrl+V"},
        {"miEdit", "miSelectAllChannels", "Ctrl+A"},
        {"miEdit", "miFind", "Ctrl+F"},
        {"miEdit", "miFindNext", "F3"},
        {"miEdit", "miFindPrevious", "Shift+F3"},
    };
    for (const auto &row : expected) {
        const QKeySequence usual(QString::fromLatin1(row.key));
        EXPECT_TRUE(Bar().Tool(row.band, row.tool)->shortcuts().contains(usual))
            << row.tool << " lacks " << row.key;
    }
    QHash<QKeySequence, QString> owner;
    for (QAction *entry : AllEntries()) {
        for (const QKeySequence &key : entry->shortcuts()) {
            EXPECT_FALSE(owner.contains(key))
                << key.toString().toStdString() << " is on " << owner.value(key).toStdString() << " and "
                << entry->objectName().toStdString();
            owner.insert(key, entry->objectName());
        }
    }
}

} // namespace
