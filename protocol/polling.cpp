/*
 * Sends header-only poll requests from the unicast socket to every monitored address. On the
 * liveness tick, it resends to switches that are behind and marks silent ones not alive in the
 * log. Both paths count missed polls through AccountPoll on the shared monitor table. Both compare
 * generation_ after each slot to notice a stop() made while a box was open.
 */
#include "protocol/polling.h"

#include <array>
#include <cstdio>
#include <string>

#include "app/device_rows.h"
#include "protocol/message.h"
#include "protocol/texts.h"

namespace tamblor {

void AccountPoll(DeviceTable& monitor, int slot) {
    DeviceRecord& record = monitor[slot];
    // A reply since the last accounting consumes the flag and restarts the count at 0.
    if (record.replied == 1) {
        record.replied = 0;
        record.missedPolls = 0;
    } else {
        ++record.missedPolls;
    }
}

void AccountAllPolls(DeviceTable& monitor) {
    for (DeviceRecord& record : monitor) {
        // Stops at the first slot with no address text, so only the filled front of the table is
        // counted.
        if (FieldText(record.ipText).empty()) break;
        if (record.replied == 1) {
            record.replied = 0;
            record.missedPolls = 0;
        } else {
            // This also clears any replied value other than 1, which AccountPoll leaves as it is.
            record.replied = 0;
            ++record.missedPolls;
        }
    }
}

StatusPoller::StatusPoller(SocketOps& sockets, UiOps& ui, Scheduler& scheduler, const NetworkSettings& settings,
                           const Endpoints& endpoints, DeviceLists& lists, const int32_t& refreshSeconds,
                           EventLog& log)
    : sockets_(sockets), ui_(ui), scheduler_(scheduler), settings_(settings), endpoints_(endpoints), lists_(lists),
      refreshSeconds_(refreshSeconds), log_(log) {}

StatusPoller::~StatusPoller() { stop(); }

void StatusPoller::startPolling() {
    // A second call while a cycle timer waits does nothing, so cycles are never doubled.
    if (pollTimer_ != Scheduler::kNoTimer) return;
    pollTimer_ = scheduler_.startTimer(0, false, [this] { pollCycle(); });
}

void StatusPoller::startLivenessTimer() {
    if (livenessTimer_ != Scheduler::kNoTimer) return;
    livenessTimer_ = scheduler_.startTimer(kLivenessPeriodMs, true, [this] { livenessTick(); });
}

void StatusPoller::stop() {
    // Bumped first, so a cycle or tick paused in a box finds a different value when it resumes.
    ++generation_;
    if (pollTimer_ != Scheduler::kNoTimer) scheduler_.stopTimer(pollTimer_);
    if (livenessTimer_ != Scheduler::kNoTimer) scheduler_.stopTimer(livenessTimer_);
    pollTimer_ = Scheduler::kNoTimer;
    livenessTimer_ = Scheduler::kNoTimer;
}

bool StatusPoller::sendPoll(uint32_t address) {
    // Built afresh: the manager id is only known once the settings are loaded.
    std::array<uint8_t, kHeaderSize> request{};
    BuildRequestHeader(request, kCmdPoll, settings_.managerId);
    return sockets_.sendTo(endpoints_.unicastSocket(), request, {address, settings_.switchPort});
}

void StatusPoller::pollCycle() {
    // The one-shot that called us is spent; the next is armed at the end.
    pollTimer_ = Scheduler::kNoTimer;
    const uint32_t generation = generation_;
    for (int i = 0; i < kTableSlots; ++i) {
        const uint32_t address = lists_.monitor[i].ipAddress;
        // A zero address marks the end of the monitored entries.
        if (address == 0) break;
        AccountPoll(lists_.monitor, i);
        if (sendPoll(address)) continue;
        char message[64];
        std::snprintf(message, sizeof message, text::kPollingErrorFormat.data(), sockets_.lastError());
        ui_.messageBox(message, kApplicationName, MessageIcon::None, MessageButtons::Ok, BoxOwner::Application);
        // A stop() during the box returns here without re-arming, so polling stays stopped.
        if (generation != generation_) return;
    }
    // Read now: a period chosen during the wait before applies after it.
    pollTimer_ = scheduler_.startTimer(int64_t{refreshSeconds_} * 1000, false, [this] { pollCycle(); });
}

void StatusPoller::livenessTick() {
    // A tick that arrives while an earlier one waits in a box returns here. Done clears the flag
    // on every way out of the function.
    if (tickRunning_) return;
    tickRunning_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{tickRunning_};

    const uint32_t generation = generation_;
    // One time stamp for every line of this tick.
    const std::string stamp = FormatLogTime(scheduler_.localTime());
    for (int i = 0; i < kTableSlots; ++i) {
        DeviceRecord& record = lists_.monitor[i];
        if (FieldText(record.ipText).empty()) break;
        // Slots that replied, or have missed nothing, need no action on this tick.
        if (record.replied != 0 || record.missedPolls == 0) continue;
        if (record.missedPolls >= kMissedPollsNotAlive) {
            const std::string line = stamp + NotAliveLineRest(FieldText(record.ipText));
            // Marked before the log is written: its box may let the table
            // change under this slot.
            record.rowState = kRowNotAlive;
            record.statusImage = kNotAliveImage;
            RefreshMonitorRow(lists_, i);
            log_.append(line);
        } else {
            if (record.statusImage == kNotAliveImage) continue;
            // A switch with one or two missed polls is counted again and polled at once. Silent
            // from a count of 1, it reaches 2 on this tick and 3 on the next, and is declared not
            // alive on the tick after that.
            AccountPoll(lists_.monitor, i);
            if (sendPoll(record.ipAddress)) continue;
            ui_.messageBox(text::kResendFail, text::kCaptionWarnibg, MessageIcon::Warning);
        }
        if (generation != generation_) return;
    }
}

}  // namespace tamblor
