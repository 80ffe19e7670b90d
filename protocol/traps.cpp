#include "protocol/traps.h"

#include <algorithm>

#include "app/device_rows.h"
#include "protocol/message.h"

namespace tamblor {

std::optional<TrapMessage> ParseTrapBody(std::span<const uint8_t> body) {
    if (body.size() < kTrapAddressSize) return std::nullopt;
    TrapMessage trap;
    trap.address = GetBe32(body.data());
    const std::span<const uint8_t> rest = body.subspan(kTrapAddressSize);
    const auto end = std::find(rest.begin(), rest.end(), uint8_t{0});
    trap.text.assign(rest.begin(), end);
    return trap;
}

void StoreTrap(TrapTable& table, std::string_view timeText, std::string_view ipText, std::string_view text) {
    int index = table.trapCount;
    if (table.trapCount > kTrapsKept - 1) {
        // Entries 1..1499 move down one; the last, always empty, stays so.
        std::move(table.entries.begin() + 1, table.entries.end(), table.entries.begin());
        index = kTrapsKept - 1;
    }
    TrapEntry& entry = table.entries[static_cast<size_t>(index)];
    SetFieldText(entry.timeText, timeText);
    SetFieldText(entry.ipText, ipText);
    SetFieldText(entry.text, text);
    entry.image = kTrapUnread;
    ++table.trapCount;
}

void TrapReceiver::handleTrap(std::span<const uint8_t> body, size_t /*datagramLength*/) {
    const std::optional<TrapMessage> trap = ParseTrapBody(body);
    if (!trap) return;
    const std::string ip = DottedText(trap->address);
    bool found = false;
    const int slot = lists_.findMonitor(ip, KeyKind::Ip, found);
    if (!found) return;

    if (lightIndicator_) lightIndicator_();
    DeviceRecord& record = lists_.monitor[slot];
    record.statusImage = kNoStatusImage;
    record.rowState = kRowShown;
    record.replied = 1;
    record.missedPolls = 0;
    RefreshMonitorRow(lists_, slot);

    const std::string stamp = FormatLogTime(clock_.localTime());
    // Kept before the line is written: a box about the log runs a nested loop
    // that may bring the next trap, which must come after this one.
    StoreTrap(traps_, stamp, ip, trap->text);
    log_.appendLine(stamp, TrapLineRest(ip, trap->text));
}

}  // namespace tamblor
