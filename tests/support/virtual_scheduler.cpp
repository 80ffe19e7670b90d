/*
 * Emulates timers on a virtual millisecond clock that moves only when advance is called. Timers
 * live in a map keyed by an id that grows with each start. advance repeatedly picks the earliest
 * timer due within the window, sets the clock to its due time and runs it. localTime adds the
 * virtual seconds to a settable start time.
 */
#include "tests/support/virtual_scheduler.h"

#include <ctime>

namespace tamblor::testing {

Scheduler::TimerId VirtualScheduler::startTimer(int64_t ms, bool periodic, std::function<void()> callback) {
    const TimerId id = nextId_++;
    // A periodic timer with ms of 0 or less gets period 1, so advance cannot refire it forever at
    // one instant; one-shots store period 0.
    timers_[id] = Timer{now_ + ms, periodic ? (ms > 0 ? ms : 1) : 0, std::move(callback)};
    return id;
}

void VirtualScheduler::stopTimer(TimerId id) { timers_.erase(id); }

void VirtualScheduler::advance(int64_t ms) {
    const int64_t end = now_ + ms;
    for (;;) {
        auto next = timers_.end();
        // A linear scan for the earliest due time within end. The strict < keeps the first of
        // equal times, and the map iterates by rising id, so ties run in start order.
        for (auto it = timers_.begin(); it != timers_.end(); ++it)
            if (it->second.due <= end && (next == timers_.end() || it->second.due < next->second.due)) next = it;
        if (next == timers_.end()) break;
        now_ = next->second.due;
        // The callback is copied before its entry is rescheduled or erased, so erasing the entry,
        // or the callback stopping its own timer, does not destroy the function being run.
        std::function<void()> callback = next->second.callback;
        // Example: a 100 ms periodic timer started at 0 and advance(250) fires at 100 and 200, is
        // left due at 300, and the clock ends at 250.
        if (next->second.period > 0)
            next->second.due += next->second.period;
        else
            timers_.erase(next);
        callback();
    }
    now_ = end;
}

LocalTime VirtualScheduler::localTime() const {
    std::tm tm{};
    tm.tm_year = start_.year - 1900;
    tm.tm_mon = start_.month - 1;
    tm.tm_mday = start_.day;
    tm.tm_hour = start_.hour;
    tm.tm_min = start_.minute;
    // Only whole seconds of virtual time are added; the milliseconds below a second are dropped.
    tm.tm_sec = start_.second + static_cast<int>(now_ / 1000);
    std::time_t t = timegm(&tm);  // normalises the carried seconds
    std::tm out{};
    // timegm and gmtime_r both work in UTC, so no time-zone or daylight shift enters the result.
    gmtime_r(&t, &out);
    return {out.tm_year + 1900, out.tm_mon + 1, out.tm_mday, out.tm_hour, out.tm_min, out.tm_sec};
}

}  // namespace tamblor::testing
