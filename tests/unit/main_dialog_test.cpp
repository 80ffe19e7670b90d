// The main window's logic through a fake view: start-up, exits, lists,
// monitor list editing, device actions and the menu.
#include "app/main_dialog.h"

#include <gtest/gtest.h>

#include "app/device_rows.h"
#include "app/texts.h"
#include "dialogs/remote_ip_dialog.h"
#include "protocol/message.h"
#include "protocol/settings_file.h"
#include "protocol/texts.h"
#include "resources/resource_ids.h"
#include "tests/support/fake_dialog_view.h"
#include "tests/support/fake_network.h"
#include "tests/support/recording_ui.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_scheduler.h"

namespace tamblor {
namespace {

using testing::FakeDialogView;
using testing::FakeNetwork;
using testing::RecordedBox;
using testing::RecordingUi;
using testing::TempDir;
using testing::VirtualScheduler;

// Written into the settings file in SetUp; expected back in program.settings and in records for
// typed addresses.
constexpr uint32_t kManagerId = 0x5A524E01;
// The broadcast socket is expected on this port and the unicast socket on the next one.
constexpr uint16_t kBasePort = 15000;

// Builds the expected record of one message box. It defaults to the error caption and icon, which
// most refusals in these tests use.
RecordedBox Box(std::string_view text, std::string_view caption = text::kCaptionError,
                MessageIcon icon = MessageIcon::Error) {
    return {std::string(text), std::string(caption), icon};
}

// The members are built in declaration order. program needs net, ui and clock; dialog needs
// program. lists and its two views refer into program.lists, so they must stay declared after
// program.
class MainDialogTest : public ::testing::Test {
protected:
    TempDir folder;
    FakeNetwork net{kBasePort + 2};
    RecordingUi ui;
    VirtualScheduler clock;
    Program program{net, ui, clock};
    FakeDialogView view;
    MainDialog dialog{program};
    DeviceLists& lists = *program.lists;
    ListModel& discovery = lists.discoveryView;
    ListModel& monitor = lists.monitorView;

    // The settings file must exist before init reads it from settingsDirectory. A clean start
    // shows no message box.
    void SetUp() override {
        folder.writeFile("define.ecf", BuildSettingsFile(kManagerId, kBasePort));
        program.settingsDirectory = folder.path();
        dialog.attach(&view);
        dialog.init(view);
        ASSERT_TRUE(ui.boxes().empty());
    }

    // A replied switch with protocol 2 and interface 1. The device-action table shows such a
    // record passes every check with no message.
    DeviceRecord device(const std::string& ip, const std::string& mac) {
        DeviceRecord r{};
        SetFieldText(r.macText, mac);
        SetFieldText(r.ipText, ip);
        EXPECT_TRUE(ParseDottedAddress(ip, &r.ipAddress)) << ip;
        r.protocolVersion = 2;
        r.direction = 1;
        r.interfaceVersion = 1;
        r.replied = 1;
        r.statusImage = kNoStatusImage;
        return r;
    }
    // Uses the current discovery count as the next free slot, fills it and refreshes its row. The
    // returned slot equals the row position until a sort reorders the view.
    int discovered(const std::string& ip, const std::string& mac) {
        const int slot = lists.discoveryCount();
        lists.discovery[slot] = device(ip, mac);
        RefreshDiscoveryRow(lists, slot);
        return slot;
    }
    // Same as discovered, for the monitor table. The MAC stays empty unless given.
    int watched(const std::string& ip, const std::string& mac = "") {
        const int slot = lists.monitorCount();
        lists.monitor[slot] = device(ip, mac);
        RefreshMonitorRow(lists, slot);
        return slot;
    }
    std::vector<std::string> column(const ListModel& model, int c) {
        std::vector<std::string> out;
        for (int row = 0; row < model.rowCount(); ++row) out.push_back(model.cell(row, c));
        return out;
    }
    void select(ListModel& model, std::initializer_list<int> rows) {
        for (int row : rows) model.setSelected(row, true);
    }
    // Queues a script for the next dialog that runs: it puts the address in the Remote IP field
    // and presses OK.
    void typeAddress(uint32_t address) {
        ui.scriptDialog([address](DialogLogic& logic, FakeDialogView& v) {
            v.setAddress(res::kRemoteIpAddress, address);
            logic.command(kIdOk);
        });
    }
};

// Start-up checks the 15 second item and reads the manager id from the file. It binds broadcast to
// kBasePort and unicast to kBasePort + 1, hands both list models to the view, and gives the
// monitor list 10 columns.
TEST_F(MainDialogTest, StartUpChecksFifteenSecondsAndOpensBothEndpoints) {
    EXPECT_EQ(view.checkedItems, std::set<int>{res::kMenuRefresh15s});
    EXPECT_EQ(program.refreshSeconds, 15);
    EXPECT_EQ(program.settings.managerId, kManagerId);
    EXPECT_EQ(net.boundPort(program.endpoints.broadcastSocket()), kBasePort);
    EXPECT_EQ(net.boundPort(program.endpoints.unicastSocket()), kBasePort + 1);
    EXPECT_EQ(view.lists.at(res::kDiscoveryList), &discovery);
    EXPECT_EQ(view.lists.at(res::kMonitorList), &monitor);
    EXPECT_EQ(monitor.columns().size(), 10u);
}

// A missing settings file gives two boxes in order: the checksum error, then the failure warning.
// Both sockets still open, switchPort stays 0 and the window stays up.
TEST(MainDialogStartUp, WithoutSettingsFileWarnsTwiceAndStillOpensOnAnyPort) {
    TempDir empty;
    FakeNetwork net{2};
    RecordingUi ui;
    VirtualScheduler clock;
    Program program{net, ui, clock};
    program.settingsDirectory = empty.path();
    MainDialog dialog{program};
    FakeDialogView view;
    dialog.attach(&view);
    dialog.init(view);
    EXPECT_EQ(ui.boxes(), (std::vector<RecordedBox>{Box(text::kChecksumError, text::kCaptionFileError),
                                                    Box(text::kApplicationWillFail)}));
    EXPECT_NE(program.endpoints.broadcastSocket(), kInvalidSocket);
    EXPECT_NE(program.endpoints.unicastSocket(), kInvalidSocket);
    EXPECT_EQ(program.settings.switchPort, 0);
    EXPECT_FALSE(view.endedWith);
}

// A result of nullopt means the window must stay open.
struct ExitCase {
    const char* name;
    int command;  // 0: the close box
    std::optional<int> result;
};
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class Exits : public MainDialogTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(Exits, CloseBothSocketsOnceOrDoNothing) {
    const ExitCase& c = GetParam();
    if (c.command == 0)
        dialog.closeRequested();
    else
        dialog.command(c.command);
    EXPECT_EQ(view.endedWith, c.result);
    // Ending the dialog closes both sockets and cleans up the network exactly once. Enter and
    // Escape leave both sockets open and no cleanup.
    EXPECT_EQ(net.openSockets(), c.result ? 0u : 2u);
    EXPECT_EQ(net.cleanups(), c.result ? 1 : 0);
    EXPECT_TRUE(ui.boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, Exits,
                         ::testing::Values(ExitCase{"ExitButton", res::kExitButton, kIdOk},
                                           ExitCase{"MenuExit", res::kMenuExit, kIdCancel},
                                           ExitCase{"CloseBox", 0, kIdCancel},
                                           ExitCase{"EnterKeepsWindow", kIdOk, std::nullopt},
                                           ExitCase{"EscapeKeepsWindow", kIdCancel, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainDialogTest, KeysStayAwayFromTheDialogManager) {
    // KeepEnterEscape matches the Enter and Escape exit cases, which leave the window open.
    EXPECT_EQ(dialog.keyRule(), KeyRule::KeepEnterEscape);
}

// --- Sorting ---------------------------------------------------------------

TEST_F(MainDialogTest, HeadingClicksAlternateDescendingAscendingByText) {
    for (const char* ip : {"192.168.1.11", "192.168.1.10", "192.168.1.100", "10.0.0.9", "10.0.0.10"}) watched(ip);
    dialog.listNotify(res::kMonitorList, {ListNotify::Kind::ColumnClick, -1, kMonIp});
    EXPECT_EQ(column(monitor, kMonIp),
              (std::vector<std::string>{"192.168.1.11", "192.168.1.100", "192.168.1.10", "10.0.0.9", "10.0.0.10"}));
    dialog.listNotify(res::kMonitorList, {ListNotify::Kind::ColumnClick, -1, kMonIp});
    EXPECT_EQ(column(monitor, kMonIp),
              (std::vector<std::string>{"10.0.0.10", "10.0.0.9", "192.168.1.10", "192.168.1.100", "192.168.1.11"}));
    // The flag is shared: a click in the discovery list makes the next
    // monitor sort descending... and the one after ascending.
    dialog.listNotify(res::kDiscoveryList, {ListNotify::Kind::ColumnClick, -1, kDisIp});
    dialog.listNotify(res::kMonitorList, {ListNotify::Kind::ColumnClick, -1, kMonIp});
    EXPECT_EQ(column(monitor, kMonIp).front(), "10.0.0.10");
}

TEST_F(MainDialogTest, StatusColumnDescendingPutsNotAliveFirst) {
    watched("10.0.0.1");
    watched("10.0.0.2");
    lists.monitor[1].statusImage = kNotAliveImage;
    lists.monitor[1].rowState = kRowNotAlive;
    RefreshMonitorRow(lists, 1);
    dialog.listNotify(res::kMonitorList, {ListNotify::Kind::ColumnClick, -1, kMonStatus});
    EXPECT_EQ(column(monitor, kMonIp), (std::vector<std::string>{"10.0.0.2", "10.0.0.1"}));
    dialog.listNotify(res::kMonitorList, {ListNotify::Kind::ColumnClick, -1, kMonStatus});
    EXPECT_EQ(column(monitor, kMonIp), (std::vector<std::string>{"10.0.0.1", "10.0.0.2"}));
}

// --- One selection at a time ------------------------------------------------

TEST_F(MainDialogTest, SelectingInOneListClearsTheOther) {
    // The views' handlers keep the two lists from holding selections together. Selecting any
    // monitor row clears every discovery selection, and the reverse also holds.
    discovered("10.0.0.1", "d1");
    discovered("10.0.0.2", "d2");
    watched("10.0.1.1");
    watched("10.0.1.2");
    select(discovery, {0, 1});
    monitor.setSelected(1, true);
    EXPECT_EQ(discovery.selectedCount(), 0) << "every discovery selection goes";
    EXPECT_EQ(monitor.selectedRows(), std::vector<int>{1});

    discovery.setSelected(0, true);
    EXPECT_EQ(monitor.selectedCount(), 0);
    EXPECT_EQ(discovery.selectedRows(), std::vector<int>{0});
}

TEST_F(MainDialogTest, DeselectingWhileBothListsHoldSelectionsEnds) {
    discovered("10.0.0.1", "d1");
    watched("10.0.1.1");
    watched("10.0.1.2");
    select(monitor, {0, 1});
    // The clearing runs before each change in the other list, even a deselection. So the later
    // deselect of discovery row 0 also clears the monitor row still selected.
    discovery.setSelected(0, true);  // clears only the first monitor row
    ASSERT_EQ(monitor.selectedRows(), std::vector<int>{1});
    discovery.setSelected(0, false);
    EXPECT_EQ(discovery.selectedCount(), 0);
    EXPECT_EQ(monitor.selectedRows(), std::vector<int>{}) << "the rule took the remaining monitor row too";
}

// --- Add to monitor list -------------------------------------------------------

TEST_F(MainDialogTest, AddsSelectedSwitchesInDiscoveryOrderAndPacksTheRest) {
    for (int i = 0; i < 5; ++i) discovered("10.0.0." + std::to_string(i + 1), "d" + std::to_string(i));
    select(discovery, {3, 0, 2});
    dialog.command(res::kAddToMonitorButton);
    EXPECT_TRUE(ui.boxes().empty());
    EXPECT_EQ(column(monitor, kMonIp), (std::vector<std::string>{"10.0.0.1", "10.0.0.3", "10.0.0.4"}));
    // The moved record keeps its replied flag and is marked kRowNew.
    EXPECT_EQ(lists.monitor[2].rowState, kRowNew) << "the record as moved, before the refresh";
    EXPECT_EQ(lists.monitor[2].replied, 1);
    EXPECT_EQ(column(discovery, kDisMac), (std::vector<std::string>{"d1", "d4"}));
    EXPECT_EQ(FieldText(lists.discovery[0].macText), "d1");
    EXPECT_EQ(FieldText(lists.discovery[1].macText), "d4");
    EXPECT_EQ(FieldText(lists.discovery[2].macText), "");
}

TEST_F(MainDialogTest, DuplicateAddressesAreRefusedOthersStillAdded) {
    watched("10.0.0.1");
    discovered("10.0.0.1", "d0");  // already watched
    discovered("10.0.0.7", "d1");  // shared by two switches
    discovered("10.0.0.7", "d2");
    discovered("10.0.0.9", "d3");
    select(discovery, {0, 1, 2, 3});
    dialog.command(res::kAddToMonitorButton);
    const RecordedBox duplicate = Box(text::kDuplicateIp, text::kCaptionAddFail);
    EXPECT_EQ(ui.boxes(), (std::vector<RecordedBox>{duplicate, duplicate, duplicate}));
    EXPECT_EQ(column(monitor, kMonIp), (std::vector<std::string>{"10.0.0.1", "10.0.0.9"}));
    EXPECT_EQ(column(discovery, kDisMac), (std::vector<std::string>{"d0", "d1", "d2"}));
}

TEST_F(MainDialogTest, FullMonitorListTakesNoMore) {
    // Fills every slot with distinct addresses: 200 hosts per third octet, hosts 1 to 200. For
    // example, slot 250 becomes 10.1.1.51.
    for (int i = 0; i < kTableSlots; ++i) watched("10.1." + std::to_string(i / 200) + "." + std::to_string(i % 200 + 1));
    discovered("10.0.0.1", "d0");
    select(discovery, {0});
    dialog.command(res::kAddToMonitorButton);
    EXPECT_EQ(ui.boxes(), std::vector<RecordedBox>{Box(text::kMonitorListFull)});
    EXPECT_EQ(lists.monitorCount(), kTableSlots);
    EXPECT_EQ(lists.discoveryCount(), 1);
    ui.clear();
    // A double click goes through the same full-list check and shows the same message.
    dialog.listNotify(res::kDiscoveryList, {ListNotify::Kind::DoubleClick, 0, -1});
    EXPECT_EQ(ui.boxes(), std::vector<RecordedBox>{Box(text::kMonitorListFull)});
}

TEST_F(MainDialogTest, DoubleClickMovesOneSwitchAndShiftsTheRestDown) {
    for (int i = 0; i < 3; ++i) discovered("10.0.0." + std::to_string(i + 1), "d" + std::to_string(i));
    select(discovery, {0, 2});
    // With two rows selected, a double click neither moves nor warns.
    dialog.listNotify(res::kDiscoveryList, {ListNotify::Kind::DoubleClick, 0, -1});
    EXPECT_EQ(lists.monitorCount(), 0) << "two selected: nothing happens";
    discovery.setSelected(0, false);
    dialog.listNotify(res::kDiscoveryList, {ListNotify::Kind::DoubleClick, 2, -1});
    EXPECT_EQ(column(monitor, kMonIp), std::vector<std::string>{"10.0.0.3"});
    discovery.setSelected(0, true);
    dialog.listNotify(res::kDiscoveryList, {ListNotify::Kind::DoubleClick, 0, -1});
    EXPECT_EQ(FieldText(lists.discovery[0].macText), "d1");
    EXPECT_EQ(FieldText(lists.discovery[1].macText), "");
    EXPECT_TRUE(ui.boxes().empty());
}

// --- Add item and the Remote IP dialog ----------------------------------------

TEST(AddressLegality, ClassRuleTable) {
    struct Case {
        const char* address;
        bool legal;
    };
    for (const Case& c : {Case{"0.0.0.0", false}, Case{"127.0.0.1", false}, Case{"10.255.255.255", false},
                          Case{"10.0.0.0", false}, Case{"172.16.0.0", false}, Case{"128.0.1.1", false},
                          Case{"172.16.255.255", false}, Case{"192.168.1.0", false}, Case{"192.168.1.255", false},
                          Case{"192.0.0.7", false}, Case{"224.0.0.1", false}, Case{"255.255.255.255", false},
                          Case{"10.0.0.1", true}, Case{"172.16.0.1", true}, Case{"191.255.1.1", true},
                          Case{"192.168.1.1", true}, Case{"1.0.0.1", true}, Case{"223.255.254.1", true}}) {
        uint32_t v = 0;
        ASSERT_TRUE(ParseDottedAddress(c.address, &v));
        EXPECT_EQ(IsLegalAddress(v), c.legal) << c.address;
    }
}

TEST_F(MainDialogTest, TypedAddressAddsARowWithZeroVersion) {
    // 0x0A000001 is 10.0.0.1. The new row has no MAC and version "0.000.000". It takes the manager
    // id from the settings and has replied 0. Adding a row leaves monitorRowCount at 0; only the
    // device actions set the counts.
    typeAddress(0x0A000001);
    dialog.command(res::kAddItemButton);
    EXPECT_EQ(ui.dialogsRun(), std::vector<int>{res::kRemoteIpDialog});
    ASSERT_EQ(lists.monitorCount(), 1);
    EXPECT_EQ(monitor.cell(0, kMonIp), "10.0.0.1");
    EXPECT_EQ(monitor.cell(0, kMonMac), "");
    EXPECT_EQ(monitor.cell(0, kMonVersion), "0.000.000");
    const DeviceRecord& r = lists.monitor[0];
    EXPECT_EQ(r.ipAddress, 0x0A000001u);
    EXPECT_EQ(r.managerId, kManagerId);
    EXPECT_EQ(r.statusImage, kNoStatusImage);
    EXPECT_EQ(r.replied, 0);
    EXPECT_EQ(program.monitorRowCount, 0);
}

TEST_F(MainDialogTest, IllegalAddressKeepsTheDialogOpen) {
    // Loopback and 0 are refused in turn while the dialog stays open. Only Cancel ends it.
    ui.scriptDialog([](DialogLogic& logic, FakeDialogView& v) {
        v.setAddress(res::kRemoteIpAddress, 0x7F000001);
        logic.command(kIdOk);
        EXPECT_FALSE(v.endedWith);
        v.setAddress(res::kRemoteIpAddress, 0);
        logic.command(kIdOk);
        EXPECT_FALSE(v.endedWith);
        logic.command(kIdCancel);
    });
    dialog.command(res::kAddItemButton);
    // These refusals belong to the Remote IP dialog, not the main window.
    RecordedBox illegal = Box(text::kIllegalIp, text::kCaptionSpaceError);
    illegal.owner = BoxOwner::ActiveDialog;
    EXPECT_EQ(ui.boxes(), (std::vector<RecordedBox>{illegal, illegal}));
    EXPECT_EQ(lists.monitorCount(), 0);
    EXPECT_EQ(lists.monitor[0].ipAddress, 0u) << "Cancel writes nothing";
}

TEST_F(MainDialogTest, TypedAddressAlreadyListedIsRefused) {
    watched("10.0.0.1");
    discovered("10.0.0.2", "d0");
    for (uint32_t address : {0x0A000001u, 0x0A000002u}) {
        typeAddress(address);
        dialog.command(res::kAddItemButton);
    }
    EXPECT_EQ(ui.boxes(), (std::vector<RecordedBox>{Box(text::kDuplicateTypedIp), Box(text::kDuplicateTypedIp)}));
    EXPECT_EQ(lists.monitorCount(), 1);
    EXPECT_EQ(lists.monitor[1].ipAddress, 0u);
}

TEST_F(MainDialogTest, AddItemWithFullListRefusesBeforeTheDialog) {
    // The full-list check comes before the dialog, so no dialog runs at all.
    for (int i = 0; i < kTableSlots; ++i) watched("10.1." + std::to_string(i / 200) + "." + std::to_string(i % 200 + 1));
    dialog.command(res::kAddItemButton);
    EXPECT_TRUE(ui.dialogsRun().empty());
    EXPECT_EQ(ui.boxes(), std::vector<RecordedBox>{Box(text::kMonitorListFull)});
}

// --- Delete item ------------------------------------------------------------------

TEST_F(MainDialogTest, DeletesExactlyTheSelectedRowsOfASortedListAndRepacks) {
    for (const char* ip : {"10.0.0.4", "10.0.0.1", "10.0.0.3", "10.0.0.2"}) watched(ip);
    // Descending puts .4, .3, .2, .1 on screen, while the slots still hold .4, .1, .3, .2 in order
    // of entry.
    dialog.listNotify(res::kMonitorList, {ListNotify::Kind::ColumnClick, -1, kMonIp});  // descending
    ASSERT_EQ(column(monitor, kMonIp), (std::vector<std::string>{"10.0.0.4", "10.0.0.3", "10.0.0.2", "10.0.0.1"}));
    // Positions 0 and 2 are .4 and .2. Deleting them keeps the survivors in slot order (.1 then
    // .3) and clears slot 2. With no answer scripted, the OK/Cancel question lets the deletion go
    // ahead.
    select(monitor, {0, 2});
    dialog.command(res::kDeleteItemButton);
    EXPECT_EQ(ui.boxes(), (std::vector<RecordedBox>{{std::string(text::kConfirmDelete), std::string(text::kCaptionWarning),
                                                     MessageIcon::Warning, MessageButtons::OkCancel}}));
    EXPECT_EQ(column(monitor, kMonIp), (std::vector<std::string>{"10.0.0.3", "10.0.0.1"}));
    EXPECT_EQ(FieldText(lists.monitor[0].ipText), "10.0.0.1");
    EXPECT_EQ(FieldText(lists.monitor[1].ipText), "10.0.0.3");
    EXPECT_EQ(lists.monitor[2].ipAddress, 0u);
}

TEST_F(MainDialogTest, DeleteAnsweredCancelChangesNothing) {
    watched("10.0.0.1");
    select(monitor, {0});
    // A Cancel answer leaves both the row and its record as they were.
    ui.scriptAnswers({MessageAnswer::Cancel});
    dialog.command(res::kDeleteItemButton);
    EXPECT_EQ(lists.monitorCount(), 1);
    EXPECT_EQ(FieldText(lists.monitor[0].ipText), "10.0.0.1");
    ui.clear();
    monitor.setSelected(0, false);
    dialog.command(res::kDeleteItemButton);
    EXPECT_TRUE(ui.boxes().empty()) << "nothing selected: no question";
}

// --- Device actions -------------------------------------------------------------

struct ActionCase {
    const char* name;
    int command;                       // button, or 0 for a double click in the monitor list
    std::vector<int> discoveryRows;    // selected
    std::vector<int> monitorRows;
    std::optional<std::string_view> message;
};
void PrintTo(const ActionCase& c, std::ostream* os) { *os << c.name; }

class DeviceActions : public MainDialogTest, public ::testing::WithParamInterface<ActionCase> {
protected:
    // Discovery holds one good switch plus a loader-mode switch, protocol 3, interface 2 and
    // interface 0. Monitor holds a good row, a loader row and a typed row whose other fields stay
    // zero, as if it never replied.
    void SetUp() override {
        MainDialogTest::SetUp();
        discovered("10.0.0.1", "d-ok");        // row 0
        discovered("10.0.0.2", "d-loader");    // row 1
        discovered("10.0.0.3", "d-v3");        // row 2
        discovered("10.0.0.4", "d-if2");       // row 3
        discovered("10.0.0.5", "d-if0");       // row 4
        lists.discovery[1].loaderMode = kLoaderModeMark;
        lists.discovery[2].protocolVersion = 3;
        lists.discovery[3].interfaceVersion = 2;
        lists.discovery[4].interfaceVersion = 0;
        watched("10.0.1.1", "m-ok");           // row 0
        watched("10.0.1.2", "m-loader");       // row 1
        lists.monitor[1].loaderMode = kLoaderModeMark;
        DeviceRecord typed{};                  // row 2: typed in, never answered
        SetFieldText(typed.ipText, "10.0.1.3");
        typed.ipAddress = 0x0A000103;
        lists.monitor[2] = typed;
        RefreshMonitorRow(lists, 2);
        // Selections made directly on the rows, without the one-list rule.
        discovery.setItemChangingHandler(nullptr);
        monitor.setItemChangingHandler(nullptr);
    }
};

TEST_P(DeviceActions, ChecksInOrderWithTheirMessages) {
    const ActionCase& c = GetParam();
    for (int row : c.discoveryRows) discovery.setSelected(row, true);
    for (int row : c.monitorRows) monitor.setSelected(row, true);
    if (c.command == 0)
        dialog.listNotify(res::kMonitorList, {ListNotify::Kind::DoubleClick, 0, -1});
    else
        dialog.command(c.command);
    if (c.message)
        EXPECT_EQ(ui.boxes(), std::vector<RecordedBox>{Box(*c.message)});
    else
        EXPECT_TRUE(ui.boxes().empty());
}

constexpr int kConfig = res::kConfigurationButton;
constexpr int kPassword = res::kPasswordChangeButton;
constexpr int kWeb = res::kWebAccessButton;
// Stands for a monitor-list double click in ActionCase.command.
constexpr int kDoubleClick = 0;

// With one row selected in each list, Configuration acts on the discovery row, so the monitor
// loader row raises nothing. Loader mode gives the long message for discovery and the short one
// for monitor. Web needs exactly one monitor row, accepts the typed row and refuses when discovery
// holds a selection. A double click looks only at monitor selections.
INSTANTIATE_TEST_SUITE_P(
    Table, DeviceActions,
    ::testing::Values(
        ActionCase{"ConfigTwoDiscovery", kConfig, {0, 2}, {}, text::kOnlyOneDevice},
        ActionCase{"ConfigTwoMonitor", kConfig, {}, {0, 1}, text::kOnlyOneDevice},
        ActionCase{"ConfigNone", kConfig, {}, {}, text::kSelectOneDevice},
        ActionCase{"ConfigOneEachTakesDiscovery", kConfig, {0}, {1}, std::nullopt},
        ActionCase{"ConfigTypedNeverAnswered", kConfig, {}, {2}, text::kProtocolNotSupported},
        ActionCase{"ConfigProtocol3", kConfig, {2}, {}, text::kProtocolNotSupported},
        ActionCase{"ConfigInterface2", kConfig, {3}, {}, text::kInterfaceNotSupported},
        ActionCase{"ConfigInterface0Silent", kConfig, {4}, {}, std::nullopt},
        ActionCase{"ConfigLoaderDiscovery", kConfig, {1}, {}, text::kLoaderModeLong},
        ActionCase{"ConfigLoaderMonitor", kConfig, {}, {1}, text::kLoaderModeShort},
        ActionCase{"PasswordNone", kPassword, {}, {}, text::kSelectOneDevice},
        ActionCase{"PasswordLoaderMonitor", kPassword, {}, {1}, text::kLoaderModeShort},
        ActionCase{"PasswordInterface0Silent", kPassword, {4}, {}, std::nullopt},
        ActionCase{"WebDiscoverySelected", kWeb, {0}, {0}, text::kOnlyMonitorDevicesWeb},
        ActionCase{"WebTwoMonitor", kWeb, {}, {0, 2}, text::kOnlyOneDevice},
        ActionCase{"WebNone", kWeb, {}, {}, text::kSelectOneMonitorDevice},
        ActionCase{"WebLoader", kWeb, {}, {1}, text::kLoaderModeLong},
        ActionCase{"WebTypedNeverAnsweredOpens", kWeb, {}, {2}, std::nullopt},
        ActionCase{"DoubleClickTwo", kDoubleClick, {}, {0, 2}, text::kOnlyOneDevice},
        ActionCase{"DoubleClickNone", kDoubleClick, {}, {}, text::kSelectOneMonitorDevice},
        ActionCase{"DoubleClickLoader", kDoubleClick, {}, {1}, text::kLoaderModeLong},
        ActionCase{"DoubleClickIgnoresDiscovery", kDoubleClick, {0}, {0}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainDialogTest, ConfigurationNotesRowCountsFirstAndRecordsTheAcceptedSwitch) {
    discovered("10.0.0.1", "d0");
    watched("10.0.1.1", "m0");
    watched("10.0.1.2", "m1");
    dialog.command(res::kConfigurationButton);
    // The row counts are recorded before the selection check, so they are 1 and 2 even though
    // nothing was selected.
    EXPECT_EQ(ui.boxes(), std::vector<RecordedBox>{Box(text::kSelectOneDevice)});
    EXPECT_EQ(program.discoveryRowCount, 1);
    EXPECT_EQ(program.monitorRowCount, 2);

    // The descending IP sort puts m1 (slot 1) at row 0. Selecting row 0 must therefore give
    // selectedIndex 1 and selectedList 1 for the monitor list.
    dialog.listNotify(res::kMonitorList, {ListNotify::Kind::ColumnClick, -1, kMonIp});  // m1 first
    monitor.setSelected(0, true);
    dialog.command(res::kConfigurationButton);
    EXPECT_EQ(program.selectedList, 1);
    EXPECT_EQ(program.selectedIndex, 1) << "the record of the selected row, not of its position";
    EXPECT_EQ(program.pending.settingsDialogKind, kConfigurationDialog);

    monitor.setSelected(0, false);
    discovery.setSelected(0, true);
    // A discovery selection gives list 0. The Password button records its own dialog kind.
    dialog.command(res::kPasswordChangeButton);
    EXPECT_EQ(program.selectedList, 0);
    EXPECT_EQ(program.selectedIndex, 0);
    EXPECT_EQ(program.pending.settingsDialogKind, kPasswordChangeDialog);
}

TEST_F(MainDialogTest, LoaderRefusalSetsIndexButKeepsList) {
    watched("10.0.1.1", "m0");
    watched("10.0.1.2", "m1");
    lists.monitor[1].loaderMode = kLoaderModeMark;
    program.selectedList = 0;
    monitor.setSelected(1, true);
    // The loader refusal comes after selectedIndex is set to slot 1. selectedList keeps the 0 set
    // above.
    dialog.command(res::kConfigurationButton);
    EXPECT_EQ(program.selectedIndex, 1);
    EXPECT_EQ(program.selectedList, 0);
}

TEST_F(MainDialogTest, WebAccessOpensTheBrowserAtTheBareAddress) {
    watched("192.168.1.1", "m0");
    monitor.setSelected(0, true);
    dialog.command(res::kWebAccessButton);
    EXPECT_EQ(ui.opened, std::vector<std::string>{"http://192.168.1.1"});
    EXPECT_TRUE(ui.boxes().empty());

    // When the desktop cannot open the address, the web action shows the browser failure. The
    // monitor double click takes the same path.
    ui.desktopOpens = false;
    dialog.listNotify(res::kMonitorList, {ListNotify::Kind::DoubleClick, 0, -1});
    EXPECT_EQ(ui.boxes(), std::vector<RecordedBox>{Box(text::kBrowserFail)});
}

TEST_F(MainDialogTest, MalformedAddressNeverReachesTheBrowser) {
    watched("10.0.0.1", "m0");
    SetFieldText(lists.monitor[0].ipText, "1.2.3.4;x");  // as a tampered file could hold it
    RefreshMonitorRow(lists, 0);
    lists.monitor[0].rowState = kRowShown;
    // Selects the last row, which is the only row here. Marking it kRowShown keeps this record's
    // state from blocking the action, so the browser failure comes from the malformed address
    // text.
    monitor.setSelected(monitor.rowCount() - 1, true);
    dialog.command(res::kWebAccessButton);
    EXPECT_TRUE(ui.opened.empty());
    EXPECT_EQ(ui.boxes(), std::vector<RecordedBox>{Box(text::kBrowserFail)});
}

// --- Menu ------------------------------------------------------------------------

TEST_F(MainDialogTest, RefreshItemsKeepExactlyOneCheckMark) {
    struct Step {
        int item;
        int32_t seconds;
    };
    // Picking the already-checked 30 second item a second time still leaves one check and 30
    // seconds. Each step replaces the previous check.
    for (const Step& s : {Step{res::kMenuRefresh2min, 120}, Step{res::kMenuRefresh30s, 30},
                          Step{res::kMenuRefresh30s, 30}, Step{res::kMenuRefresh5min, 300},
                          Step{res::kMenuRefresh1min, 60}, Step{res::kMenuRefresh15s, 15}}) {
        dialog.command(s.item);
        EXPECT_EQ(view.checkedItems, std::set<int>{s.item});
        EXPECT_EQ(program.refreshSeconds, s.seconds);
    }
}

TEST_F(MainDialogTest, AboutRunsItsTemplateAndViewTrapResetsTheIndicator) {
    dialog.command(res::kMenuAbout);
    EXPECT_EQ(ui.dialogsRun(), std::vector<int>{res::kAboutDialog});
    dialog.command(res::kViewTrapButton);
    // View Trap sets the trap indicator back to the idle bitmap.
    EXPECT_EQ(view.pictures.at(res::kTrapIndicator), res::kTrapIdleBitmap);
}

}  // namespace
}  // namespace tamblor
