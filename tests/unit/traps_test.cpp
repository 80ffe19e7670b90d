// Trap reception: the body, the monitored switch it concerns, the trap
// table with its roll-over, the log line and the indicator.
#include "protocol/traps.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <utility>

#include "app/device_rows.h"
#include "app/main_dialog.h"
#include "app/program.h"
#include "protocol/settings_file.h"
#include "protocol/texts.h"
#include "resources/resource_ids.h"
#include "storage/texts.h"
#include "tests/support/fake_dialog_view.h"
#include "tests/support/fake_network.h"
#include "tests/support/program_test.h"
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

// Shared with the other program tests, so settings and switches agree on manager id and ports.
constexpr uint32_t kManagerId = testing::kTestManagerId;
constexpr uint16_t kBasePort = testing::kTestBasePort;
constexpr uint16_t kSwitchPort = testing::kTestSwitchPort;
// SetUp watches this address; the only other watched switches are those the tests add.
constexpr uint32_t kWatched = 0x7F00000A;  // 127.0.0.10
constexpr uint32_t kOther = 0x7F00000B;    // 127.0.0.11

// A trap body is the 4-byte big-endian address of the switch it concerns, then the text. The NUL
// is optional, to test texts that end with the datagram.
std::vector<uint8_t> Body(uint32_t address, std::string_view text, bool nul = true) {
    std::vector<uint8_t> body(4);
    PutBe32(body.data(), address);
    body.insert(body.end(), text.begin(), text.end());
    if (nul) body.push_back(0);
    return body;
}

// SetUp puts kWatched in the monitor list (tests use it as row 0). It also counts indicator calls
// in lit, so each test sees how often a stored trap lit the indicator.
class TrapsTest : public testing::ProgramTest {
protected:
    TrapTable& traps = *program.traps;
    int lit = 0;

    void SetUp() override {
        ProgramTest::SetUp();
        program.trapReceiver.setIndicator([this] { ++lit; });
        watch(kWatched);
    }

    int watch(uint32_t address) { return watchAddress(address); }
    // handleTrap gets the body without its header, but also the full datagram length, header
    // included.
    void receive(const std::vector<uint8_t>& body) { program.trapReceiver.handleTrap(body, kHeaderSize + body.size()); }
    [[nodiscard]] bool logExists() const { return std::filesystem::exists(folder.filePath(text::kEventLogFileName)); }
    [[nodiscard]] std::string log() const {
        const std::vector<uint8_t> bytes = folder.readFile(text::kEventLogFileName);
        return {bytes.begin(), bytes.end()};
    }
    // An entry counts as empty only if every byte equals a value-initialized entry, padding
    // included.
    static bool Empty(const TrapEntry& entry) {
        static const TrapEntry zero{};
        return std::memcmp(&entry, &zero, sizeof zero) == 0;
    }
};

TEST_F(TrapsTest, TrapThroughTheDispatcherIsStoredLoggedAndCountsAsAnAnswer) {
    net.addFleet(1);
    // The simulated switch sends its trap with the manager id it last saw, so this makes the trap
    // carry the program's id.
    net.switchAt(0).lastManagerId = kManagerId;
    lists.monitor[0].missedPolls = 2;
    // Seven seconds pass, so the stored time ends in :07, unlike the :00 of the other tests.
    clock.advance(7000);
    net.injectTrap(0, program.endpoints.unicastSocket(), "Port 3 link down");
    net.deliverAll();

    ASSERT_EQ(traps.trapCount, 1);
    const TrapEntry& e = traps.entries[0];
    EXPECT_STREQ(e.timeText, "12/15/2026 09:30:07");
    EXPECT_STREQ(e.ipText, "127.0.0.10");
    EXPECT_STREQ(e.text, "Port 3 link down");
    EXPECT_EQ(e.image, kTrapUnread);
    EXPECT_TRUE(Empty(traps.entries[1]));
    // The trap counts as an answer from the switch: replied goes to 1 and the two missed polls are
    // cleared.
    EXPECT_EQ(lit, 1);
    EXPECT_EQ(lists.monitor[0].replied, 1);
    EXPECT_EQ(lists.monitor[0].missedPolls, 0);

    // The log line is time, address, " Trap :", the text, then CR LF, checked byte by byte.
    const std::string line = log();
    const std::vector<uint8_t> golden = {'1', '2', '/', '1', '5', '/', '2', '0', '2', '6', ' ', '0', '9', ':', '3',
                                         '0', ':', '0', '7', ' ', '1', '2', '7', '.', '0', '.', '0', '.', '1', '0',
                                         ' ', 'T', 'r', 'a', 'p', ' ', ':', 'P', 'o', 'r', 't', ' ', '3', ' ', 'l',
                                         'i', 'n', 'k', ' ', 'd', 'o', 'w', 'n', 0x0D, 0x0A};
    EXPECT_EQ(std::vector<uint8_t>(line.begin(), line.end()), golden);
    EXPECT_TRUE(ui.boxes().empty());
}

// The row starts marked not alive with seven missed polls; one trap restores its plain image,
// state and counters, and the view row shows the change.
TEST_F(TrapsTest, TrapClearsTheNotAliveMarkOfItsRow) {
    DeviceRecord& r = lists.monitor[0];
    r.rowState = kRowNotAlive;
    r.statusImage = kNotAliveImage;
    r.missedPolls = 7;
    RefreshMonitorRow(lists, 0);
    ASSERT_EQ(lists.monitorView.image(0), kNotAliveImage);
    receive(Body(kWatched, "cold start"));
    EXPECT_EQ(r.statusImage, kNoStatusImage);
    EXPECT_EQ(r.rowState, kRowShown);
    EXPECT_EQ(r.replied, 1);
    EXPECT_EQ(r.missedPolls, 0);
    EXPECT_EQ(lists.monitorView.rowCount(), 1);
    EXPECT_EQ(lists.monitorView.image(0), kNoStatusImage);
}

struct IgnoredCase {
    const char* name;
    std::vector<uint8_t> body;
};
void PrintTo(const IgnoredCase& c, std::ostream* os) { *os << c.name; }

class IgnoredTraps : public TrapsTest, public ::testing::WithParamInterface<IgnoredCase> {};

// Row 0 of the discovery list copies the monitored row but takes kOther's address, so the switch
// is known there yet not monitored.
TEST_P(IgnoredTraps, LeaveNoTrace) {
    // A switch known only from discovery.
    lists.discovery[0] = lists.monitor[0];
    SetFieldText(lists.discovery[0].ipText, DottedText(kOther));
    lists.discovery[0].ipAddress = kOther;
    RefreshDiscoveryRow(lists, 0);
    receive(GetParam().body);
    EXPECT_EQ(traps.trapCount, 0);
    EXPECT_TRUE(Empty(traps.entries[0]));
    EXPECT_EQ(lit, 0);
    EXPECT_FALSE(logExists());
    EXPECT_TRUE(ui.boxes().empty());
    EXPECT_EQ(lists.monitor[0].replied, 0);
}

// Covers a switch seen only in discovery, an address in neither list, and bodies too short to hold
// the 4-byte address.
INSTANTIATE_TEST_SUITE_P(Table, IgnoredTraps,
                         ::testing::Values(IgnoredCase{"DiscoveryOnlySwitch", Body(kOther, "x")},
                                           IgnoredCase{"UnknownSwitch", Body(0x0A000001, "x")},
                                           IgnoredCase{"EmptyBody", {}},
                                           IgnoredCase{"ThreeByteBody", {0x7F, 0x00, 0x00}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TextCase {
    const char* name;
    std::vector<uint8_t> body;
    std::string stored;
    std::string logged;  // the event text in the log line
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class TrapTexts : public TrapsTest, public ::testing::WithParamInterface<TextCase> {};

// The table may hold a shortened text, while the log line carries the text as logged in the case.
TEST_P(TrapTexts, StoredAndLogged) {
    const TextCase& c = GetParam();
    receive(c.body);
    ASSERT_EQ(traps.trapCount, 1);
    EXPECT_EQ(FieldText(traps.entries[0].text), c.stored);
    EXPECT_EQ(log(), "12/15/2026 09:30:00 127.0.0.10 Trap :" + c.logged + "\r\n");
}

const std::string kLong(300, 'x');

// The text ends at the first NUL or at the datagram's end, and bytes above 127 are kept. A
// 300-character text is cut to 255 in the table but logged in full.
INSTANTIATE_TEST_SUITE_P(
    Table, TrapTexts,
    ::testing::Values(TextCase{"EmptyText", Body(kWatched, ""), "", ""},
                      TextCase{"AddressOnly", Body(kWatched, "", false), "", ""},
                      TextCase{"EndsAtTheFirstNul", Body(kWatched, std::string_view("ab\0cd", 5)), "ab", "ab"},
                      TextCase{"EndsWithTheDatagram", Body(kWatched, "no terminator", false), "no terminator",
                               "no terminator"},
                      TextCase{"EightBitKept", Body(kWatched, "temp \xB0" "C"), "temp \xB0" "C", "temp \xB0" "C"},
                      TextCase{"LongCutInTheTableOnly", Body(kWatched, kLong), kLong.substr(0, 255), kLong}),
    [](const auto& info) { return std::string(info.param.name); });

// The table keeps at most 1499 traps and its last entry always stays empty. The 1500th trap shifts
// every entry down one and drops the oldest, while trapCount keeps counting. Whole entries move,
// read marks included, and every trap still gets its own log line.
TEST_F(TrapsTest, TheFifteenHundredthTrapDropsTheFirst) {
    const auto trap = [this](int n) { receive(Body(kWatched, "trap " + std::to_string(n))); };
    for (int n = 1; n <= 1499; ++n) trap(n);
    EXPECT_EQ(traps.trapCount, 1499);
    EXPECT_STREQ(traps.entries[0].text, "trap 1");
    EXPECT_STREQ(traps.entries[1498].text, "trap 1499");
    EXPECT_TRUE(Empty(traps.entries[1499]));

    trap(1500);
    EXPECT_EQ(traps.trapCount, 1500);
    EXPECT_STREQ(traps.entries[0].text, "trap 2");
    EXPECT_STREQ(traps.entries[1].text, "trap 3");
    EXPECT_STREQ(traps.entries[1498].text, "trap 1500");
    EXPECT_TRUE(Empty(traps.entries[1499]));

    traps.entries[0].image = kTrapRead;  // as the trap window marks one read
    traps.entries[1].image = kTrapRead;
    trap(1501);
    EXPECT_EQ(traps.trapCount, 1501);
    EXPECT_STREQ(traps.entries[0].text, "trap 3");
    EXPECT_EQ(traps.entries[0].image, kTrapRead) << "entries move whole";
    EXPECT_EQ(traps.entries[1498].image, kTrapUnread);
    EXPECT_TRUE(Empty(traps.entries[1499]));

    const std::string all = log();
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 1501) << "every trap is logged";
}

// Equal times do not merge traps: two entries and two lines are made.
TEST_F(TrapsTest, TwoTrapsInOneSecondMakeTwoEntriesAndTwoLines) {
    receive(Body(kWatched, "a"));
    receive(Body(kWatched, "b"));
    EXPECT_EQ(traps.trapCount, 2);
    EXPECT_STREQ(traps.entries[0].timeText, traps.entries[1].timeText);
    EXPECT_EQ(log(), "12/15/2026 09:30:00 127.0.0.10 Trap :a\r\n12/15/2026 09:30:00 127.0.0.10 Trap :b\r\n");
}

// With the folder gone, each trap gives two error boxes owned by the application. The folder is
// not created, yet the trap is still stored and the indicator lit.
TEST_F(TrapsTest, WithoutTheFolderTwoBoxesNoFileAndTheTrapIsKept) {
    program.settingsDirectory = folder.filePath("gone");
    receive(Body(kWatched, "x"));
    const RecordedBox notExist{std::string(text::kEventLogNotExist), std::string(text::kCaptionError),
                               MessageIcon::Error, MessageButtons::Ok, BoxOwner::Application};
    EXPECT_EQ(ui.boxes(), (std::vector<RecordedBox>{notExist, notExist}));
    EXPECT_FALSE(std::filesystem::exists(folder.filePath("gone")));
    EXPECT_EQ(traps.trapCount, 1);
    EXPECT_EQ(lit, 1);
}

// The second trap arrives only while the first one's box is open. It is stored after the first, so
// the first was already in the table.
TEST_F(TrapsTest, TrapArrivingDuringTheLogBoxOfAnotherIsKeptAfterIt) {
    program.settingsDirectory = folder.filePath("gone");
    bool arrived = false;
    ui.whileBoxOpen([&](const RecordedBox&) {
        if (!std::exchange(arrived, true)) receive(Body(kWatched, "second"));
    });
    receive(Body(kWatched, "first"));
    EXPECT_EQ(traps.trapCount, 2);
    EXPECT_STREQ(traps.entries[0].text, "first");
    EXPECT_STREQ(traps.entries[1].text, "second");
}

// Runs the real main window, so the indicator's picture can be read from the view.
TEST(TrapMainWindow, StoredTrapLightsTheIndicatorOthersDoNot) {
    TempDir folder;
    folder.writeFile("define.ecf", BuildSettingsFile(kManagerId, kBasePort));
    FakeNetwork net{kSwitchPort};
    RecordingUi ui;
    VirtualScheduler clock;
    Program program{net, ui, clock};
    program.settingsDirectory = folder.path();
    FakeDialogView view;
    MainDialog dialog{program};
    dialog.attach(&view);
    dialog.init(view);
    net.addFleet(2);
    for (size_t i = 0; i < 2; ++i) net.switchAt(i).lastManagerId = kManagerId;
    DeviceRecord r{};
    SetFieldText(r.ipText, DottedText(net.switchAt(0).ipAddress));
    r.ipAddress = net.switchAt(0).ipAddress;
    program.lists->monitor[0] = r;
    RefreshMonitorRow(*program.lists, 0);

    // Switch 1 is not monitored: its trap must leave the indicator untouched.
    net.injectTrap(1, program.endpoints.unicastSocket(), "not watched");
    net.deliverAll();
    EXPECT_EQ(view.pictures.count(res::kTrapIndicator), 0u);
    // A trap reaching the broadcast socket is handled just like one on the unicast socket.
    net.injectTrap(0, program.endpoints.broadcastSocket(), "watched");
    net.deliverAll();
    EXPECT_EQ(view.pictures.at(res::kTrapIndicator), res::kTrapArrivedBitmap);
    EXPECT_EQ(program.traps->trapCount, 1);
}

}  // namespace
}  // namespace tamblor
