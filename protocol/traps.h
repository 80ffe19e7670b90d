#pragma once
// The traps kept for the trap window: 1500 entries of 300 bytes, of which at
// most 1499 are in use, so an entry with empty text always ends the list.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/scheduler.h"
#include "protocol/device_tables.h"
#include "storage/event_log.h"

namespace tamblor {

struct TrapEntry {
    char timeText[20];  // the event log's time stamp of its arrival
    char ipText[20];    // the switch the trap concerns
    char text[256];     // the event text, at most 255 characters
    int32_t image;      // 0: unread (status image 0), -1: read
};
static_assert(sizeof(TrapEntry) == 300);
static_assert(offsetof(TrapEntry, ipText) == 20);
static_assert(offsetof(TrapEntry, text) == 40);
static_assert(offsetof(TrapEntry, image) == 296);

inline constexpr int kTrapEntries = 1500;
inline constexpr int kTrapsKept = 1499;
inline constexpr int32_t kTrapUnread = 0;
inline constexpr int32_t kTrapRead = -1;

struct TrapTable {
    std::array<TrapEntry, kTrapEntries> entries{};
    // Traps stored since start-up or the last "Clear all"; keeps counting
    // past 1499 and chooses the entry of the next trap.
    int32_t trapCount = 0;

    void clear() {
        entries.fill(TrapEntry{});
        trapCount = 0;
    }
};

// A trap's body, after the header: the address of the switch it concerns
// (4 bytes, big-endian; not the datagram's source), then the event text up
// to a NUL or the end of the datagram.
inline constexpr size_t kTrapAddressSize = 4;

struct TrapMessage {
    uint32_t address = 0;  // host order
    std::string text;      // as received, not cut
};

// Nothing for a body too short to hold the address.
[[nodiscard]] std::optional<TrapMessage> ParseTrapBody(std::span<const uint8_t> body);

// Stores a trap in the next entry and counts it. Once 1499 entries are in
// use every trap moves the others down one place, dropping the oldest, and
// takes entry 1498; entry 1499 stays empty. The text is cut to 255.
void StoreTrap(TrapTable& table, std::string_view timeText, std::string_view ipText, std::string_view text);

// What the dispatcher hands every trap to: a trap about a monitored switch
// counts as its answer, lights the indicator, goes to the event log and is
// kept for the trap window. Traps about other switches are dropped silently.
class TrapReceiver {
public:
    TrapReceiver(DeviceLists& lists, TrapTable& traps, EventLog& log, const Scheduler& clock)
        : lists_(lists), traps_(traps), log_(log), clock_(clock) {}

    // Shows the trap indicator's "arrived" picture on the main window.
    void setIndicator(std::function<void()> light) { lightIndicator_ = std::move(light); }

    // The body ends where the datagram does, so the length adds nothing.
    void handleTrap(std::span<const uint8_t> body, size_t datagramLength);

private:
    DeviceLists& lists_;
    TrapTable& traps_;
    EventLog& log_;
    const Scheduler& clock_;
    std::function<void()> lightIndicator_;
};

}  // namespace tamblor
