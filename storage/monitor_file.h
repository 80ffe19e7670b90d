#pragma once
// The monitor list file: a bare array of 292-byte records in the file form
// of DeviceRecord, no header; its size alone tells how many switches it holds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui_ops.h"
#include "protocol/device_tables.h"

namespace tamblor {

// Appended to a name typed without extension in "Monitor save as".
inline constexpr std::string_view kMonitorFileExtension = "cfg";
// Never more is read than the table holds.
inline constexpr size_t kMonitorFileMaxBytes = kTableSlots * kDeviceRecordSize;

// settingsDirectory/monitor.cfg
[[nodiscard]] std::string MonitorFilePath(const std::string& settingsDirectory);

// The file's bytes for the first `count` records of `table`; the passwords
// are never written.
[[nodiscard]] std::vector<uint8_t> SerializeMonitorList(const DeviceTable& table, int count);

// At start, on an empty monitor list: fills it from monitor.cfg. A missing
// file leaves it empty without a word; a size that is not a whole number of
// records is reported and leaves it empty. Records without an address are
// left out, here and in MonitorLoad: nothing could ever poll them.
void MonitorRestore(DeviceLists& lists, UiOps& ui, const std::string& settingsDirectory);

// Writes every monitored switch to monitor.cfg; reports nothing. False when
// the file could not be written, the previous one then left as it was.
bool MonitorSave(const DeviceLists& lists, const std::string& settingsDirectory);

// As MonitorSave, to a file the user names; nothing when cancelled.
bool MonitorSaveAs(const DeviceLists& lists, UiOps& ui);

// Adds the switches of a file the user chooses to those already monitored,
// skipping (with a warning each) those whose address or MAC is there already.
// The list never grows past 256: the rest of the file is left out, said once.
void MonitorLoad(DeviceLists& lists, UiOps& ui);

}  // namespace tamblor
