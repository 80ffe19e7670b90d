#pragma once
// The program's windows and its menu as data: a dialog's caption, size in
// dialog units, font and controls, as the platform's resource compiler would
// hold them. The Qt host builds real windows from these.
#include <cstdint>
#include <span>
#include <string_view>

#include "resources/resource_ids.h"

namespace tamblor {

enum class ControlKind {
    PushButton,
    DefaultPushButton,
    GroupBox,
    Text,          // static text, left-aligned
    CenteredText,  // static text, centred
    Edit,          // single line, scrolls horizontally
    Ipv4Address,
    ListView,      // report view, several rows selectable
    Picture,       // a bitmap, the control sized to it
    Icon,          // an icon, the control sized to it
};

enum class ControlFlag : uint32_t {
    None = 0,
    ReadOnly = 1u << 0,
    Password = 1u << 1,  // characters masked
    TabStop = 1u << 2,
};

[[nodiscard]] constexpr ControlFlag operator|(ControlFlag a, ControlFlag b) {
    return static_cast<ControlFlag>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
[[nodiscard]] constexpr bool HasFlag(ControlFlag set, ControlFlag flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) != 0;
}

enum class DialogStyle : uint32_t {
    None = 0,
    SystemMenu = 1u << 0,
    MinimizeBox = 1u << 1,
    ModalFrame = 1u << 2,
};

[[nodiscard]] constexpr DialogStyle operator|(DialogStyle a, DialogStyle b) {
    return static_cast<DialogStyle>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
[[nodiscard]] constexpr bool HasStyle(DialogStyle set, DialogStyle style) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(style)) != 0;
}

struct ControlTemplate {
    int id = res::kNoId;
    ControlKind kind = ControlKind::Text;
    std::string_view text;
    // Dialog units. Pictures and icons take their image's size instead.
    int x = 0, y = 0, width = 0, height = 0;
    ControlFlag flags = ControlFlag::None;
    int imageId = 0;  // Picture: bitmap id; Icon: icon id
};

struct DialogTemplate {
    int id = 0;
    std::string_view caption;
    int width = 0, height = 0;  // client area, dialog units
    std::string_view fontName;
    int fontPointSize = 8;
    DialogStyle style = DialogStyle::None;
    int menuId = 0;  // 0: no menu
    // Template order: creation order and tab order.
    std::span<const ControlTemplate> controls;
};

enum class MenuItemKind { Command, Separator, Popup };

struct MenuItemTemplate {
    MenuItemKind kind = MenuItemKind::Command;
    int commandId = 0;
    std::string_view text;
    const MenuItemTemplate* items = nullptr;  // Popup: its items
    int itemCount = 0;

    [[nodiscard]] std::span<const MenuItemTemplate> children() const { return {items, static_cast<size_t>(itemCount)}; }
};

struct MenuTemplate {
    int id = 0;
    std::span<const MenuItemTemplate> popups;  // the menu bar, left to right
};

[[nodiscard]] const DialogTemplate* FindTemplate(int id);
[[nodiscard]] std::span<const DialogTemplate> AllTemplates();
[[nodiscard]] const MenuTemplate* FindMenu(int id);

}  // namespace tamblor
