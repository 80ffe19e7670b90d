// The trap window over the program's trap table: building the list, marking
// traps read, sorting, "Clear all", and its opening from the main window.
#include "dialogs/trap_info_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/main_dialog.h"
#include "protocol/device_record.h"
#include "protocol/settings_file.h"
#include "resources/resource_ids.h"
#include "tests/support/fake_dialog_view.h"
#include "tests/support/fake_network.h"
#include "tests/support/recording_ui.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_scheduler.h"

namespace tamblor {
namespace {

using testing::FakeDialogView;
using testing::RecordingUi;

// One row of the fixture table; image is kTrapUnread or kTrapRead as stored in the table.
struct Trap {
    const char* time;
    const char* ip;
    const char* text;
    int32_t image;
};

// Times of two years (the text sorts by month first), addresses that sort
// differently as text and as numbers, an event text with a byte above 127,
// and read and unread traps.
constexpr Trap kTraps[] = {
    {"12/31/2023 23:59:59", "192.168.1.10", "link up", kTrapUnread},
    {"01/02/2024 08:00:00", "192.168.1.100", "Link down", kTrapRead},
    {"06/15/2023 12:00:00", "192.168.1.9", "\xB0" "C over limit", kTrapUnread},
    {"01/02/2024 07:59:59", "10.0.0.1", "link up port 2", kTrapRead},
};

// Stands in for the program's state: the trap table and the sort flag, both handed to each new
// TrapInfoDialog. TrapSort checks that ascending changes after heading clicks, so the dialog
// changes the caller's flag itself.
class TrapWindow : public ::testing::Test {
protected:
    std::unique_ptr<TrapTable> traps = std::make_unique<TrapTable>();
    bool ascending = true;
    FakeDialogView view;
    std::unique_ptr<TrapInfoDialog> dialog;

    void store(const Trap& trap) {
        // trapCount serves as the next free index and is incremented here. Callers must not store
        // more than kTrapEntries traps.
        TrapEntry& entry = traps->entries[static_cast<size_t>(traps->trapCount++)];
        SetFieldText(entry.timeText, trap.time);
        SetFieldText(entry.ipText, trap.ip);
        SetFieldText(entry.text, trap.text);
        entry.image = trap.image;
    }
    void storeAll() {
        for (const Trap& trap : kTraps) store(trap);
    }
    // A fresh window, as every opening is.
    const ListModel& open() {
        // The view is replaced as well as the dialog, so lists and endedWith from an earlier
        // opening cannot leak into the next. Only the table and the flag survive between openings.
        view = FakeDialogView{};
        dialog = std::make_unique<TrapInfoDialog>(*traps, ascending);
        dialog->attach(&view);
        // attach comes before init, so the list the dialog builds is registered in view.lists.
        dialog->init(view);
        return dialog->list();
    }
    // The row and column are -1: the dialog acts on the list's selection, not on where the click
    // landed.
    void click() { dialog->listNotify(res::kTrapList, {ListNotify::Kind::Click, -1, -1}); }
    void heading(int column) { dialog->listNotify(res::kTrapList, {ListNotify::Kind::ColumnClick, -1, column}); }
    // Item values are indices into traps->entries, so the result gives the displayed order of
    // table entries.
    std::vector<uint32_t> order() const {
        std::vector<uint32_t> out;
        for (int row = 0; row < dialog->list().rowCount(); ++row) out.push_back(dialog->list().itemValue(row));
        return out;
    }
    // An unread trap shows image 0 and a read one shows ListModel::kNoImage, as the first test
    // expects.
    std::vector<int> images() const {
        std::vector<int> out;
        for (int row = 0; row < dialog->list().rowCount(); ++row) out.push_back(dialog->list().image(row));
        return out;
    }
    // Every row still shows the texts of the entry its item value names.
    void expectRowsShowTheirEntries() const {
        const ListModel& list = dialog->list();
        for (int row = 0; row < list.rowCount(); ++row) {
            const TrapEntry& entry = traps->entries[list.itemValue(row)];
            EXPECT_EQ(list.cell(row, kTrapStatus), "") << row;
            EXPECT_EQ(list.cell(row, kTrapTime), FieldText(entry.timeText)) << row;
            EXPECT_EQ(list.cell(row, kTrapIp), FieldText(entry.ipText)) << row;
            EXPECT_EQ(list.cell(row, kTrapEvent), FieldText(entry.text)) << row;
            EXPECT_EQ(list.cell(row, kTrapBlank), "") << row;
        }
    }
};

// Rows come in table order, and only the unread entries 0 and 2 show the mark. The event text
// keeps its byte above 127 unchanged.
TEST_F(TrapWindow, ListsTheTableInOrderWithColumnsAndUnreadMarks) {
    storeAll();
    const ListModel& list = open();
    EXPECT_EQ(view.lists.at(res::kTrapList), &list);
    const std::vector<std::pair<std::string, int>> columns = {{"S", 20}, {"Time", 100}, {"IP", 100},
                                                              {"Event", 800}, {" ", 30}};
    ASSERT_EQ(list.columns().size(), columns.size());
    for (size_t i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(list.columns()[i].heading, columns[i].first);
        EXPECT_EQ(list.columns()[i].width, columns[i].second);
        EXPECT_EQ(list.columns()[i].alignment, ColumnAlignment::Left);
    }
    EXPECT_EQ(order(), (std::vector<uint32_t>{0, 1, 2, 3}));
    EXPECT_EQ(images(), (std::vector<int>{0, ListModel::kNoImage, 0, ListModel::kNoImage}));
    EXPECT_EQ(list.cell(2, kTrapEvent), "\xB0" "C over limit");
    expectRowsShowTheirEntries();
    EXPECT_EQ(list.selectedCount(), 0);
    EXPECT_EQ(dialog->keyRule(), KeyRule::DialogManager);
}

// Clear all on an empty table keeps the count at zero and does not close the window.
TEST_F(TrapWindow, EmptyTableGivesEmptyListAndClearAllKeepsItSo) {
    EXPECT_EQ(open().rowCount(), 0);
    dialog->command(res::kClearAllButton);
    EXPECT_EQ(dialog->list().rowCount(), 0);
    EXPECT_EQ(traps->trapCount, 0);
    EXPECT_FALSE(view.endedWith);
}

// Entries 2 and 3 still hold texts, yet listing ends at entry 1 whose text is empty, not at
// trapCount.
TEST_F(TrapWindow, ListStopsAtTheFirstEntryWithEmptyText) {
    storeAll();
    SetFieldText(traps->entries[1].text, "");
    EXPECT_EQ(open().rowCount(), 1);
}

// Filling every entry shows that no row is lost at the table's end; the last row names entry
// kTrapEntries - 1.
TEST_F(TrapWindow, ATableFilledToItsLastEntryListsAllOfIt) {
    for (int i = 0; i < kTrapEntries; ++i) store(kTraps[i % 4]);
    const ListModel& list = open();
    EXPECT_EQ(list.rowCount(), kTrapEntries);
    EXPECT_EQ(list.itemValue(kTrapEntries - 1), static_cast<uint32_t>(kTrapEntries - 1));
}

// Rows 2 and 0 are selected; only the first in row order, row 0, is marked read, and entry 2 stays
// unread. Rows and selection stay in place.
TEST_F(TrapWindow, ClickMarksTheFirstSelectedTrapReadAndKeepsTheRow) {
    storeAll();
    open();
    ListModel& list = *view.lists.at(res::kTrapList);
    list.setSelected(2, true);
    list.setSelected(0, true);
    click();
    EXPECT_EQ(traps->entries[0].image, kTrapRead);
    EXPECT_EQ(traps->entries[2].image, kTrapUnread);
    EXPECT_EQ(images(), (std::vector<int>{ListModel::kNoImage, ListModel::kNoImage, 0, ListModel::kNoImage}));
    EXPECT_EQ(order(), (std::vector<uint32_t>{0, 1, 2, 3}));
    EXPECT_EQ(list.selectedRows(), (std::vector<int>{0, 2}));
    expectRowsShowTheirEntries();

    // Read stays read: the table itself changed.
    open();
    EXPECT_EQ(images(), (std::vector<int>{ListModel::kNoImage, ListModel::kNoImage, 0, ListModel::kNoImage}));
}

// After a descending time sort, rows hold entries 0, 2, 1, 3, so row 1 is entry 2. The click must
// mark entry 2, not entry 1.
TEST_F(TrapWindow, ClickAfterSortingMarksTheTrapShownInTheRow) {
    storeAll();
    open();
    heading(kTrapTime);  // largest first: entry 0, then 2
    ListModel& list = *view.lists.at(res::kTrapList);
    list.setSelected(1, true);
    click();
    EXPECT_EQ(traps->entries[2].image, kTrapRead);
    EXPECT_EQ(traps->entries[1].image, kTrapRead);  // was read already
    EXPECT_EQ(traps->entries[0].image, kTrapUnread);
    EXPECT_EQ(list.itemValue(1), 2u);
    EXPECT_EQ(list.image(1), ListModel::kNoImage);
    EXPECT_TRUE(list.isSelected(1));
    expectRowsShowTheirEntries();
}

// Nothing is selected, so the click leaves the table, the selection and the images alone.
TEST_F(TrapWindow, ClickWhereThereIsNoRowChangesNothing) {
    storeAll();
    open();
    click();
    for (size_t i = 0; i < std::size(kTraps); ++i) EXPECT_EQ(traps->entries[i].image, kTraps[i].image) << i;
    EXPECT_EQ(dialog->list().selectedCount(), 0);
    EXPECT_EQ(images(), (std::vector<int>{0, ListModel::kNoImage, 0, ListModel::kNoImage}));
}

struct SortCase {
    const char* name;
    bool ascendingBefore;  // the program's flag when the window opens
    std::vector<int> headings;
    std::vector<uint32_t> order;
    bool ascendingAfter;
};
void PrintTo(const SortCase& c, std::ostream* os) { *os << c.name; }

// Combines the window fixture with a parameter, so every case gets the same four stored traps.
class TrapSort : public TrapWindow, public ::testing::WithParamInterface<SortCase> {};

// Sorting must never change read marks in the table, only the order of the rows.
TEST_P(TrapSort, HeadingClicksOrderRowsAndFlipTheSharedFlag) {
    const SortCase& c = GetParam();
    storeAll();
    ascending = c.ascendingBefore;
    open();
    for (int column : c.headings) heading(column);
    EXPECT_EQ(order(), c.order);
    EXPECT_EQ(ascending, c.ascendingAfter);
    expectRowsShowTheirEntries();
    for (size_t i = 0; i < std::size(kTraps); ++i) EXPECT_EQ(traps->entries[i].image, kTraps[i].image) << i;
}

// A heading click with the flag true sorts largest first and sets it false; with it false,
// smallest first and sets it true. Times compare as text, month first, so descending gives 0, 2,
// 1, 3. For addresses, '10.' comes before '192.', and '.10' and '.100' before '.9'. Event bytes
// compare unsigned: 'L' before 'l', "link up" before "link up port 2", and 0xB0 last.
INSTANTIATE_TEST_SUITE_P(
    Headings, TrapSort,
    ::testing::Values(SortCase{"FirstTimeClickAfterStartPutsLargestFirst", true, {kTrapTime}, {0, 2, 1, 3}, false},
                      SortCase{"SecondTimeClickPutsSmallestFirst", true, {kTrapTime, kTrapTime}, {3, 1, 2, 0}, true},
                      SortCase{"AddressesSortAsTextNotAsNumbers", false, {kTrapIp}, {3, 0, 1, 2}, true},
                      SortCase{"EventBytesCompareUnsignedAndAPrefixComesFirst", false, {kTrapEvent},
                               {1, 0, 3, 2}, true},
                      SortCase{"StatusAscendingPutsReadTrapsFirst", false, {kTrapStatus}, {1, 3, 0, 2}, true},
                      SortCase{"StatusDescendingPutsUnreadTrapsFirst", true, {kTrapStatus}, {0, 2, 1, 3}, false},
                      SortCase{"LastHeadingKeepsTheOrderButFlipsTheFlag", true, {kTrapBlank}, {0, 1, 2, 3}, false},
                      SortCase{"LastHeadingMakesTheNextSortGoTheOtherWay", true, {kTrapBlank, kTrapTime},
                               {3, 1, 2, 0}, true},
                      SortCase{"OneFlagForAllColumns", true, {kTrapIp, kTrapTime}, {3, 1, 2, 0}, true}),
    [](const ::testing::TestParamInfo<SortCase>& info) { return std::string(info.param.name); });

// After the first click the flag is false. The reopened window lists the table order again, and
// the next time click therefore sorts smallest first.
TEST_F(TrapWindow, SortDirectionOutlivesTheWindowButTheOrderDoesNot) {
    storeAll();
    open();
    heading(kTrapTime);
    open();
    EXPECT_EQ(order(), (std::vector<uint32_t>{0, 1, 2, 3}));
    heading(kTrapTime);
    EXPECT_EQ(order(), (std::vector<uint32_t>{3, 1, 2, 0}));
}

// trapCount is set past the entry count to show that Clear all zeroes the counter, not just the
// kept entries. Every entry byte is zeroed and the window stays open.
TEST_F(TrapWindow, ClearAllEmptiesListAndTableForGood) {
    storeAll();
    traps->trapCount = 1700;  // counts on past the kept traps
    open();
    dialog->command(res::kClearAllButton);
    EXPECT_EQ(dialog->list().rowCount(), 0);
    EXPECT_EQ(traps->trapCount, 0);
    const TrapTable zero{};
    EXPECT_EQ(std::memcmp(traps->entries.data(), zero.entries.data(), sizeof zero.entries), 0);
    EXPECT_FALSE(view.endedWith);
    EXPECT_EQ(open().rowCount(), 0);
}

// Each button ends the dialog with its own id.
TEST_F(TrapWindow, OkAndEscapeCloseTheWindow) {
    open();
    dialog->command(kIdOk);
    EXPECT_EQ(view.endedWith, kIdOk);
    open();
    dialog->command(kIdCancel);
    EXPECT_EQ(view.endedWith, kIdCancel);
}

// Runs the real main window over a full Program, with a settings file in place.
TEST(ViewTrap, ResetsTheIndicatorThenOpensTheWindowOverTheProgramsTable) {
    testing::TempDir folder;
    testing::FakeNetwork net{15002};
    RecordingUi ui;
    testing::VirtualScheduler clock;
    Program program{net, ui, clock};
    folder.writeFile("define.ecf", BuildSettingsFile(0x5A524E01, 15000));
    program.settingsDirectory = folder.path();
    FakeDialogView mainView;
    MainDialog main{program};
    main.attach(&mainView);
    main.init(mainView);

    TrapEntry& entry = program.traps->entries[0];
    SetFieldText(entry.timeText, kTraps[0].time);
    SetFieldText(entry.ipText, kTraps[0].ip);
    SetFieldText(entry.text, kTraps[0].text);
    program.traps->trapCount = 1;
    // The indicator starts in its arrived state so that the View Trap button's reset can be seen.
    mainView.setPicture(res::kTrapIndicator, res::kTrapArrivedBitmap);

    int indicatorWhileOpen = 0;
    // Runs while the trap dialog is open; it records the indicator first, proving the reset
    // happens before the window appears. It then clicks the only row, clicks the time heading and
    // presses OK.
    ui.scriptDialog([&](DialogLogic& logic, FakeDialogView& trapView) {
        indicatorWhileOpen = mainView.pictures.at(res::kTrapIndicator);
        ListModel& list = *trapView.lists.at(res::kTrapList);
        ASSERT_EQ(list.rowCount(), 1);
        list.setSelected(0, true);
        logic.listNotify(res::kTrapList, {ListNotify::Kind::Click, 0, -1});
        logic.listNotify(res::kTrapList, {ListNotify::Kind::ColumnClick, -1, kTrapTime});
        logic.command(kIdOk);
    });
    main.command(res::kViewTrapButton);

    // Only the trap dialog ran. The click reached the program's own table, and the heading click
    // changed program.trapSortAscending; the main window stays open.
    EXPECT_EQ(ui.dialogsRun(), std::vector<int>{res::kTrapInfoDialog});
    EXPECT_EQ(indicatorWhileOpen, res::kTrapIdleBitmap);
    EXPECT_EQ(entry.image, kTrapRead);
    EXPECT_FALSE(program.trapSortAscending);
    EXPECT_FALSE(mainView.endedWith);
}

}  // namespace
}  // namespace tamblor
