/*
 * Gives the numeric ids shared by the dialog templates, the image tables and the code that handles
 * commands, so every side names a window, control or image by the same constant. No dialog, menu
 * or image id (102 to 142) repeats another. Control ids lie in 1000 to 1074 and menu commands in
 * 32771 to 32791, and a control id only needs to be unique within its own dialog.
 */
#pragma once
// Ids of the program's windows, controls, menu commands and images. The
// numbers are the switches' tool's own; dialogs find their controls by them.

namespace tamblor::res {

// Dialog templates and the menu.
inline constexpr int kMainDialog = 102;
inline constexpr int kMainMenu = 132;
inline constexpr int kRemoteIpDialog = 133;
inline constexpr int kConfigurationDialog = 134;
inline constexpr int kTrapInfoDialog = 135;
inline constexpr int kAboutDialog = 138;
inline constexpr int kPasswordDialog = 139;
inline constexpr int kFirmwareDialog = 142;

// Images.
inline constexpr int kProgramIcon = 128;
inline constexpr int kArrowBitmap = 129;
inline constexpr int kTrapIdleBitmap = 130;
inline constexpr int kTrapArrivedBitmap = 131;
inline constexpr int kUnreadIcon = 136;    // status image 0
inline constexpr int kNotAliveIcon = 137;  // status image 1

// Controls that stand for "none" in a template.
inline constexpr int kNoId = -1;

// Main window (102).
inline constexpr int kDiscoveryList = 1000;
inline constexpr int kDiscoveryButton = 1001;
inline constexpr int kAddToMonitorButton = 1002;
inline constexpr int kMonitorList = 1003;
inline constexpr int kDeleteItemButton = 1004;
inline constexpr int kAddItemButton = 1005;
inline constexpr int kTrapIndicator = 1006;
inline constexpr int kViewTrapButton = 1007;
inline constexpr int kPasswordChangeButton = 1008;
inline constexpr int kConfigurationButton = 1009;
inline constexpr int kWebAccessButton = 1015;
inline constexpr int kFirmwareUpgradeButton = 1042;
inline constexpr int kExitButton = 1053;

// Remote IP (133).
inline constexpr int kRemoteIpAddress = 1010;

// Configuration setting (134).
inline constexpr int kConfigSetButton = 1011;
inline constexpr int kConfigPassword = 1022;
inline constexpr int kConfigProductName = 1024;
inline constexpr int kConfigSystemName = 1027;
inline constexpr int kConfigMacAddress = 1028;
inline constexpr int kConfigLocation = 1031;
inline constexpr int kConfigIpAddress = 1033;
inline constexpr int kConfigGateway = 1034;
inline constexpr int kConfigTrapIp = 1035;
inline constexpr int kConfigSubnetMask = 1036;
// The value 1015 serves five controls: this cancel button in both 134 and 139, Web access in 102,
// Clear all in 135 and Start in 142. Each dialog holds it only once, so a lookup by dialog and id
// still finds a single control.
inline constexpr int kSettingsCancelButton = 1015;  // 134 and 139

// Trap information (135).
inline constexpr int kTrapList = 1014;
inline constexpr int kClearAllButton = 1015;

// Password change (139).
inline constexpr int kOriginalPassword = 1016;
inline constexpr int kNewPassword = 1021;
inline constexpr int kConfirmPassword = 1023;
inline constexpr int kPasswordSetButton = 1032;

// Firmware upgrade (142).
inline constexpr int kUpgradeStartButton = 1015;
inline constexpr int kUpgradeImagePath = 1045;
inline constexpr int kUpgradeDeviceIp = 1060;
inline constexpr int kUpgradeDeviceMac = 1061;
inline constexpr int kUpgradePassword = 1070;
inline constexpr int kUpgradeState = 1073;
inline constexpr int kUpgradeBrowseButton = 1074;

// Menu 132.
inline constexpr int kMenuMonitorSave = 32771;
// Save, load and save as are numbered 32771, 32773 and 32775, which is not their order in the
// menu.
inline constexpr int kMenuMonitorLoad = 32773;
inline constexpr int kMenuExit = 32774;
inline constexpr int kMenuMonitorSaveAs = 32775;
inline constexpr int kMenuViewLog = 32776;
// The five refresh commands are consecutive, 32778 to 32782, running from 15 seconds to 5 minutes;
// 32777 and the gaps between the other commands have no constant here.
inline constexpr int kMenuRefresh15s = 32778;
inline constexpr int kMenuRefresh30s = 32779;
inline constexpr int kMenuRefresh1min = 32780;
inline constexpr int kMenuRefresh2min = 32781;
inline constexpr int kMenuRefresh5min = 32782;
inline constexpr int kMenuAbout = 32783;
inline constexpr int kMenuClearLog = 32791;

}  // namespace tamblor::res
