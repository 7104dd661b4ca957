/*
 * Drives a real channel form through simulated mouse and key events, so that tests can compare
 * what the grid shows with what the program state holds. Each test gets its own state, MDI area
 * and form, and the form works on that state by reference. Texts go in through the helpers that
 * encode a channel or send input to cells and to whichever widget has the focus, and they are read
 * back row by row. A separate polling object closes modal message boxes, which would otherwise
 * block a test.
 */
#pragma once

#include "editors/ChannelForm.h"
#include "editors/ChannelGrid.h"
#include "channels/ChannelSheet.h"
#include "model/ChannelCodec.h"
#include "model/ProgramState.h"
#include "support/ChannelRecords.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>

// Answers every message box that comes up by pressing Enter on it, and notes
// what it said.
class MessageBoxAnswerer : public QObject {
public:
    MessageBoxAnswerer()
    {
        // The timer keeps firing inside the event loop of a modal box, so the box can be answered
        // while the code that opened it still waits.
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            // The texts are copied before Enter is sent, since the box may be gone afterwards.
            ++count;
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            QTest::keyClick(box, Qt::Key_Enter);
        });
        timer_.start(10);
    }

    int count = 0;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;

private:
    QTimer timer_;
};

inline RecordBytes emptyRecord()
{
    RecordBytes bytes;
    bytes.fill(0xFF);
    return bytes;
}

// The channel editor in an MDI area, shown and active, on a fresh state.
class ChannelEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The state comes first because the form keeps working on it. The form is created before
        // the first assertion, so TearDown has a form to unload even when SetUp stops early.
        state = std::make_unique<ProgramState>();
        area = std::make_unique<QMdiArea>();
        form = new ChannelForm(*state);
        // The area takes ownership of the new subwindow and, through it, of the form.
        sub = area->addSubWindow(form);
        area->resize(1100, 700);
        area->show();
        form->FitToArea(area->viewport()->height());
        sub->show();
        QApplication::setActiveWindow(area.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
        area->setActiveSubWindow(sub);
        grid = form->grid();
        grid->setFocus();
        txt = form->findChild<QLineEdit *>(QStringLiteral("txtChannel"));
        for (int i = 0; i < 3; ++i)
            cbo[static_cast<size_t>(i)] = form->findChild<QComboBox *>(QStringLiteral("CboChannel%1").arg(i));
        ASSERT_TRUE(txt && cbo[0] && cbo[1] && cbo[2]);
    }

    void TearDown() override
    {
        // The form is unloaded and then deleted with the area while the state it refers to still
        // exists.
        form->Unload();
        area.reset();
        state.reset();
    }

    // Channel n in the image from English texts, then the grid reloaded.
    void program(int n, const ChannelTexts &texts)
    {
        EncodeChannel(*state, n, texts);
        form->RefreshChannel();
    }

    static ChannelTexts texts(QStringList columns)
    {
        ChannelTexts result;
        // Slot 0 stays empty, and columns missing from a short list become empty texts.
        for (int col = 1; col <= 12; ++col)
            result[static_cast<size_t>(col)] = columns.value(col - 1);
        return result;
    }

    ChannelTexts gridRow(int row) const
    {
        ChannelTexts result;
        for (int col = 1; col <= 12; ++col)
            result[static_cast<size_t>(col)] = form->TextMatrix(row, col);
        return result;
    }

    // Rows and columns count from 1 here but from 0 in the model: cell (3, 1) is index (2, 0).
    QModelIndex cellIndex(int row, int col) const { return grid->model()->index(row - 1, col - 1); }

    void clickCell(int row, int col, Qt::MouseButton button = Qt::LeftButton)
    {
        // A cell outside the view has a rectangle outside the viewport, so it must be scrolled in
        // before its centre is clicked.
        grid->scrollTo(cellIndex(row, col));
        QTest::mouseClick(grid->viewport(), button, {}, grid->visualRect(cellIndex(row, col)).center());
    }

    // Makes a cell current as the arrow keys would, without opening an editor.
    void selectCell(int row, int col)
    {
        grid->setFocus();
        grid->setCurrentIndex(cellIndex(row, col));
    }

    QWidget *focused()
    {
        // The offscreen platform does not give the activation back to the
        // main window when a message box closes; a window manager would.
        if (!QApplication::focusWidget())
            QApplication::setActiveWindow(area.get());
        QWidget *widget = QApplication::focusWidget();
        EXPECT_NE(widget, nullptr);
        return widget;
    }

    void key(Qt::Key k) { QTest::keyClick(focused(), k); }

    void type(const QString &text)
    {
        // The focus is looked up for each character, so if one key moves it to an editor, the next
        // goes there.
        for (QChar ch : text)
            QTest::keyClick(focused(), ch.toLatin1());
    }

    void clickButton(const char *name)
    {
        auto *button = form->findChild<QPushButton *>(QLatin1String(name));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    bool anyEditorVisible() const
    {
        return txt->isVisible() || cbo[0]->isVisible() || cbo[1]->isVisible() || cbo[2]->isVisible();
    }

    std::unique_ptr<ProgramState> state;
    std::unique_ptr<QMdiArea> area;
    ChannelForm *form = nullptr;
    QMdiSubWindow *sub = nullptr;
    ChannelGrid *grid = nullptr;
    QLineEdit *txt = nullptr;
    std::array<QComboBox *, 3> cbo{};
};
