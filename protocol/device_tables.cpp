/*
 * Looks up a device table by MAC or IP text. Both finders share one linear scan over the used
 * slots. They differ only in whether records with empty MAC text are passed over.
 */
#include "protocol/device_tables.h"

#include <algorithm>

namespace tamblor {

namespace {

std::string_view KeyOf(const DeviceRecord& record, KeyKind kind) {
    return kind == KeyKind::Mac ? FieldText(record.macText) : FieldText(record.ipText);
}

int Find(const DeviceTable& table, int used, std::string_view key, KeyKind kind, bool& found, bool skipEmptyMac) {
    // Clamping keeps the scan inside the table: a count above 256 scans 256 slots, and a negative
    // count scans none and returns 0.
    used = std::clamp(used, 0, kTableSlots);
    for (int slot = 0; slot < used; ++slot) {
        const std::string_view candidate = KeyOf(table[slot], kind);
        if (skipEmptyMac && kind == KeyKind::Mac && candidate.empty()) continue;
        if (candidate == key) {
            found = true;
            return slot;
        }
    }
    // No match returns the first free slot, or 256 when the table is full, which callers read as
    // no room.
    return used;
}

}  // namespace

int FindDiscoveryRecord(const DeviceTable& table, int used, std::string_view key, KeyKind kind, bool& found) {
    return Find(table, used, key, kind, found, false);
}

int FindMonitorRecord(const DeviceTable& table, int used, std::string_view key, KeyKind kind, bool& found) {
    return Find(table, used, key, kind, found, true);
}

}  // namespace tamblor
