#include "dialogs/trap_info_dialog.h"

#include <array>
#include <string>
#include <string_view>

#include "protocol/device_record.h"
#include "resources/resource_ids.h"

namespace tamblor {

namespace {

struct ColumnLayout {
    std::string_view heading;
    int width;
};
// All left-aligned; the last column stays empty.
constexpr std::array<ColumnLayout, kTrapColumnCount> kColumns = {
    {{"S", 20}, {"Time", 100}, {"IP", 100}, {"Event", 800}, {" ", 30}}};

}  // namespace

void TrapInfoDialog::init(DialogView& view) {
    for (const ColumnLayout& column : kColumns)
        list_.insertColumn({std::string(column.heading), ColumnAlignment::Left, column.width});
    // Entry 1499 is never used, so the loop always meets an empty text; the
    // bound is for a table filled by other hands.
    for (int i = 0; i < kTrapEntries; ++i) {
        const TrapEntry& entry = traps_.entries[static_cast<size_t>(i)];
        if (FieldText(entry.text).empty()) break;
        const int image = entry.image == kTrapRead ? ListModel::kNoImage : entry.image;
        const int row = list_.insertRow(i, "", image, static_cast<uint32_t>(i));
        list_.setCell(row, kTrapTime, FieldText(entry.timeText));
        list_.setCell(row, kTrapIp, FieldText(entry.ipText));
        list_.setCell(row, kTrapEvent, FieldText(entry.text));
    }
    view.bindList(res::kTrapList, list_);
}

void TrapInfoDialog::command(int id) {
    if (id == res::kClearAllButton) return clearAll();
    DialogLogic::command(id);
}

void TrapInfoDialog::listNotify(int listId, const ListNotify& notify) {
    if (listId != res::kTrapList) return;
    if (notify.kind == ListNotify::Kind::Click) markFirstSelectedRead();
    if (notify.kind == ListNotify::Kind::ColumnClick) sortBy(notify.column);
}

void TrapInfoDialog::markFirstSelectedRead() {
    // The selection, not the row under the mouse, names the trap.
    const int row = list_.firstSelected();
    if (row < 0) return;
    const uint32_t index = list_.itemValue(row);
    if (index >= static_cast<uint32_t>(kTrapEntries)) return;
    traps_.entries[index].image = kTrapRead;
    // Only the image goes: texts, place and selection stay.
    list_.setImage(row, ListModel::kNoImage);
}

void TrapInfoDialog::clearAll() {
    list_.deleteAllRows();
    traps_.clear();
}

void TrapInfoDialog::sortBy(int column) {
    // Inverted before anything else, also for the heading that sorts nothing.
    sortAscending_ = !sortAscending_;
    const bool ascending = sortAscending_;
    ListModel& list = list_;
    if (column == kTrapStatus) {
        list.sort([&list, ascending](uint32_t a, uint32_t b) {
            const int ia = list.image(list.findItemValue(a));
            const int ib = list.image(list.findItemValue(b));
            if (ia == ib) return 0;
            return (ia < ib) == ascending ? -1 : 1;
        });
        return;
    }
    if (column != kTrapTime && column != kTrapIp && column != kTrapEvent) return;
    list.sort([&list, ascending, column](uint32_t a, uint32_t b) {
        // std::string compares as unsigned bytes, a prefix first: the order wanted.
        const int order = list.cell(list.findItemValue(a), column).compare(list.cell(list.findItemValue(b), column));
        const int sign = order < 0 ? -1 : (order > 0 ? 1 : 0);
        return ascending ? sign : -sign;
    });
}

}  // namespace tamblor
