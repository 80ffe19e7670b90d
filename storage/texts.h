#pragma once
// Texts of the monitor list file and the event log, exactly as the switches'
// administrators know them (blanks, line breaks and spelling included).
#include <string_view>

namespace tamblor::text {

// Event log.
inline constexpr std::string_view kEventLogFileName = "syslog.log";
inline constexpr std::string_view kEventLogNotExist = "syslog.log not exit";
inline constexpr std::string_view kNotAliveEnd = " Not alive \r\n";
inline constexpr std::string_view kTrapLinePrefix = "Trap :";
inline constexpr std::string_view kUpgradeFailFormat = "Upgrade fail, translate %ld/%ld bytes";

// Monitor list file.
inline constexpr std::string_view kMonitorFileName = "monitor.cfg";
inline constexpr std::string_view kMonitorSaveAsName = "Default.cfg";
inline constexpr std::string_view kMonitorFileFilter = "config File (*.cfg)|*.cfg||";
inline constexpr std::string_view kConfigFileError = "Config File Error";
inline constexpr std::string_view kDuplicateIpInMonitorList = "Duplicate ip in monitor list";
inline constexpr std::string_view kDuplicateDeviceInMonitorList = "Duplicate device in monitor list";

}  // namespace tamblor::text
