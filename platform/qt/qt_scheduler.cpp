/*
 * Implements the Scheduler on QTimer objects owned in a map by id. Ids count up from 1 and are not
 * reused. Times come from one monotonic clock started on first use, and the wall clock gives local
 * time.
 */
#include "platform/qt/qt_scheduler.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>

namespace tamblor {

namespace {
const QElapsedTimer& Monotonic() {
    // Started on the first call, so nowMs counts from the first use of any scheduler, not from
    // program start.
    static const QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}
}  // namespace

QtScheduler::QtScheduler() = default;
QtScheduler::~QtScheduler() = default;

Scheduler::TimerId QtScheduler::startTimer(int64_t ms, bool periodic, std::function<void()> callback) {
    const TimerId id = nextId_++;
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(!periodic);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer.get(), &QTimer::timeout, [this, id, periodic, callback = std::move(callback)] {
        // A one-shot timer is forgotten before its callback, which may start
        // the next one.
        std::unique_ptr<QTimer> done;
        if (!periodic) {
            auto it = timers_.find(id);
            if (it != timers_.end()) {
                done = std::move(it->second);
                timers_.erase(it);
                // deleteLater rather than delete, since this timer is still emitting the timeout
                // being handled.
                done.release()->deleteLater();
            }
        }
        callback();
    });
    // Precise timing, with the delay narrowed to the int milliseconds QTimer takes.
    timer->start(static_cast<int>(ms));
    timers_[id] = std::move(timer);
    return id;
}

void QtScheduler::stopTimer(TimerId id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    it->second->stop();
    it->second.release()->deleteLater();  // it may be the timer whose callback is running
    timers_.erase(it);
}

int64_t QtScheduler::nowMs() const { return Monotonic().elapsed(); }

LocalTime QtScheduler::localTime() const {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
}

}  // namespace tamblor
