/*
 * Declares the Qt event-loop scheduler, which owns each running QTimer in a map keyed by its id
 * and hands out ids from a counter starting at 1.
 */
#pragma once
#include <map>
#include <memory>

#include "platform/scheduler.h"

class QTimer;

namespace tamblor {

// Timers of the main thread's event loop.
class QtScheduler final : public Scheduler {
public:
    QtScheduler();
    ~QtScheduler() override;
    TimerId startTimer(int64_t ms, bool periodic, std::function<void()> callback) override;
    void stopTimer(TimerId id) override;
    int64_t nowMs() const override;
    LocalTime localTime() const override;

private:
    std::map<TimerId, std::unique_ptr<QTimer>> timers_;
    TimerId nextId_ = 1;
};

}  // namespace tamblor
