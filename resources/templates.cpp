/*
 * Describes each dialog and the main menu as constexpr tables and offers lookups by id over them.
 * A DialogTemplate gives a dialog's caption, size, font, style, menu id and control array. A
 * ControlTemplate gives id, kind, text, position and size, then flags and an image id where
 * needed. The menu is a tree of MenuItemTemplate arrays in which each popup stores a pointer to
 * its child array and that array's count. All the tables are static, so the pointers and spans the
 * lookups return stay valid for the life of the program.
 */
#include "resources/templates.h"

#include <array>

#include "platform/dialog_view.h"

namespace tamblor {

namespace {

using enum ControlKind;
using F = ControlFlag;
using namespace res;

// This flag is shared by the focusable controls; labels, group boxes and pictures leave their
// flags out.
constexpr F kTab = F::TabStop;
// Every dialog has a system menu and a modal frame, and the main window adds a minimize box to
// these.
constexpr DialogStyle kDialogFrame = DialogStyle::SystemMenu | DialogStyle::ModalFrame;

// 102: the main window. Pictures are sized to their bitmaps.
constexpr std::array kMainControls = {
    ControlTemplate{kNoId, GroupBox, "Discovery List", 18, 0, 368, 133},
    ControlTemplate{kDiscoveryButton, PushButton, "Discovery", 307, 118, 72, 12, kTab},
    ControlTemplate{kAddToMonitorButton, PushButton, "Add to monitor list", 151, 137, 72, 12, kTab},
    ControlTemplate{kViewTrapButton, PushButton, "View trap", 45, 269, 72, 12, kTab},
    ControlTemplate{kAddItemButton, PushButton, "Add item", 223, 269, 72, 12, kTab},
    ControlTemplate{kDeleteItemButton, PushButton, "Delete item", 307, 269, 72, 12, kTab},
    ControlTemplate{kConfigurationButton, PushButton, "Configuration setting", 24, 295, 72, 12, kTab},
    ControlTemplate{kPasswordChangeButton, PushButton, "Password change", 118, 295, 72, 12, kTab},
    ControlTemplate{kFirmwareUpgradeButton, PushButton, "Firmware upgrade", 214, 295, 72, 12, kTab},
    ControlTemplate{kWebAccessButton, PushButton, "Web access", 307, 295, 72, 12, kTab},
    ControlTemplate{kDiscoveryList, ListView, "", 26, 10, 353, 106},
    ControlTemplate{kNoId, GroupBox, "Monitor List", 18, 148, 368, 136},
    ControlTemplate{kMonitorList, ListView, "", 26, 159, 353, 108},
    ControlTemplate{kTrapIndicator, Picture, "", 26, 270, 0, 0, F::None, kTrapIdleBitmap},
    ControlTemplate{kNoId, Picture, "", 228, 138, 0, 0, F::None, kArrowBitmap},
    ControlTemplate{kNoId, GroupBox, "Device Setting", 18, 284, 368, 28},
    ControlTemplate{kExitButton, PushButton, "Exit", 307, 315, 72, 12, kTab},
};

// 133: Remote IP.
constexpr std::array kRemoteIpControls = {
    ControlTemplate{kRemoteIpAddress, Ipv4Address, "", 78, 18, 128, 12, kTab},
    ControlTemplate{kIdOk, DefaultPushButton, "Apply", 19, 40, 72, 12, kTab},
    ControlTemplate{kIdCancel, PushButton, "Cancel", 136, 40, 72, 12, kTab},
    ControlTemplate{kNoId, CenteredText, "IP Address", 7, 20, 66, 10},
};

// 134: Configuration setting. Labels at x 14 and 228, a row every 15 units
// from y 15; each control stands 2 units higher than its label so that the
// texts line up.
constexpr std::array kConfigurationControls = {
    ControlTemplate{kNoId, Text, "Product name", 14, 15, 60, 8},
    ControlTemplate{kConfigProductName, Edit, "", 78, 13, 120, 12, F::ReadOnly | kTab},
    ControlTemplate{kNoId, Text, "MAC Address", 228, 15, 60, 8},
    ControlTemplate{kConfigMacAddress, Edit, "", 292, 13, 92, 12, F::ReadOnly | kTab},
    ControlTemplate{kNoId, Text, "IP Address", 14, 30, 60, 8},
    ControlTemplate{kConfigIpAddress, Ipv4Address, "", 78, 28, 120, 12, kTab},
    ControlTemplate{kNoId, Text, "Subnet mask", 228, 30, 60, 8},
    ControlTemplate{kConfigSubnetMask, Ipv4Address, "", 292, 28, 92, 12, kTab},
    ControlTemplate{kNoId, Text, "Gateway", 14, 45, 60, 8},
    ControlTemplate{kConfigGateway, Ipv4Address, "", 78, 43, 120, 12, kTab},
    ControlTemplate{kNoId, Text, "Set trap to", 228, 45, 60, 8},
    ControlTemplate{kConfigTrapIp, Ipv4Address, "", 292, 43, 92, 12, kTab},
    ControlTemplate{kNoId, Text, "System name", 14, 60, 60, 8},
    ControlTemplate{kConfigSystemName, Edit, "", 78, 58, 120, 12, kTab},
    ControlTemplate{kNoId, Text, "Location", 228, 60, 60, 8},
    ControlTemplate{kConfigLocation, Edit, "", 292, 58, 92, 12, kTab},
    ControlTemplate{kNoId, Text, "Password", 14, 75, 60, 8},
    ControlTemplate{kConfigPassword, Edit, "", 78, 73, 120, 12, F::Password | kTab},
    ControlTemplate{kConfigSetButton, PushButton, "Set", 78, 95, 72, 12, kTab},
    ControlTemplate{kSettingsCancelButton, PushButton, "Cancel", 312, 95, 72, 12, kTab},
};

// 135: Trap information.
constexpr std::array kTrapInfoControls = {
    ControlTemplate{kTrapList, ListView, "", 16, 15, 375, 142, kTab},
    ControlTemplate{kClearAllButton, PushButton, "Clear all", 16, 170, 72, 10, kTab},
    ControlTemplate{kIdOk, DefaultPushButton, "OK", 318, 168, 72, 12, kTab},
};

// 138: About.
constexpr std::array kAboutControls = {
    ControlTemplate{kIdOk, DefaultPushButton, "OK", 148, 53, 50, 14, kTab},
    ControlTemplate{kNoId, Icon, "", 15, 6, 20, 20, F::None, kProgramIcon},
    ControlTemplate{kNoId, Text, "Protocol Version 2.001.001", 52, 24, 137, 8},
};

// 139: Password change. Label rows at y 17 and 34, buttons at y 55.
constexpr std::array kPasswordControls = {
    ControlTemplate{kNoId, Text, "New password", 14, 17, 66, 8},
    ControlTemplate{kNewPassword, Edit, "", 84, 15, 90, 12, F::Password | kTab},
    ControlTemplate{kNoId, Text, "Confirm password", 190, 17, 66, 8},
    ControlTemplate{kConfirmPassword, Edit, "", 262, 15, 94, 12, F::Password | kTab},
    ControlTemplate{kNoId, Text, "Original password", 14, 34, 66, 8},
    ControlTemplate{kOriginalPassword, Edit, "", 84, 32, 90, 12, F::Password | kTab},
    ControlTemplate{kPasswordSetButton, PushButton, "Set", 84, 55, 72, 12, kTab},
    ControlTemplate{kSettingsCancelButton, PushButton, "Cancel", 284, 55, 72, 12, kTab},
};

// 142: Firmware Upgrade, in its own creation order. The password and path
// edits are no tab stops, as the switches' tool has them.
constexpr std::array kFirmwareControls = {
    ControlTemplate{kIdCancel, PushButton, "Cancel", 156, 117, 70, 12, kTab},
    ControlTemplate{kNoId, Text, "Device IP", 17, 13, 55, 8},
    ControlTemplate{kNoId, Text, "Device Mac", 17, 29, 52, 8},
    ControlTemplate{kUpgradeDeviceMac, Edit, "", 76, 27, 115, 12, F::ReadOnly | kTab},
    ControlTemplate{kUpgradeStartButton, PushButton, "Start", 17, 117, 70, 12, kTab},
    ControlTemplate{kNoId, Text, "Password", 17, 72, 42, 8},
    ControlTemplate{kUpgradePassword, Edit, "", 76, 70, 115, 12, F::Password},
    ControlTemplate{kUpgradeDeviceIp, Edit, "", 76, 11, 115, 12, F::ReadOnly | kTab},
    ControlTemplate{kNoId, GroupBox, "Device information", 7, 1, 231, 43},
    ControlTemplate{kNoId, Text, "Firmware Path", 17, 55, 50, 8},
    ControlTemplate{kUpgradeImagePath, Edit, "", 76, 53, 115, 12},
    ControlTemplate{kNoId, GroupBox, "Upgrade setting", 7, 44, 231, 43},
    ControlTemplate{kNoId, Text, "Upgrade State", 17, 95, 50, 8},
    ControlTemplate{kUpgradeState, Edit, "", 76, 93, 162, 12, F::ReadOnly | kTab},
    ControlTemplate{kUpgradeBrowseButton, PushButton, "Browse", 196, 53, 30, 12, kTab},
};

// One entry per dialog id; FindTemplate returns the first match, so each id must appear only once.
// Sizes are width then height, so the main window is 403 by 333. Only the main window passes a
// menu id (132) and the others pass 0. The About box alone uses a different font.
constexpr std::array kTemplates = {
    DialogTemplate{kMainDialog, "ZRN4810XK-2B Utility", 403, 333, "Arial", 8,
                   kDialogFrame | DialogStyle::MinimizeBox, kMainMenu, kMainControls},
    DialogTemplate{kRemoteIpDialog, "Remote IP", 232, 59, "Arial", 8, kDialogFrame, 0, kRemoteIpControls},
    DialogTemplate{kConfigurationDialog, "Configuration setting", 398, 115, "Arial", 8, kDialogFrame, 0,
                   kConfigurationControls},
    DialogTemplate{kTrapInfoDialog, "Trap information", 407, 187, "Arial", 8, kDialogFrame, 0, kTrapInfoControls},
    DialogTemplate{kAboutDialog, "About", 218, 72, "MS Sans Serif", 8, kDialogFrame, 0, kAboutControls},
    DialogTemplate{kPasswordDialog, "Password change", 370, 74, "Arial", 8, kDialogFrame, 0, kPasswordControls},
    DialogTemplate{kFirmwareDialog, "Firmware Upgrade", 245, 136, "Arial", 8, kDialogFrame, 0, kFirmwareControls},
};

// Menu 132: no check marks in the resource, no access keys.
constexpr std::array kFileItems = {
    MenuItemTemplate{MenuItemKind::Command, kMenuMonitorSave, "Monitor save"},
    MenuItemTemplate{MenuItemKind::Command, kMenuMonitorSaveAs, "Monitor save as"},
    MenuItemTemplate{MenuItemKind::Command, kMenuMonitorLoad, "Monitor load"},
    MenuItemTemplate{MenuItemKind::Separator, 0, ""},
    MenuItemTemplate{MenuItemKind::Command, kMenuExit, "Exit"},
};
// Items appear in the popup in array order, and a separator takes id 0 and empty text, like the
// one before Exit in the File menu.
constexpr std::array kViewItems = {
    MenuItemTemplate{MenuItemKind::Command, kMenuViewLog, "View log"},
    MenuItemTemplate{MenuItemKind::Command, kMenuClearLog, "Clear log"},
};
// Must be declared before kOptionItems, whose popup entry stores kRefreshItems.data() and its
// size.
constexpr std::array kRefreshItems = {
    MenuItemTemplate{MenuItemKind::Command, kMenuRefresh15s, "15 secs"},
    MenuItemTemplate{MenuItemKind::Command, kMenuRefresh30s, "30 secs"},
    MenuItemTemplate{MenuItemKind::Command, kMenuRefresh1min, "1 min"},
    MenuItemTemplate{MenuItemKind::Command, kMenuRefresh2min, "2 mins"},
    MenuItemTemplate{MenuItemKind::Command, kMenuRefresh5min, "5 mins"},
};
// The Option menu holds a single popup, so Refresh time is a submenu two levels below the bar; its
// stored count, int(kRefreshItems.size()), is 5.
constexpr std::array kOptionItems = {
    MenuItemTemplate{MenuItemKind::Popup, 0, "Refresh time", kRefreshItems.data(), int(kRefreshItems.size())},
};
// A popup of one command. Like every child array it has no terminating entry, because the parent's
// stored count gives its length.
constexpr std::array kHelpItems = {
    MenuItemTemplate{MenuItemKind::Command, kMenuAbout, "About"},
};
// The top-level bar has four popups, each with id 0 because only command items carry a command id.
// Each stores a child pointer and a count; for example, File points to kFileItems with 5 items,
// the separator included.
constexpr std::array kMainMenuBar = {
    MenuItemTemplate{MenuItemKind::Popup, 0, "File", kFileItems.data(), int(kFileItems.size())},
    MenuItemTemplate{MenuItemKind::Popup, 0, "View", kViewItems.data(), int(kViewItems.size())},
    MenuItemTemplate{MenuItemKind::Popup, 0, "Option", kOptionItems.data(), int(kOptionItems.size())},
    MenuItemTemplate{MenuItemKind::Popup, 0, "Help", kHelpItems.data(), int(kHelpItems.size())},
};
// The only menu, 132, paired with its bar; FindMenu searches this list.
constexpr MenuTemplate kMenus[] = {{kMainMenu, kMainMenuBar}};

}  // namespace

// Scans the seven dialogs in order and returns nullptr for an id with no template, such as 132 (a
// menu) or any control id.
const DialogTemplate* FindTemplate(int id) {
    for (const auto& t : kTemplates)
        if (t.id == id) return &t;
    return nullptr;
}

// Returns all seven templates in table order, main window first; the span views the static array,
// so nothing is copied and it never goes stale.
std::span<const DialogTemplate> AllTemplates() { return kTemplates; }

// Uses the same scan over kMenus: 132 gives the main menu bar and any other id gives nullptr.
const MenuTemplate* FindMenu(int id) {
    for (const auto& m : kMenus)
        if (m.id == id) return &m;
    return nullptr;
}

}  // namespace tamblor
