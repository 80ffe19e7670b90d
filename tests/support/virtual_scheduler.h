#pragma once
// A scheduler on a virtual clock: advance(ms) runs the due callbacks in time
// order, so minutes of timers pass in microseconds.
#include <map>
#include <utility>

#include "platform/scheduler.h"

namespace tamblor::testing {

class VirtualScheduler final : public Scheduler {
public:
    TimerId startTimer(int64_t ms, bool periodic, std::function<void()> callback) override;
    void stopTimer(TimerId id) override;
    int64_t nowMs() const override { return now_; }
    LocalTime localTime() const override;

    // Runs every callback due within the next `ms`, in order of due time
    // (ties in order of starting), then sets the clock to now + ms.
    void advance(int64_t ms);
    [[nodiscard]] size_t activeTimers() const { return timers_.size(); }
    // Local time at virtual time 0.
    void setStartTime(LocalTime start) { start_ = start; }

private:
    struct Timer {
        int64_t due;
        int64_t period;  // 0 for one-shot
        std::function<void()> callback;
    };
    std::map<TimerId, Timer> timers_;
    TimerId nextId_ = 1;
    int64_t now_ = 0;
    LocalTime start_{2026, 12, 15, 9, 30, 0};
};

}  // namespace tamblor::testing
