#pragma once

#include <QWidget>

class QToolButton;

// An up-down control: two small arrow buttons that step a whole number
// between a minimum and a maximum, repeating while held. It has no text of
// its own; the window keeps it beside the text box it steps.
class UpDownControl : public QWidget {
    Q_OBJECT
public:
    explicit UpDownControl(QWidget *parent = nullptr);

    int value() const { return value_; }
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    // The value is clamped into the range; valueChanged() only on a change.
    void setValue(int value);
    void setMaximum(int maximum);

    QToolButton *upButton() const { return up_; }
    QToolButton *downButton() const { return down_; }

signals:
    void valueChanged(int value);

private:
    QToolButton *up_ = nullptr;
    QToolButton *down_ = nullptr;
    int minimum_ = 0;
    int maximum_ = 255;
    int value_ = 0;
};
