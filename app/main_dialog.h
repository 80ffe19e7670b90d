#pragma once
// The main window's behaviour: start-up and the three exits, the two lists
// (sorting, one selection at a time), monitor list editing, the device
// actions and their checks, and the menu.
#include <cstdint>

#include "app/program.h"
#include "platform/dialog_view.h"

namespace tamblor {

enum class SelectionOutcome { TooMany, None, Discovery, Monitor };
enum class VersionOutcome { Supported, ProtocolNotSupported, InterfaceNotSupported, InterfaceZero };
enum class ListKind { Discovery = 0, Monitor = 1 };

class MainDialog final : public DialogLogic {
public:
    explicit MainDialog(Program& program) : program_(program) {}

    void init(DialogView& view) override;
    void command(int id) override;
    void listNotify(int listId, const ListNotify& notify) override;
    void closeRequested() override;
    // Enter and Escape never press a button nor close the main window.
    [[nodiscard]] KeyRule keyRule() const override { return KeyRule::KeepEnterEscape; }

    // The checks every single-switch action starts with.
    [[nodiscard]] SelectionOutcome selectionRule() const;
    // Finds the first selected row's record in `list`; `slot` is set whatever
    // the outcome.
    [[nodiscard]] VersionOutcome versionTest(ListKind list, int& slot) const;

private:
    void discover();
    void addToMonitorList();
    void addFromDiscoveryDoubleClick();
    void addItem();
    void deleteItem();
    void viewTrap();
    void configurationSetting();
    void passwordChange();
    void webAccess();
    void monitorDoubleClick();
    void chooseRefreshTime(int commandId);
    void about();
    void exit(int result);

    // Moves discovery record `d` into the next monitor slot, or refuses it;
    // true when it moved.
    bool moveToMonitor(int d, int discoveryCount);
    // The checks of Configuration setting and Password change; true when
    // the selected switch was accepted (selection variables set).
    bool acceptSettingsTarget();
    void openBrowser(int monitorSlot);
    void sortList(ListKind list, int column);
    void repackMonitor();
    void error(std::string_view text);

    Program& program_;
    // Shared by both lists: inverted by every heading click, in either list.
    bool sortAscending_ = true;
};

}  // namespace tamblor
