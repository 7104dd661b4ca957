#pragma once

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>

// Scrolling as a user does it: the mouse wheel, and clicks and drags on a
// scroll bar, delivered as real events.

// Where a part of a scroll bar (SC_ScrollBarSlider, SC_ScrollBarAddPage, ...)
// lies in its own coordinates, as its style draws it.
inline QRect ScrollBarPart(QScrollBar *bar, QStyle::SubControl part)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    if (bar->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    option.subControls = QStyle::SC_All;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

// One click on the part of the bar beyond the slider: one page on.
inline void ClickPageOn(QScrollBar *bar)
{
    QTest::mouseClick(bar, Qt::LeftButton, {}, ScrollBarPart(bar, QStyle::SC_ScrollBarAddPage).center());
}

// Pages on until the bar is at its end, at most `clicks` clicks.
inline void PageToTheEnd(QScrollBar *bar, int clicks = 50)
{
    for (int i = 0; i < clicks && bar->value() < bar->maximum(); ++i)
        ClickPageOn(bar);
}

// One click on the part of the bar before the slider: one page back.
inline void ClickPageBack(QScrollBar *bar)
{
    QTest::mouseClick(bar, Qt::LeftButton, {}, ScrollBarPart(bar, QStyle::SC_ScrollBarSubPage).center());
}

// Pages back until the bar is at its start, at most `clicks` clicks.
inline void PageToTheStart(QScrollBar *bar, int clicks = 50)
{
    for (int i = 0; i < clicks && bar->value() > bar->minimum(); ++i)
        ClickPageBack(bar);
}

// Drags the slider by `pixels` along the bar.
inline void DragSlider(QScrollBar *bar, int pixels)
{
    const QPoint from = ScrollBarPart(bar, QStyle::SC_ScrollBarSlider).center();
    const QPoint to = from + (bar->orientation() == Qt::Vertical ? QPoint(0, pixels) : QPoint(pixels, 0));
    QTest::mousePress(bar, Qt::LeftButton, {}, from);
    QTest::mouseMove(bar, (from + to) / 2);
    QTest::mouseMove(bar, to);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, to);
}

// One notch of the mouse wheel over `widget` at `at`; positive notches turn
// towards the user (scrolling down).
inline void TurnWheel(QWidget *widget, QPoint at, int notches = 1)
{
    QWheelEvent wheel(QPointF(at), QPointF(widget->mapToGlobal(at)), QPoint(), QPoint(0, -120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}
