/*
 * Fills the date and time panels from the system clock, driven by a single-shot timer whose every
 * timeout rewrites both texts and arms the next one. The port panel starts as "Com" and then shows
 * what SetPortPanel is given.
 */
#include "shell/MainStatusBar.h"

#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QTimer>

namespace {
QLabel *makePanel(QWidget *parent, const QString &name)
{
    auto *panel = new QLabel(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAlignment(Qt::AlignCenter);
    panel->setMinimumWidth(110);
    return panel;
}
} // namespace

MainStatusBar::MainStatusBar(QWidget *parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("MSBar"));
    setSizeGripEnabled(false);
    date_ = makePanel(this, QStringLiteral("sbrDate"));
    time_ = makePanel(this, QStringLiteral("sbrTime"));
    port_ = makePanel(this, QStringLiteral("sbrPort"));
    port_->setText(QStringLiteral("Com"));
    addWidget(date_);
    addWidget(time_);
    addWidget(port_);

    clock_ = new QTimer(this);
    // Single shot, because armClock works out a new delay each time; a fixed repeat would keep its
    // starting offset within the second.
    clock_->setSingleShot(true);
    clock_->setTimerType(Qt::PreciseTimer);
    connect(clock_, &QTimer::timeout, this, [this] {
        UpdateClock();
        armClock();
    });
    // Without this first call both panels would stay empty until the first timeout.
    UpdateClock();
    armClock();
}

void MainStatusBar::UpdateClock()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    date_->setText(locale.toString(now.date(), QLocale::ShortFormat));
    time_->setText(locale.toString(now.time(), QStringLiteral("HH:mm:ss")));
}

void MainStatusBar::armClock()
{
    // Fire just after the next whole second, so the time panel never lags.
    const int msIntoSecond = QTime::currentTime().msec();
    // At 250 ms into a second this waits 755 ms, ending 5 ms into the next.
    clock_->start(1000 - msIntoSecond + 5);
}

void MainStatusBar::SetPortPanel(const QString &text, const QString &toolTip)
{
    port_->setText(text);
    port_->setToolTip(toolTip);
}

QString MainStatusBar::PortPanelText() const { return port_->text(); }

void MainStatusBar::mousePressEvent(QMouseEvent *event)
{
    // Presses on the panels arrive here too, since plain-text labels leave them to their parent.
    emit MousePressed(event->button(), event->buttons(), event->modifiers());
    QStatusBar::mousePressEvent(event);
}
