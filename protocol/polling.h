#pragma once
// Poll accounting and the watch over the monitored switches: a switch that
// has not replied since the last accounting has missed one more poll, and
// one that misses three is declared not alive.
#include <cstdint>

#include "platform/scheduler.h"
#include "platform/socket_ops.h"
#include "platform/ui_ops.h"
#include "protocol/device_tables.h"
#include "protocol/endpoints.h"
#include "storage/event_log.h"

namespace tamblor {

// Before each poll or unicast set request to record `slot`.
void AccountPoll(DeviceTable& monitor, int slot);
// Before every broadcast the watched switches also receive (discovery,
// broadcast set requests): every slot up to the first without an address text.
void AccountAllPolls(DeviceTable& monitor);

inline constexpr int64_t kLivenessPeriodMs = 5000;
inline constexpr int32_t kMissedPollsNotAlive = 3;

// Polls every monitored switch once per cycle and declares the silent ones
// not alive. Both run on the main thread from timers: the cycle is a
// one-shot re-armed after each cycle with the interval in force at that
// moment (a new interval applies after the wait under way), the liveness
// tick a periodic 5-second timer.
//
// Message boxes run a nested event loop, so timers and datagrams go on
// while one is open: records are read afresh after every box, the next
// cycle is armed only once the current one is done, and a tick that comes
// while an earlier tick waits in a box is skipped.
class StatusPoller {
public:
    StatusPoller(SocketOps& sockets, UiOps& ui, Scheduler& scheduler, const NetworkSettings& settings,
                 const Endpoints& endpoints, DeviceLists& lists, const int32_t& refreshSeconds, EventLog& log);
    ~StatusPoller();
    StatusPoller(const StatusPoller&) = delete;
    StatusPoller& operator=(const StatusPoller&) = delete;

    // The first cycle runs as soon as the event loop turns, then one every
    // `refreshSeconds` after the end of the one before.
    void startPolling();
    void startLivenessTimer();
    // Stops both timers; a cycle or tick waiting in a box ends when it closes.
    void stop();

private:
    void pollCycle();
    void livenessTick();
    [[nodiscard]] bool sendPoll(uint32_t address);

    SocketOps& sockets_;
    UiOps& ui_;
    Scheduler& scheduler_;
    const NetworkSettings& settings_;
    const Endpoints& endpoints_;
    DeviceLists& lists_;
    const int32_t& refreshSeconds_;
    EventLog& log_;

    Scheduler::TimerId pollTimer_ = Scheduler::kNoTimer;
    Scheduler::TimerId livenessTimer_ = Scheduler::kNoTimer;
    // Changed by stop(): a cycle or tick resumed from a box after it gives up.
    uint32_t generation_ = 0;
    bool tickRunning_ = false;
};

}  // namespace tamblor
