#include "storage/monitor_file.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>

#include "app/device_rows.h"
#include "app/texts.h"
#include "platform/files.h"
#include "protocol/texts.h"
#include "storage/texts.h"

namespace tamblor {

namespace {

// Polling stops at the first record without an address and the repacking of
// Delete item keeps only records with one: a record lacking either would
// split the table from its rows.
bool CanBeMonitored(const DeviceRecord& record) {
    return record.ipAddress != 0 && !FieldText(record.ipText).empty();
}

// Every loaded switch starts as freshly answered, without a row yet.
void ResetStatus(DeviceRecord& record) {
    record.rowState = kRowNew;
    record.replied = 1;
    record.missedPolls = 0;
}

DeviceRecord RecordAt(const std::vector<uint8_t>& bytes, size_t index) {
    return DeserializeRecord(
        std::span<const uint8_t, kDeviceRecordSize>(bytes.data() + index * kDeviceRecordSize, kDeviceRecordSize));
}

bool WholeRecords(const std::vector<uint8_t>& bytes) { return bytes.size() % kDeviceRecordSize == 0; }

void ReportConfigFileError(UiOps& ui) {
    ui.messageBox(text::kConfigFileError, text::kCaptionError, MessageIcon::Error);
}

}  // namespace

std::string MonitorFilePath(const std::string& settingsDirectory) {
    std::string path = settingsDirectory;
    path += '/';
    path += text::kMonitorFileName;
    return path;
}

std::vector<uint8_t> SerializeMonitorList(const DeviceTable& table, int count) {
    count = std::clamp(count, 0, kTableSlots);
    std::vector<uint8_t> bytes(static_cast<size_t>(count) * kDeviceRecordSize);
    for (int i = 0; i < count; ++i) {
        DeviceRecord record = table[static_cast<size_t>(i)];
        std::memset(record.password, 0, sizeof record.password);
        std::memset(record.newPassword, 0, sizeof record.newPassword);
        std::memset(record.padding1, 0, sizeof record.padding1);
        std::memset(record.padding2, 0, sizeof record.padding2);
        SerializeRecord(record, std::span<uint8_t, kDeviceRecordSize>(
                                    bytes.data() + static_cast<size_t>(i) * kDeviceRecordSize, kDeviceRecordSize));
    }
    return bytes;
}

void MonitorRestore(DeviceLists& lists, UiOps& ui, const std::string& settingsDirectory) {
    lists.monitorView.deleteAllRows();
    ClearTable(lists.monitor);
    // A missing or unreadable file is an empty list, without a word.
    const std::optional<std::vector<uint8_t>> bytes = ReadFileHead(MonitorFilePath(settingsDirectory),
                                                                   kMonitorFileMaxBytes);
    if (!bytes) return;
    if (!WholeRecords(*bytes)) return ReportConfigFileError(ui);
    int slot = 0;
    for (size_t i = 0; i < bytes->size() / kDeviceRecordSize; ++i) {
        DeviceRecord record = RecordAt(*bytes, i);
        if (!CanBeMonitored(record)) continue;
        ResetStatus(record);
        // Only the not-alive mark survives a restart.
        record.statusImage = record.statusImage == kNotAliveImage ? kNotAliveImage : kNoStatusImage;
        lists.monitor[static_cast<size_t>(slot)] = record;
        RefreshMonitorRow(lists, slot);
        ++slot;
    }
}

bool MonitorSave(const DeviceLists& lists, const std::string& settingsDirectory) {
    return WriteFileReplacing(MonitorFilePath(settingsDirectory),
                              SerializeMonitorList(lists.monitor, lists.monitorCount()));
}

bool MonitorSaveAs(const DeviceLists& lists, UiOps& ui) {
    const int count = lists.monitorCount();
    const std::optional<std::string> path =
        ui.chooseSaveFile({text::kMonitorFileFilter, text::kMonitorSaveAsName, kMonitorFileExtension});
    if (!path) return false;
    return WriteFileReplacing(*path, SerializeMonitorList(lists.monitor, count));
}

void MonitorLoad(DeviceLists& lists, UiOps& ui) {
    const std::optional<std::string> path = ui.chooseOpenFile({text::kMonitorFileFilter, text::kMonitorFileName, ""});
    if (!path) return;
    // The list is untouched until the file has passed its size check.
    const std::optional<std::vector<uint8_t>> bytes = ReadFileHead(*path, kMonitorFileMaxBytes);
    if (!bytes) return;
    if (!WholeRecords(*bytes)) return ReportConfigFileError(ui);
    for (size_t i = 0; i < bytes->size() / kDeviceRecordSize; ++i) {
        DeviceRecord record = RecordAt(*bytes, i);
        ResetStatus(record);
        if (!CanBeMonitored(record)) continue;
        // Each record is checked against those loaded before it as well.
        bool found = false;
        lists.findMonitor(FieldText(record.ipText), KeyKind::Ip, found);
        if (found) {
            ui.messageBox(text::kDuplicateIpInMonitorList, text::kCaptionWarning, MessageIcon::Warning);
            continue;
        }
        const std::string_view mac = FieldText(record.macText);
        if (!mac.empty()) lists.findMonitor(mac, KeyKind::Mac, found);
        if (found) {
            ui.messageBox(text::kDuplicateDeviceInMonitorList, text::kCaptionWarning, MessageIcon::Warning);
            continue;
        }
        // The table never grows past 256 records: the rest of the file stays out.
        const int slot = lists.monitorCount();
        if (slot >= kTableSlots) {
            ui.messageBox(text::kMonitorListFull, text::kCaptionError, MessageIcon::Error);
            return;
        }
        lists.monitor[static_cast<size_t>(slot)] = record;
        RefreshMonitorRow(lists, slot);
    }
}

}  // namespace tamblor
