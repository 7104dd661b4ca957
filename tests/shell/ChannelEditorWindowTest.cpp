#include "MainWindowFixture.h"

#include "editors/ChannelForm.h"
#include "editors/ChannelGrid.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

// Closing the main window by its close box while a cell editor holds a value
// not committed: the channel editor unloads without storing, so the value is
// dropped, without the out-of-range warning its commit would give.
TEST_F(MainWindowFixture, ClosingTheMainWindowDropsAnOpenCellEditorSilently)
{
    MDIForm1 &window = Start();
    ChannelForm &form = *window.channelForm();
    form.grid()->setFocus();
    QTest::keyClick(form.grid(), '5'); // below the band: its commit would warn
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->text(), QStringLiteral("5"));
    const MemoryImage before = state_.RadioImage;

    QStringList shown;
    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, [&shown] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown << box->text();
            box->reject();
        }
    });
    boxes.start(5);
    window.windowHandle()->close(); // what the window manager's close box asks for
    QApplication::processEvents();
    EXPECT_FALSE(window.isVisible());
    window_.reset();
    QApplication::processEvents();

    EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(state_.RadioImage == before);
}
