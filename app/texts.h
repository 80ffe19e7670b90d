/*
 * Message and caption texts for the main window and the Remote IP dialog, grouped by the actions
 * that show them.
 */
#pragma once
// Texts of the main window, its lists and the Remote IP dialog, exactly as
// the switches' administrators know them.
#include <string_view>

namespace tamblor::text {

inline constexpr std::string_view kCaptionWarning = "Warning";
inline constexpr std::string_view kCaptionAddFail = "Add fail";
// The leading space is part of the caption of the illegal-address box.
inline constexpr std::string_view kCaptionSpaceError = " Error";

// Monitor list editing.
inline constexpr std::string_view kDuplicateIp = "Duplicate ip ";
// Shown when the monitor table already holds kTableSlots records.
inline constexpr std::string_view kMonitorListFull = "out of 256 device in monitor list";
// Shown by Add item when the typed address is already in either table.
inline constexpr std::string_view kDuplicateTypedIp = "Duplicate IP in monitor list or discovery list";
inline constexpr std::string_view kIllegalIp = "IP address is illegal";
inline constexpr std::string_view kConfirmDelete = "Are you sure to delete this item ?";

// Device actions.
inline constexpr std::string_view kOnlyOneDevice = "Only one device can be selected";
inline constexpr std::string_view kSelectOneDevice = "Please select one device";
inline constexpr std::string_view kSelectOneMonitorDevice = "Please select one device in the monitor list";
inline constexpr std::string_view kOnlyMonitorDevicesWeb = "Only the devices in the monitor list can entry the web";
inline constexpr std::string_view kProtocolNotSupported = "agent protocol version not support";
inline constexpr std::string_view kInterfaceNotSupported = "agent interface version not support";
// Holds a line break. Shown for a discovery-list switch in loader mode, and by the web actions.
inline constexpr std::string_view kLoaderModeLong = "Agent is in loader mode, it can't set \n it needs firmware upgrade";
inline constexpr std::string_view kLoaderModeShort = "Agent is in loader mode, it can't set";
// Shared by a failed monitor lookup, an unparsable address and a browser that does not open.
inline constexpr std::string_view kBrowserFail = "Browser web fail";

}  // namespace tamblor::text
