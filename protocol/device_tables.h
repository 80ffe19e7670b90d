#pragma once
// The two tables of 256 records and the list views that count them: a
// table's used count is always its view's row count.
#include <array>
#include <string_view>

#include "platform/list_model.h"
#include "protocol/device_record.h"

namespace tamblor {

inline constexpr int kTableSlots = 256;
using DeviceTable = std::array<DeviceRecord, kTableSlots>;

enum class KeyKind { Mac = 0, Ip = 1 };

// Slot of the first record among `used` whose key equals `key`, setting
// `found`; with no match `found` is left alone and `used` is returned.
int FindDiscoveryRecord(const DeviceTable& table, int used, std::string_view key, KeyKind kind, bool& found);
// As above, except that a MAC key never matches a record without MAC text.
int FindMonitorRecord(const DeviceTable& table, int used, std::string_view key, KeyKind kind, bool& found);

struct DeviceLists {
    DeviceTable discovery{};
    DeviceTable monitor{};
    ListModel discoveryView;
    ListModel monitorView;

    [[nodiscard]] int discoveryCount() const { return discoveryView.rowCount(); }
    [[nodiscard]] int monitorCount() const { return monitorView.rowCount(); }
    int findDiscovery(std::string_view key, KeyKind kind, bool& found) const {
        return FindDiscoveryRecord(discovery, discoveryCount(), key, kind, found);
    }
    int findMonitor(std::string_view key, KeyKind kind, bool& found) const {
        return FindMonitorRecord(monitor, monitorCount(), key, kind, found);
    }
};

inline void ClearTable(DeviceTable& table) { table.fill(DeviceRecord{}); }

}  // namespace tamblor
