/*
 * Exercises ListModel through its public calls: row insertion and lookup by item value, selection
 * bookkeeping, sorting, and the item-changing handler that fires before a selection flips. Each
 * test starts from the same three-row model. The last test wires two models' handlers so that each
 * clears the other's selection, and checks that this chain stops and leaves a known state.
 */
#include "platform/list_model.h"

#include <gtest/gtest.h>

namespace tamblor {
namespace {

// Two columns, and rows "r0" to "r2" at positions 0 to 2 with item values 10 to 12 and no image,
// so values and positions can be told apart in the lookups.
ListModel ThreeRows() {
    ListModel m;
    m.insertColumn({"A"});
    m.insertColumn({"B"});
    for (int i = 0; i < 3; ++i) m.insertRow(i, "r" + std::to_string(i), ListModel::kNoImage, 10 + i);
    return m;
}

TEST(ListModel, InsertRenumbersPositionsAndClampsToTheEnd) {
    ListModel m = ThreeRows();
    // insertRow returns the position it used. Inserting at 1 pushes "r1" down to row 2. With four
    // rows, asking for position 50 clamps to the end, giving 4.
    EXPECT_EQ(m.insertRow(1, "new", 1, 99), 1);
    EXPECT_EQ(m.cell(2, 0), "r1");
    EXPECT_EQ(m.insertRow(50, "last", 0, 98), 4);
    EXPECT_EQ(m.rowCount(), 5);
    // findItemValue returns the current row holding that value, and -1 when no row has it, so 98
    // maps to the clamped row 4.
    EXPECT_EQ(m.findItemValue(98), 4);
    EXPECT_EQ(m.findItemValue(7), -1);
    EXPECT_EQ(m.cell(9, 0), "") << "out of range reads empty";
}

TEST(ListModel, ItemChangingComesBeforeEverySelectionChangeOnly) {
    ListModel m = ThreeRows();
    std::vector<std::pair<int, bool>> seen;
    // The handler reads the selection state while it runs. The expected {1,false} then {1,true}
    // therefore shows it runs before each real change. Repeating a state and editing a cell do not
    // call it.
    m.setItemChangingHandler([&](int row) { seen.push_back({row, m.isSelected(row)}); });
    m.setSelected(1, true);
    m.setSelected(1, true);  // no change, no notification
    m.setCell(1, 1, "x");
    m.setSelected(1, false);
    EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{1, false}, {1, true}}));
}

TEST(ListModel, SelectedRowsAscending) {
    ListModel m = ThreeRows();
    m.setSelected(2, true);
    m.setSelected(0, true);
    EXPECT_EQ(m.selectedRows(), (std::vector<int>{0, 2}));
    EXPECT_EQ(m.firstSelected(), 0);
    EXPECT_EQ(m.selectedCount(), 2);
    // Removing row 0 drops its selection, and the selected row 2 moves down to position 1.
    m.deleteRow(0);
    EXPECT_EQ(m.selectedRows(), (std::vector<int>{1}));
}

TEST(ListModel, SortComparesByItemValueWhileRowsCanBeLookedUp) {
    ListModel m = ThreeRows();
    m.setCell(0, 1, "b");
    m.setCell(1, 1, "c");
    m.setCell(2, 1, "a");
    m.setSelected(1, true);
    // The comparison finds rows through their item values, as a list view's does.
    m.sort([&](uint32_t a, uint32_t b) { return m.cell(m.findItemValue(a), 1).compare(m.cell(m.findItemValue(b), 1)); });
    EXPECT_EQ(m.cell(0, 0), "r2");
    EXPECT_EQ(m.cell(1, 0), "r0");
    EXPECT_EQ(m.cell(2, 0), "r1");
    EXPECT_TRUE(m.isSelected(2)) << "selection moves with its row";
}

}  // namespace
}  // namespace tamblor

namespace tamblor {
namespace {

TEST(ListModel, TwoListsClearingEachOtherEndWithoutEndlessAnnouncements) {
    ListModel a = ThreeRows();
    ListModel b = ThreeRows();
    a.setSelected(0, true);
    b.setSelected(0, true);
    b.setSelected(1, true);
    int announcements = 0;
    // Each list clears the other's selection before any change of its own.
    a.setItemChangingHandler([&](int) {
        ++announcements;
        if (b.firstSelected() >= 0) b.setSelected(b.firstSelected(), false);
    });
    b.setItemChangingHandler([&](int) {
        ++announcements;
        for (int row : a.selectedRows()) a.setSelected(row, false);
    });
    a.setSelected(0, false);
    EXPECT_LT(announcements, 10);
    EXPECT_FALSE(a.isSelected(0));
    EXPECT_EQ(b.selectedRows(), std::vector<int>{1});
}

}  // namespace
}  // namespace tamblor
