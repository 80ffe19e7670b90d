/*
 * Declares the scheduler interface for timers, the monotonic-style millisecond clock and local
 * time on the main thread's event loop, with LocalTime holding a broken-down time.
 */
#pragma once
#include <cstdint>
#include <functional>

namespace tamblor {

struct LocalTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Timers and time on the main thread's event loop.
class Scheduler {
public:
    using TimerId = int;
    // Zero is the id that names no timer.
    static constexpr TimerId kNoTimer = 0;

    virtual ~Scheduler() = default;
    [[nodiscard]] virtual TimerId startTimer(int64_t ms, bool periodic, std::function<void()> callback) = 0;
    virtual void stopTimer(TimerId id) = 0;
    [[nodiscard]] virtual int64_t nowMs() const = 0;
    [[nodiscard]] virtual LocalTime localTime() const = 0;
};

}  // namespace tamblor
