#include "MainWindowFixture.h"

#include "editors/ChannelForm.h"
#include "editors/ChannelGrid.h"
#include "editors/FrmBatch.h"
#include "model/ChannelCodec.h"
#include "support/ChannelRecords.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>

namespace {
FrmBatch *OpenBatch(MDIForm1 &window)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return window.mdiArea()->findChild<FrmBatch *>();
}

void PressButton(FrmBatch &batch, const char *name)
{
    auto *button = batch.findChild<QPushButton *>(QLatin1String(name));
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
}
} // namespace

TEST_F(MainWindowFixture, BatchEditMarkFollowsTheWindowOnEveryClosePath)
{
    MDIForm1 &window = Start();
    EXPECT_FALSE(Checked("miProgram", "miBatchEdit"));

    // The tool opens the window in front, marked; clicked again it closes it.
    Click("miProgram", "miBatchEdit");
    FrmBatch *batch = OpenBatch(window);
    ASSERT_NE(batch, nullptr);
    EXPECT_TRUE(batch->isVisible());
    EXPECT_EQ(window.mdiArea()->activeSubWindow(), batch->parentWidget());
    EXPECT_TRUE(Checked("miProgram", "miBatchEdit"));
    Click("miProgram", "miBatchEdit");
    EXPECT_EQ(OpenBatch(window), nullptr);
    EXPECT_FALSE(Checked("miProgram", "miBatchEdit"));

    // Its Close button; the next opening starts from the defaults again.
    Click("miProgram", "miBatchEdit");
    batch = OpenBatch(window);
    ASSERT_NE(batch, nullptr);
    auto *start = batch->findChild<QLineEdit *>(QStringLiteral("TxtBatch1_1"));
    ASSERT_NE(start, nullptr);
    QTest::mouseClick(start, Qt::LeftButton);
    QTest::keyClicks(start, QStringLiteral("145"));
    PressButton(*batch, "Command1_1");
    EXPECT_EQ(OpenBatch(window), nullptr);
    EXPECT_FALSE(Checked("miProgram", "miBatchEdit"));
    Click("miProgram", "miBatchEdit");
    batch = OpenBatch(window);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->findChild<QLineEdit *>(QStringLiteral("TxtBatch1_1"))->text(),
              QStringLiteral("100.00000"));

    // Its close box.
    qobject_cast<QMdiSubWindow *>(batch->parentWidget())->close();
    QApplication::processEvents();
    EXPECT_EQ(OpenBatch(window), nullptr);
    EXPECT_FALSE(Checked("miProgram", "miBatchEdit"));

    // Open when the program ends.
    Click("miProgram", "miBatchEdit");
    ASSERT_NE(OpenBatch(window), nullptr);
    Exit();
}

// The captions stay in the language the window opened in; what Apply writes
// is in the grid's language, so it is stored as the same choice.
TEST_F(MainWindowFixture, BatchEditAfterALanguageSwitchKeepsItsCaptionsAndFillsInTheGridsLanguage)
{
    MDIForm1 &window = Start();
    Click("miProgram", "miBatchEdit");
    FrmBatch *batch = OpenBatch(window);
    ASSERT_NE(batch, nullptr);
    auto *power = batch->findChild<QComboBox *>(QStringLiteral("CboBatch6_2"));
    ASSERT_NE(power, nullptr);
    power->setFocus(Qt::TabFocusReason);
    QTest::keyClick(power, Qt::Key_Down);
    ASSERT_EQ(power->currentText(), QStringLiteral("Low"));
    PressButton(*batch, "Command1_0");
    window.channelForm()->SaveCHData();
    const RecordBytes english = recordOf(state_, 1);
    EXPECT_EQ(english[8] & 0x03, 0); // transmit power "Low"

    Click("miLanguage", "miChinese");
    EXPECT_EQ(batch->windowTitle(), QStringLiteral("Batch ChannelEdit"));
    EXPECT_EQ(power->currentText(), QStringLiteral("Low"));
    state_.BuildDefaultImage();
    window.channelForm()->RefreshChannel();
    PressButton(*batch, "Command1_0");
    EXPECT_EQ(window.channelForm()->TextMatrix(1, 5), LoadText(1, TextId::Low));
    EXPECT_EQ(window.channelForm()->TextMatrix(1, 3), LoadText(1, TextId::None));
    window.channelForm()->SaveCHData();
    EXPECT_EQ(recordOf(state_, 1), english);
    EXPECT_EQ(recordOf(state_, 128), english);
}

// The batch fill snaps frequencies only by the rule of the current cell; with
// a tone column current it writes them as computed. Apply stores the grid,
// and the grid then shows what was stored.
TEST_F(MainWindowFixture, AfterBatchApplyTheGridShowsWhatWasStored)
{
    MDIForm1 &window = Start();
    ChannelForm &form = *window.channelForm();
    form.grid()->setFocus();
    QTest::keyClick(form.grid(), Qt::Key_Right);
    QTest::keyClick(form.grid(), Qt::Key_Right);
    ASSERT_EQ(state_.CurrentCol, 3); // Dec.

    Click("miProgram", "miBatchEdit");
    FrmBatch *batch = OpenBatch(window);
    ASSERT_NE(batch, nullptr);
    auto typeInto = [&](const char *name, const QString &text) {
        auto *field = batch->findChild<QLineEdit *>(QLatin1String(name));
        ASSERT_NE(field, nullptr) << name;
        // Entering a field, by Tab or a click, selects its whole text.
        if (!field->hasFocus())
            QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Tab);
    };
    auto *from = batch->findChild<QRadioButton *>(QStringLiteral("OptBatch1_1"));
    ASSERT_NE(from, nullptr);
    QTest::mouseClick(from, Qt::LeftButton, {}, QPoint(6, from->height() / 2));
    typeInto("TxtBatch0_1", QStringLiteral("44"));
    typeInto("TxtBatch0_0", QStringLiteral("40"));
    typeInto("TxtBatch1_1", QStringLiteral("446.00625"));
    typeInto("TxtBatch2_1", QStringLiteral("6.25"));
    PressButton(*batch, "Command1_0");

    EXPECT_EQ(form.TextMatrix(42, ChannelColumn::Receive), QStringLiteral("446.01875"));
    EXPECT_EQ(form.TextMatrix(42, ChannelColumn::Transmit), QStringLiteral("446.01875"));
    for (int row = 40; row <= 44; ++row) {
        SCOPED_TRACE(row);
        ChannelTexts stored = DecodeChannel(state_, row);
        stored[ChannelColumn::Number] = QString();
        for (int col = 1; col <= 12; ++col)
            EXPECT_EQ(form.TextMatrix(row, col), stored[static_cast<size_t>(col)]) << "column " << col;
    }
    EXPECT_EQ(state_.CurrentCol, 3);
}
