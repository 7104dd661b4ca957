#include "shell/MainWindowFixture.h"
#include "support/EveryWindow.h"

#include "texts/StringTable.h"

#include <QMdiArea>
#include <QMdiSubWindow>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// Each window opens in either language and closes again, leaving the main
// window as it was: no modal window, no child window but the channel editor.
TEST_F(MainWindowFixture, EveryWindowOpensAndClosesInBothLanguages)
{
    MDIForm1 &window = Start();
    EveryWindow windows(window);
    ASSERT_EQ(EveryWindow::Names().size(), 18);
    for (int language : {1, 0}) {
        SCOPED_TRACE(language);
        windows.SetLanguage(language);
        EXPECT_EQ(state_.LanguageIndex, language);
        QStringList seen;
        windows.VisitEach([&](const QString &name, QWidget *top) {
            seen << name;
            EXPECT_TRUE(top->isVisible());
            EXPECT_EQ(EveryWindow::IsChildWindow(name),
                      qobject_cast<QMdiSubWindow *>(top->parentWidget()) != nullptr);
        });
        EXPECT_EQ(seen, EveryWindow::Names());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(window.mdiArea()->subWindowList().size(), 1);
    }
}

} // namespace
