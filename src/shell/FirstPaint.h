#pragma once

#include <QWidget>

#include <functional>

// Calls then() once, at the first moment the window target() names has been
// laid out and painted: after the paint, from the event loop, so whatever
// was posted before it (a menu to open, a selection) has happened too.
// target() is asked after every paint and may name no window yet (nullptr),
// for a modal window that is still to open. A window that is never painted
// (no screen to show it on) does not keep the program waiting: then() runs
// after fallbackMs all the same.
void WhenFirstPainted(std::function<QWidget *()> target, std::function<void()> then, int fallbackMs = 5000);
