/*
 * An application-wide event filter collects the top-level windows that receive paint events, and a
 * queued check() looks for the one target_ names among them. Either that match or the fallback
 * timer leads to finish(), which detaches the filter and runs the callback. The watcher owns
 * itself: it is made with new, has no parent and is deleted after finish().
 */
#include "shell/FirstPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSet>
#include <QTimer>

namespace {

class FirstPaintWatcher : public QObject {
public:
    FirstPaintWatcher(std::function<QWidget *()> target, std::function<void()> then, int fallbackMs)
        : target_(std::move(target)), then_(std::move(then))
    {
        QCoreApplication::instance()->installEventFilter(this);
        fallback_.setSingleShot(true);
        connect(&fallback_, &QTimer::timeout, this, &FirstPaintWatcher::finish);
        fallback_.start(fallbackMs);
    }

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && receiver->isWidgetType()) {
            painted_.insert(static_cast<QWidget *>(receiver)->window());
            if (!checkPosted_) {
                checkPosted_ = true;
                // Queued, so check() runs after this paint has been delivered; checkPosted_ folds
                // a burst of paints into one check.
                QMetaObject::invokeMethod(this, &FirstPaintWatcher::check, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    void check()
    {
        checkPosted_ = false;
        QWidget *window = target_();
        if (window && painted_.contains(window->window()))
            finish();
    }

    void finish()
    {
        if (done_)
            return;
        done_ = true;
        fallback_.stop();
        QCoreApplication::instance()->removeEventFilter(this);
        // Deferred, because finish() may be running from the timeout of fallback_, a member that
        // dies with this object.
        deleteLater();
        then_();
    }

    std::function<QWidget *()> target_;
    std::function<void()> then_;
    QSet<const QWidget *> painted_; // only compared, never followed
    QTimer fallback_;
    bool checkPosted_ = false;
    bool done_ = false;
};

} // namespace

void WhenFirstPainted(std::function<QWidget *()> target, std::function<void()> then, int fallbackMs)
{
    new FirstPaintWatcher(std::move(target), std::move(then), fallbackMs);
}
