/*
 * Every override only stores into or reads from one public map, set or field keyed by control id,
 * so a test can preset what the dialog logic will read and inspect afterwards what it wrote.
 */
#pragma once
// A DialogView without windows: controls are values a test sets and reads.
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/dialog_view.h"
#include "platform/list_model.h"

namespace tamblor::testing {

class FakeDialogView final : public DialogView {
public:
    std::string text(int id) const override;
    void setText(int id, std::string_view text) override { texts[id] = std::string(text); }
    uint32_t address(int id) const override;
    void setAddress(int id, uint32_t address) override { addresses[id] = address; }
    // Keeps only a pointer, so the model must outlive any use of lists.
    void bindList(int id, ListModel& model) override { lists[id] = &model; }
    void setPicture(int id, int bitmapId) override { pictures[id] = bitmapId; }
    void setEnabled(int id, bool enabled) override;
    void setMenuChecked(int commandId, bool checked) override;
    bool menuChecked(int commandId) const override { return checkedItems.count(commandId) != 0; }
    void endDialog(int result) override { endedWith = result; }

    std::map<int, std::string> texts;
    std::map<int, uint32_t> addresses;
    std::map<int, ListModel*> lists;
    std::map<int, int> pictures;
    std::set<int> disabled;
    std::set<int> checkedItems;
    // Empty until endDialog is called, so a test can tell a dialog still open from one ended with
    // any result, including zero.
    std::optional<int> endedWith;
};

}  // namespace tamblor::testing
