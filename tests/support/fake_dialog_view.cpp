/*
 * Reads return the last value set for an id, or an empty string or zero when none was; enable and
 * check states are kept as sets of ids.
 */
#include "tests/support/fake_dialog_view.h"

namespace tamblor::testing {

std::string FakeDialogView::text(int id) const {
    const auto it = texts.find(id);
    return it == texts.end() ? std::string() : it->second;
}

uint32_t FakeDialogView::address(int id) const {
    const auto it = addresses.find(id);
    return it == addresses.end() ? 0 : it->second;
}

// Absence means enabled: only disabled ids are stored.
void FakeDialogView::setEnabled(int id, bool enabled) {
    if (enabled)
        disabled.erase(id);
    else
        disabled.insert(id);
}

void FakeDialogView::setMenuChecked(int commandId, bool checked) {
    if (checked)
        checkedItems.insert(commandId);
    else
        checkedItems.erase(commandId);
}

}  // namespace tamblor::testing
