// Polling and liveness on the virtual clock and the in-memory network: the
// poll cycle, the 5-second tick, the not-alive line, and their behaviour
// while a message box runs its nested loop.
#include "protocol/polling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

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

constexpr uint32_t kManagerId = testing::kTestManagerId;
constexpr uint16_t kBasePort = testing::kTestBasePort;
constexpr uint16_t kSwitchPort = testing::kTestSwitchPort;

// Command 5, manager id 0x5A524E01, everything else zero.
const std::vector<uint8_t> kPollRequest = {0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0x5A, 0x52, 0x4E, 0x01,
                                           0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,    0,    0,    0,    0, 0, 0};

// The box for a failed poll send during a cycle: its text carries the send's error code, it has
// the application caption, no icon and only an OK button, and it is owned by the application.
RecordedBox PollingErrorBox(int code) {
    return {"polling error " + std::to_string(code), std::string(kApplicationName), MessageIcon::None,
            MessageButtons::Ok, BoxOwner::Application};
}
// The box for a failed re-poll send at a liveness tick: the resend-failure text with a warning
// icon.
const RecordedBox kResendFailBox{std::string(text::kResendFail), std::string(text::kCaptionWarnibg),
                                 MessageIcon::Warning};

// The shared program harness (virtual clock, in-memory network, recording UI, temp folder, monitor
// lists) with helpers to step time, count polls per switch and read the event log.
class PollingTest : public testing::ProgramTest {
protected:
    // Refers to the program's own poller, so the tests drive the instance the program uses.
    StatusPoller& poller = program.poller;

    sim::SimSwitch& sw(size_t i) { return net.switchAt(i); }
    // Adds a monitor record for switch i's address; `answered` marks whether it counts as having
    // replied before the first cycle it meets.
    int watch(size_t i, bool answered) { return watchAddress(sw(i).ipAddress, answered); }
    // Moves the clock to `ms` after the start in short steps, letting every
    // reply in after each, as a switch on the wire answers within moments.
    void runTo(int64_t ms) {
        // A do-while, so runTo(0) or runTo(now) still delivers pending replies once. Each step is
        // at most 500 ms and never passes the target; from 0 to 1200 the steps are 500, 500 and
        // 200.
        do {
            clock.advance(std::min<int64_t>(500, ms - clock.nowMs()));
            // Delivering after each step hands every reply to the poller before a later timer can
            // count it as missing.
            net.deliverAll();
        } while (clock.nowMs() < ms);
    }
    [[nodiscard]] int pollsTo(size_t i) {
        int n = 0;
        // Counts every datagram sent to the switch's address at the switch port, whether from a
        // cycle or a re-poll, since the test began.
        for (const auto& d : net.sent()) n += d.to == Ipv4Endpoint{sw(i).ipAddress, kSwitchPort} ? 1 : 0;
        return n;
    }
    [[nodiscard]] std::string log() const {
        const std::vector<uint8_t> bytes = folder.readFile(text::kEventLogFileName);
        return {bytes.begin(), bytes.end()};
    }
    // Used instead of log() to prove that the log file was never created at all.
    [[nodiscard]] bool logExists() const { return std::filesystem::exists(folder.filePath(text::kEventLogFileName)); }
    [[nodiscard]] std::string notAlive(const char* time, size_t i) {
        // Builds the expected log line: the fixed date and hour, then "09:" with `time` after it,
        // the dotted address, "Not alive " and CRLF. A tick 15 s in prints 30:15, so the virtual
        // clock starts at minute 30.
        return std::string("12/15/2026 09:") + time + " " + DottedText(sw(i).ipAddress) + " Not alive \r\n";
    }
};

// A silent switch is missed by the cycle and re-polled on two ticks. The third tick declares it
// not alive without sending, and from then on every tick writes a log line until the switch
// answers again.
TEST_F(PollingTest, SilentSwitchIsRepolledTwiceThenDeclaredNotAliveEveryTick) {
    net.addFleet(1);
    sw(0).silent = true;
    watch(0, false);
    // Ticks at 5, 10, 15 s...; cycles at 2.5, 17.5, 32.5 s...: no two at once.
    poller.startLivenessTimer();
    // Polling starts 2.5 s after the liveness timer so that cycle and tick times never coincide.
    runTo(2500);
    poller.startPolling();

    // The state expected at atMs; notAlive needs the record's image and its row state to both show
    // not alive.
    struct Step {
        int64_t atMs;
        int polls;  // sent to the switch so far
        int32_t missed;
        bool notAlive;
    };
    const DeviceRecord& r = lists.monitor[0];
    // Trace: the cycle at 2.5 s misses (1). The ticks at 5 s and 10 s re-poll and raise the count
    // to 2 and 3. The tick at 15 s declares the switch without sending. The cycle at 17.5 s still
    // polls (4), and later ticks send nothing.
    for (const Step& s : {Step{2500, 1, 1, false},    // cycle: first miss
                          Step{5000, 2, 2, false},    // tick: re-poll
                          Step{10000, 3, 3, false},   // tick: re-poll
                          Step{15000, 3, 3, true},    // tick: declared, nothing sent
                          Step{17500, 4, 4, true},    // the cycles go on
                          Step{20000, 4, 4, true},    // no re-poll once declared
                          Step{30000, 4, 4, true}}) {
        runTo(s.atMs);
        EXPECT_EQ(pollsTo(0), s.polls) << "at " << s.atMs;
        EXPECT_EQ(r.missedPolls, s.missed) << "at " << s.atMs;
        EXPECT_EQ(r.statusImage == kNotAliveImage && r.rowState == kRowNotAlive, s.notAlive) << "at " << s.atMs;
    }
    // The list view shown to the user must change too, not only the record.
    EXPECT_EQ(lists.monitorView.image(0), kNotAliveImage);
    // Cycle polls and re-polls alike are this exact request, sent on the unicast socket.
    for (const auto& d : net.sent()) {
        EXPECT_EQ(d.socket, program.endpoints.unicastSocket());
        EXPECT_EQ(d.bytes, kPollRequest);
    }
    // One line for each tick from 15 s to 30 s; the cycles in between add none.
    EXPECT_EQ(log(), notAlive("30:15", 0) + notAlive("30:20", 0) + notAlive("30:25", 0) + notAlive("30:30", 0));
    // 43 bytes is one line; the first line is compared byte for byte, so the blank before CRLF and
    // the CRLF itself are pinned down.
    const std::string line = log().substr(0, 43);
    const std::vector<uint8_t> golden = {'1', '2', '/', '1', '5', '/', '2', '0', '2', '6', ' ', '0', '9', ':', '3',
                                         '0', ':', '1', '5', ' ', '1', '2', '7', '.', '0', '.', '0', '.', '1', '0',
                                         ' ', 'N', 'o', 't', ' ', 'a', 'l', 'i', 'v', 'e', ' ', 0x0D, 0x0A};
    EXPECT_EQ(std::vector<uint8_t>(line.begin(), line.end()), golden);

    // It answers the next cycle's poll: alive again, and the lines stop.
    sw(0).silent = false;
    // The cycle at 32.5 s gets the answer: the miss count resets, the reply is recorded and the
    // image goes back to no status.
    runTo(32500);
    EXPECT_EQ(r.missedPolls, 0);
    EXPECT_EQ(r.replied, 1);
    EXPECT_EQ(r.statusImage, kNoStatusImage);
    EXPECT_EQ(lists.monitorView.image(0), kNoStatusImage);
    const std::string before = log();
    // The ticks from 35 s to 60 s then add nothing to the log.
    runTo(60000);
    EXPECT_EQ(log(), before);
    // Neither polls nor ticks raised any box.
    EXPECT_TRUE(ui.boxes().empty());
}

// A trap from a declared switch clears its status and miss count, and no further not-alive lines
// follow.
TEST_F(PollingTest, TrapFromANotAliveSwitchEndsItsLines) {
    net.addFleet(2);
    sw(0).silent = true;
    watch(0, false);
    watch(1, true);
    poller.startLivenessTimer();
    runTo(2500);
    poller.startPolling();
    runTo(15000);
    ASSERT_EQ(lists.monitor[0].statusImage, kNotAliveImage);
    ASSERT_EQ(log(), notAlive("30:15", 0));

    // Makes the switch's trap carry the program's manager id.
    sw(0).lastManagerId = kManagerId;
    // The trap is injected at 15 s on the unicast socket and is handed over by the next runTo.
    net.injectTrap(0, program.endpoints.unicastSocket(), "cold start");
    runTo(16000);
    EXPECT_EQ(lists.monitor[0].statusImage, kNoStatusImage);
    EXPECT_EQ(lists.monitor[0].missedPolls, 0);
    runTo(17000);  // the tick at 20 s is the first after the cycle at 17.5 s
    runTo(20000);
    // The search starts at 43, past the one line written at 15 s, so any later line fails the
    // check.
    EXPECT_EQ(log().find("Not alive", 43), std::string::npos) << log();
    // The second switch answers every poll, so its count stays at 0 throughout.
    EXPECT_EQ(lists.monitor[1].missedPolls, 0) << "the answering switch never misses";
}

TEST_F(PollingTest, SwitchAnsweringTheFirstRepollIsNeverDeclared) {
    net.addFleet(1);
    sw(0).silent = true;
    watch(0, true);
    poller.startLivenessTimer();
    runTo(2500);
    poller.startPolling();  // answered before: this cycle starts afresh
    runTo(17500);           // the next one finds no answer
    ASSERT_EQ(lists.monitor[0].missedPolls, 1);
    sw(0).silent = false;
    runTo(20000);  // the re-poll is answered
    // Three polls: the cycles at 2.5 s and 17.5 s, and the re-poll at 20 s.
    EXPECT_EQ(pollsTo(0), 3);
    EXPECT_EQ(lists.monitor[0].missedPolls, 0);
    runTo(120000);
    // No log file was ever created, so the switch was never declared.
    EXPECT_FALSE(logExists());
    EXPECT_EQ(lists.monitor[0].statusImage, kNoStatusImage);
}

// The cycle and the tick both start at 0; each reply is delivered within the same step, so no tick
// finds a miss or re-polls.
TEST_F(PollingTest, AnsweringSwitchesGetOnePollPerCycleAndNoRepoll) {
    net.addFleet(2);
    watch(0, false);
    watch(1, true);
    poller.startPolling();
    poller.startLivenessTimer();
    for (int64_t t = 0; t <= 120000; t += 2500) {
        runTo(t);
        EXPECT_EQ(lists.monitor[0].missedPolls, 0) << "at " << t;
        EXPECT_EQ(lists.monitor[1].missedPolls, 0) << "at " << t;
    }
    // Cycles at 0, 15, ..., 120 s and nothing else.
    EXPECT_EQ(pollsTo(0), 9);
    EXPECT_EQ(pollsTo(1), 9);
    EXPECT_FALSE(logExists());
}

// With no records, the 10 minutes pass without a send or a log line, yet the cycle timer and the
// liveness timer both stay armed.
TEST_F(PollingTest, EmptyListSendsNothingAndLogsNothing) {
    poller.startPolling();
    poller.startLivenessTimer();
    runTo(600000);
    EXPECT_TRUE(net.sent().empty());
    EXPECT_FALSE(logExists());
    EXPECT_EQ(clock.activeTimers(), 2u) << "the cycle goes on waiting";
}

// Polling stops at the first record without an address, so record 3, behind the empty record 2, is
// never reached.
TEST_F(PollingTest, RecordsAfterTheFirstWithoutAddressAreNeverPolled) {
    net.addFleet(3);
    watch(0, true);
    watch(1, true);
    // A record beyond the packed ones, as a repack in progress could leave it.
    lists.monitor[3] = lists.monitor[1];
    lists.monitor[3].ipAddress = sw(2).ipAddress;
    SetFieldText(lists.monitor[3].ipText, DottedText(sw(2).ipAddress));
    lists.monitor[3].replied = 0;
    // A replied flag of 0 and a miss count of 1 would get it re-polled at a tick if it were looked
    // at.
    lists.monitor[3].missedPolls = 1;
    poller.startPolling();
    poller.startLivenessTimer();
    runTo(60000);
    // Five polls: the cycles at 0, 15, 30, 45 and 60 s.
    EXPECT_EQ(pollsTo(0), 5);
    EXPECT_EQ(pollsTo(2), 0) << "neither polled nor re-polled";
    EXPECT_EQ(lists.monitor[3].missedPolls, 1);
}

// Every send fails. The cycle shows one polling error box per switch, then the tick at 5 s shows
// one resend-failure box per switch.
TEST_F(PollingTest, SendFailuresAreReportedPerSwitchAndTheWorkGoesOn) {
    net.addFleet(2);
    watch(0, false);
    watch(1, false);
    net.fail(FakeNetwork::Op::SendTo, FakeNetwork::kAlways, FakeNetwork::kErrorUnreachable);
    poller.startPolling();
    poller.startLivenessTimer();
    runTo(0);
    EXPECT_EQ(ui.boxes(), (std::vector<RecordedBox>{PollingErrorBox(101), PollingErrorBox(101)}));
    // The miss is counted before the send, so it is kept even though the send fails.
    EXPECT_EQ(lists.monitor[1].missedPolls, 1) << "counted before the send";
    ui.clear();
    runTo(5000);
    EXPECT_EQ(ui.boxes(), (std::vector<RecordedBox>{kResendFailBox, kResendFailBox}));
    // The count of 1 makes the tick re-poll; the failed re-poll still raises it to 2.
    EXPECT_EQ(lists.monitor[1].missedPolls, 2);
}

// While the first cycle waits in a box, no new cycle starts. The next cycle is armed only when
// this one ends, and a cycle ending at 40 s brings the next poll at 55 s.
TEST_F(PollingTest, NoSecondCycleWhileOneWaitsInABoxAndTheNextIsArmedAfterIt) {
    net.addFleet(2);
    sw(0).silent = true;
    sw(1).silent = true;
    watch(0, true);
    watch(1, true);
    // Only the first send call fails, so the box belongs to switch 0's poll.
    net.fail(FakeNetwork::Op::SendTo, 1);  // the first poll of the first cycle
    int pollsToSecondInBox = -1;
    // Runs while the box is open, as in the nested message loop; timers due while the clock
    // advances fire inside the box.
    ui.whileBoxOpen([&](const RecordedBox&) {
        clock.advance(40000);  // the user takes 40 s to answer
        pollsToSecondInBox = pollsTo(1);
    });
    poller.startPolling();
    poller.startLivenessTimer();
    // 40 s in the box plus 15 s of waiting is 55 s, so 54999 ms is one millisecond before the next
    // cycle.
    clock.advance(54999);
    EXPECT_EQ(ui.boxes(), std::vector<RecordedBox>{PollingErrorBox(FakeNetwork::kErrorUnreachable)});
    EXPECT_EQ(pollsToSecondInBox, 0) << "the open cycle holds the next back";
    EXPECT_EQ(pollsTo(1), 1) << "the cycle went on with the next switch after the box";
    clock.advance(1);
    EXPECT_EQ(pollsTo(1), 2) << "15 s after the end of the cycle, not of its start";
}

// Only the liveness timer runs and every send fails. The first box stays open from 5 s to 17 s, so
// the ticks at 10 s and 15 s fall inside it and are dropped.
TEST_F(PollingTest, TickArrivingWhileAnEarlierTickWaitsInABoxIsSkipped) {
    net.addFleet(2);
    watch(0, false);
    watch(1, false);
    // A miss count of 1 makes the first tick re-poll both switches.
    lists.monitor[0].missedPolls = 1;
    lists.monitor[1].missedPolls = 1;
    net.fail(FakeNetwork::Op::SendTo, FakeNetwork::kAlways);
    int boxesInside = -1;
    ui.whileBoxOpen([&](const RecordedBox&) {
        // Only the first box advances the clock; later boxes return at once.
        if (boxesInside >= 0) return;  // only the first box is left open that long
        clock.advance(12000);
        boxesInside = static_cast<int>(ui.boxes().size());
    });
    poller.startLivenessTimer();
    clock.advance(20000);
    EXPECT_EQ(boxesInside, 1) << "no box stacked on the open one";
    // The first tick finishes with the second switch, then the tick at 20 s.
    EXPECT_EQ(ui.boxes(), std::vector<RecordedBox>(4, kResendFailBox));
    // 3 = the preset 1, plus the first tick, plus the tick at 20 s; the dropped ticks add nothing.
    EXPECT_EQ(lists.monitor[1].missedPolls, 3);
}

// --- Through the main window ------------------------------------------------

class PollingStartUpTest : public PollingTest {
protected:
    // Stands in for the window, recording how the dialog ended.
    FakeDialogView view;
    MainDialog dialog{program};

    // Writes a settings file with the test manager id and base port, and points the program at
    // that folder. It then adds one switch and inits the dialog, which arms polling; the switch is
    // watched only after that.
    void SetUp() override {
        folder.writeFile("define.ecf", BuildSettingsFile(kManagerId, kBasePort));
        program.settingsDirectory = folder.path();
        net.addFleet(1);
        dialog.attach(&view);
        dialog.init(view);
        watch(0, true);
    }
};

// Init arms the first cycle but sends nothing until the clock runs; after that, each cycle follows
// 15 s after the one before.
TEST_F(PollingStartUpTest, FirstCycleAtStartThenEveryFifteenSeconds) {
    ASSERT_TRUE(net.sent().empty()) << "nothing before the event loop turns";
    runTo(0);
    ASSERT_EQ(net.sent().size(), 1u);
    EXPECT_EQ(net.sent()[0].socket, program.endpoints.unicastSocket());
    EXPECT_EQ(net.sent()[0].bytes, kPollRequest);
    runTo(14999);
    EXPECT_EQ(pollsTo(0), 1);
    runTo(15000);
    EXPECT_EQ(pollsTo(0), 2);
}

// Picking 5 minutes before the first cycle makes it wait 300 s, and switching to 15 s at 100 s
// leaves that wait as it is. Polls then come at 300 s, 315 s and 330 s.
TEST_F(PollingStartUpTest, NewRefreshTimeAppliesAfterTheWaitUnderWay) {
    dialog.command(res::kMenuRefresh5min);
    runTo(0);  // the first cycle reads 300 s
    runTo(100000);
    dialog.command(res::kMenuRefresh15s);
    struct Step {
        int64_t atMs;
        int polls;
    };
    for (const Step& s : {Step{299999, 1}, Step{300000, 2}, Step{314999, 2}, Step{315000, 3}, Step{330000, 4}}) {
        runTo(s.atMs);
        EXPECT_EQ(pollsTo(0), s.polls) << "at " << s.atMs;
    }
}

// The first failed send opens a box and exit is chosen from inside it. The dialog ends with
// cancel, the second record's poll never runs, and no timer remains.
TEST_F(PollingStartUpTest, ExitStopsBothTimersEvenFromInsideABox) {
    net.fail(FakeNetwork::Op::SendTo, FakeNetwork::kAlways);
    watch(0, false);  // a second record for the same switch: two polls a cycle
    ui.whileBoxOpen([&](const RecordedBox&) { dialog.command(res::kMenuExit); });
    runTo(0);
    EXPECT_EQ(view.endedWith, kIdCancel);
    EXPECT_EQ(ui.boxes().size(), 1u) << "the cycle ends with the box";
    EXPECT_EQ(clock.activeTimers(), 0u);
    runTo(60000);
    EXPECT_EQ(ui.boxes().size(), 1u);
}

}  // namespace
}  // namespace tamblor
