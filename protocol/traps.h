#pragma once
// The traps kept for the trap window: 1500 entries of 300 bytes, of which at
// most 1499 are in use, so an entry with empty text always ends the list.
#include <array>
#include <cstddef>
#include <cstdint>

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

}  // namespace tamblor
