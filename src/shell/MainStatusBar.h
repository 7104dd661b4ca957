#pragma once

#include <QStatusBar>

class QLabel;
class QTimer;

// The main window's status bar MSBar: three panels from left to right, the
// current date and the current time, both kept current by the bar itself,
// and the port panel. A mouse press anywhere on the bar is reported with its
// button and the Shift, Ctrl and Alt keys held.
class MainStatusBar : public QStatusBar {
    Q_OBJECT

public:
    explicit MainStatusBar(QWidget *parent = nullptr);

    void SetPortPanel(const QString &text, const QString &toolTip);
    QString PortPanelText() const;

    QLabel *DatePanel() const { return date_; }
    QLabel *TimePanel() const { return time_; }
    QLabel *PortPanel() const { return port_; }

    // Shows the date and time of now; the bar calls it on every new second.
    void UpdateClock();

signals:
    void MousePressed(Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void armClock();

    QLabel *date_ = nullptr;
    QLabel *time_ = nullptr;
    QLabel *port_ = nullptr;
    QTimer *clock_ = nullptr;
};
