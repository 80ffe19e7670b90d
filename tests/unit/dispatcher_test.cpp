// The dispatcher, the endpoints and the discovery command on the in-memory
// network, with simulated switches answering.
#include "protocol/dispatcher.h"

#include <gtest/gtest.h>

#include "app/device_rows.h"
#include "app/program.h"
#include "protocol/texts.h"
#include "tests/support/fake_network.h"
#include "tests/support/program_test.h"
#include "tests/support/recording_ui.h"
#include "tests/support/virtual_scheduler.h"

namespace tamblor {
namespace {

using testing::FakeNetwork;
using testing::RecordedBox;
using testing::RecordingUi;
using testing::VirtualScheduler;

// The manager id and both ports come from the shared program fixture, so replies built here carry
// the id the dispatcher compares against its own.
constexpr uint32_t kManagerId = testing::kTestManagerId;
constexpr uint16_t kBasePort = testing::kTestBasePort;
constexpr uint16_t kSwitchPort = testing::kTestSwitchPort;

// Expected box for an error text, with the error caption and error icon, so comparing with a
// recorded box checks text, caption and icon together.
RecordedBox ErrorBox(std::string_view text) {
    return {std::string(text), std::string(text::kCaptionError), MessageIcon::Error};
}

// Adds helpers on top of ProgramTest, which supplies net, program, lists, ui and watchAddress;
// each helper works on the simulated switch at fleet index i.
class DispatcherTest : public testing::ProgramTest {
protected:
    sim::SimSwitch& sw(size_t i) { return net.switchAt(i); }

    // A switch's datagram arriving on the unicast socket from its address.
    void receive(const std::vector<uint8_t>& bytes, uint32_t from) {
        // Injecting only queues the datagram, and deliverAll hands it to the dispatcher, so each
        // receive call is fully processed before the test looks at lists or boxes.
        net.inject(program.endpoints.unicastSocket(), bytes, {from, kSwitchPort});
        net.deliverAll();
    }
    // Builds a complete device reply: the switch's header plus its device elements. The defaults
    // give result 0, sequence 0 and this program's manager id, which is a successful reply that is
    // accepted.
    std::vector<uint8_t> reply(size_t i, uint16_t command, uint16_t result = 0, uint16_t sequence = 0,
                               uint32_t managerId = kManagerId) {
        return sw(i).deviceReply(sw(i).replyHeader(command, result, managerId, sequence));
    }
    // Only the fixed-size header with no elements, so no address element or names are present to
    // override what the dispatcher derives from the header and source.
    std::vector<uint8_t> headerOnly(size_t i, uint16_t command, uint16_t result = 0, uint16_t sequence = 0) {
        std::vector<uint8_t> bytes(kHeaderSize);
        EncodeHeader(sw(i).replyHeader(command, result, kManagerId, sequence),
                     std::span<uint8_t, kHeaderSize>(bytes.data(), kHeaderSize));
        return bytes;
    }
    // Puts the switch's current address in the monitor list; later answers from it refresh that
    // monitor record instead of adding a discovery row.
    void watch(size_t i) { watchAddress(sw(i).ipAddress); }
};

// Four switches differ in one way each: switch 1 answers in loader mode, switch 2 uses protocol
// version 3, and switch 3 reports interface version 0. Every one of them still gets a row, in
// fleet order.
TEST_F(DispatcherTest, DiscoveryFilesEverySwitchWithItsVersionsAndLoaderMark) {
    net.addFleet(4);
    sw(1).loaderMode = true;
    sw(2).protocolVersion = 3;
    sw(3).interfaceVersion = 0;
    program.discover();
    net.deliverAll();

    // The count is asserted first because the checks below index the rows 0 to 3 directly.
    ASSERT_EQ(lists.discoveryCount(), 4);
    EXPECT_TRUE(ui.boxes().empty());
    const DeviceRecord& full = lists.discovery[0];
    EXPECT_EQ(FieldText(full.macText), MacToText(sw(0).mac));
    EXPECT_EQ(FieldText(full.ipText), "127.0.0.10");
    EXPECT_EQ(FieldText(full.systemName), "switch-001");
    EXPECT_EQ(full.managerId, kManagerId);
    EXPECT_EQ(full.lastCommand, kCmdDiscoveryReply);
    EXPECT_EQ(full.rowState, kRowNew);
    EXPECT_EQ(full.replied, 1);
    EXPECT_EQ(full.statusImage, kNoStatusImage);

    const DeviceRecord& loader = lists.discovery[1];
    // A loader-mode answer is filed with the loader mark, blank names and lastCommand 0.
    EXPECT_EQ(loader.loaderMode, kLoaderModeMark);
    EXPECT_EQ(FieldText(loader.systemName), "");
    EXPECT_EQ(FieldText(loader.ipText), "127.0.0.11");
    EXPECT_EQ(loader.lastCommand, 0);

    const DeviceRecord& v3 = lists.discovery[2];
    EXPECT_EQ(v3.protocolVersion, 3);
    EXPECT_EQ(v3.loaderMode, 0);
    EXPECT_EQ(FieldText(v3.productName), "") << "only header information for another version";

    const ListModel& view = lists.discoveryView;
    // The version cell depends on both versions: protocol 3 gives 3.001.001 and interface version
    // 0 gives 2.001.000.
    EXPECT_EQ(view.cell(2, kDisVersion), "3.001.001");
    EXPECT_EQ(view.cell(3, kDisVersion), "2.001.000");
    EXPECT_EQ(view.cell(0, kDisProduct), "ZRN4810XK-2B");
}

// Four datagrams are rejected: a wrong manager id, a request instead of a reply, result 2 with a
// wrong manager id, and an empty datagram. Result 2 with the right id shows a password box (see
// ResultCodes), so the silence here shows that the manager-id check comes before the result is
// reported.
TEST_F(DispatcherTest, DatagramsFailingTheHeaderChecksLeaveNoTrace) {
    net.addFleet(1);
    // XOR with 0x00000100 flips a single bit, which is already enough to fail the manager-id
    // comparison.
    receive(reply(0, kCmdDiscoveryReply, 0, 0, kManagerId ^ 0x00000100), sw(0).ipAddress);
    auto request = reply(0, kCmdDiscoveryReply);
    request[3] = 0;  // direction 0: a request, not a reply
    receive(request, sw(0).ipAddress);
    auto badResult = reply(0, kCmdDiscoveryReply, 2, 0, kManagerId ^ 1);
    receive(badResult, sw(0).ipAddress);
    receive({}, sw(0).ipAddress);
    EXPECT_EQ(lists.discoveryCount(), 0);
    EXPECT_TRUE(ui.boxes().empty());
}

// One row of the result table: the result code in the reply, the settings dialog kind pending at
// the time, and the one error text expected.
struct ResultCase {
    const char* name;
    uint16_t result;
    int32_t dialogKind;
    std::string_view message;
};
// Lets gtest print the case name in failure output and parameter listings.
void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }

class ResultCodes : public DispatcherTest, public ::testing::WithParamInterface<ResultCase> {};

// Each case sends a unicast set reply carrying the case's result while its dialog kind is pending.
// Exactly one error box with the case's text must appear, and nothing is filed.
TEST_P(ResultCodes, ShowTheirMessageAndFileNothing) {
    const ResultCase& c = GetParam();
    net.addFleet(1);
    program.pending.settingsDialogKind = c.dialogKind;
    receive(reply(0, kCmdUnicastSetReply, c.result), sw(0).ipAddress);
    EXPECT_EQ(ui.boxes(), std::vector<RecordedBox>{ErrorBox(c.message)});
    EXPECT_EQ(lists.discoveryCount(), 0);
}

// Result 2 depends on the dialog: password change gives old-password-wrong, configuration gives
// password-wrong, and no dialog or firmware gives the general password error. Codes 5 and 9 both
// map to unknown. 0x0303 gives the command text because only its low byte 3 is read.
INSTANTIATE_TEST_SUITE_P(
    Table, ResultCodes,
    ::testing::Values(ResultCase{"Protocol", 1, 0, text::kResultProtocolVersion},
                      ResultCase{"PasswordInPasswordChange", 2, kPasswordChangeDialog, text::kResultOldPasswordWrong},
                      ResultCase{"PasswordInConfiguration", 2, kConfigurationDialog, text::kResultPasswordWrong},
                      ResultCase{"PasswordNoDialog", 2, kNoSettingsDialog, text::kResultPasswordError},
                      ResultCase{"PasswordFirmware", 2, kFirmwareDialog, text::kResultPasswordError},
                      ResultCase{"Command", 3, 0, text::kResultCommand},
                      ResultCase{"Parameters", 4, 0, text::kResultParameters},
                      ResultCase{"Five", 5, 0, text::kResultUnknown},
                      ResultCase{"Nine", 9, 0, text::kResultUnknown},
                      ResultCase{"OnlyLowByteCounts", 0x0303, 0, text::kResultCommand}),
    [](const auto& info) { return std::string(info.param.name); });

// 0x0100 has low byte 0, so the reply counts as a success: no box is shown and the switch is
// filed.
TEST_F(DispatcherTest, HighByteOfResultAloneIsSuccess) {
    net.addFleet(1);
    receive(reply(0, kCmdDiscoveryReply, 0x0100), sw(0).ipAddress);
    EXPECT_TRUE(ui.boxes().empty());
    EXPECT_EQ(lists.discoveryCount(), 1);
}

// With sequence 7 and a pending MAC, the first reply shows Set Successful, clears the MAC and
// moves the counter to 8. The duplicate still carries 7, no longer matches, and shows nothing. The
// switch is still filed once.
TEST_F(DispatcherTest, BroadcastSetReplyAdvancesTheSequenceOnceAndDuplicatesAreDropped) {
    net.addFleet(1);
    program.endpoints.requestSequence = 7;
    SetFieldText(program.pending.pendingSetMac, MacToText(sw(0).mac));
    receive(reply(0, kCmdBroadcastSetReply, 0, 7), sw(0).ipAddress);
    receive(reply(0, kCmdBroadcastSetReply, 0, 7), sw(0).ipAddress);
    EXPECT_EQ(program.endpoints.requestSequence, 8);
    EXPECT_EQ(ui.boxes(), (std::vector<RecordedBox>{{std::string(text::kSetSuccessful),
                                                     std::string(text::kCaptionInformation),
                                                     MessageIcon::Information}}));
    EXPECT_EQ(FieldText(program.pending.pendingSetMac), "");
    EXPECT_EQ(lists.discoveryCount(), 1);
}

// The counter is 16-bit, so a matching reply at 65535 wraps it to 0. Unicast set replies leave the
// counter alone whatever sequence they carry.
TEST_F(DispatcherTest, SequenceWrapsAndUnicastSetRepliesIgnoreIt) {
    net.addFleet(1);
    program.endpoints.requestSequence = 65535;
    receive(headerOnly(0, kCmdBroadcastSetReply, 0, 65535), sw(0).ipAddress);
    EXPECT_EQ(program.endpoints.requestSequence, 0);
    receive(reply(0, kCmdUnicastSetReply, 0, 1234), sw(0).ipAddress);
    EXPECT_EQ(program.endpoints.requestSequence, 0);
    EXPECT_EQ(lists.discovery[0].lastCommand, kCmdUnicastSetReply) << "a command-8 reply is filed";
}

// A pending address is confirmed by the first unicast set reply, which shows one box and resets
// pendingSetIp to 0. The duplicate finds nothing pending.
TEST_F(DispatcherTest, SetSuccessfulOncePerRequestWhetherMatchedByMacOrAddress) {
    net.addFleet(2);
    watch(1);
    program.pending.pendingSetIp = sw(1).ipAddress;
    receive(reply(1, kCmdUnicastSetReply), sw(1).ipAddress);
    receive(reply(1, kCmdUnicastSetReply), sw(1).ipAddress);
    EXPECT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(program.pending.pendingSetIp, 0u);
    receive(reply(0, kCmdDiscoveryReply), sw(0).ipAddress);
    SetFieldText(program.pending.pendingSetMac, MacToText(sw(0).mac));
    receive(reply(0, kCmdDiscoveryReply), sw(0).ipAddress);
    EXPECT_EQ(ui.boxes().size(), 1u) << "only replies to set requests confirm them";
}

// Upgrade target is switch 0. A trigger reply with result 4 shows the parameters error and is not
// an acknowledgement. A successful one from the target sets triggerAcknowledged without filing it,
// while the same command from switch 1 is filed. upgradeSeen is set only later, when the target
// answers discovery.
TEST_F(DispatcherTest, UpgradeTriggerAcknowledgementAndSearchReply) {
    net.addFleet(2);
    SetFieldText(program.pending.upgradeTarget.macText, MacToText(sw(0).mac));
    program.endpoints.requestSequence = 3;

    receive(headerOnly(0, kCmdUpgradeTriggerReply, 4, 3), sw(0).ipAddress);
    EXPECT_EQ(ui.boxes(), std::vector<RecordedBox>{ErrorBox(text::kResultParameters)});
    EXPECT_EQ(program.pending.triggerAcknowledged, 0);

    receive(headerOnly(0, kCmdUpgradeTriggerReply, 0, 4), sw(0).ipAddress);
    EXPECT_EQ(program.pending.triggerAcknowledged, 1);
    EXPECT_EQ(lists.discoveryCount(), 0) << "the acknowledgement is not filed";

    receive(reply(1, kCmdUpgradeTriggerReply, 0, 5), sw(1).ipAddress);
    EXPECT_EQ(lists.discoveryCount(), 1) << "another switch's reply is filed as device information";

    EXPECT_EQ(program.pending.upgradeSeen, 0);
    receive(reply(0, kCmdDiscoveryReply), sw(0).ipAddress);
    EXPECT_EQ(program.pending.upgradeSeen, 1);
}

// Switch 0 is watched, so its discovery answer refreshes its monitor record (name, shown state,
// replied flag) and only switch 1 enters the discovery list.
TEST_F(DispatcherTest, WatchedSwitchAnswerRefreshesItsMonitorRecordOnly) {
    net.addFleet(2);
    watch(0);
    program.discover();
    net.deliverAll();
    EXPECT_EQ(lists.discoveryCount(), 1);
    EXPECT_EQ(FieldText(lists.discovery[0].macText), MacToText(sw(1).mac));
    const DeviceRecord& watched = lists.monitor[0];
    EXPECT_EQ(FieldText(watched.systemName), "switch-001");
    EXPECT_EQ(watched.rowState, kRowShown);
    EXPECT_EQ(watched.replied, 1);
    EXPECT_EQ(lists.monitorView.cell(0, kMonMac), MacToText(sw(0).mac));
}

// The first reply gives the watched switch its MAC, and the test then marks it not alive. After
// its address changes, the reply is matched by MAC, which updates the address but keeps the
// not-alive image. The next reply matches by address and resets the image.
TEST_F(DispatcherTest, SwitchWithNewAddressIsFoundByMacAndKeepsNotAliveImage) {
    net.addFleet(1);
    watch(0);
    receive(reply(0, kCmdPoll + 1), sw(0).ipAddress);  // now known with its MAC
    lists.monitor[0].statusImage = kNotAliveImage;
    lists.monitor[0].rowState = kRowNotAlive;
    RefreshMonitorRow(lists, 0);

    sw(0).ipAddress = 0x7F000063;  // 127.0.0.99
    receive(reply(0, kCmdPoll + 1), sw(0).ipAddress);
    ASSERT_EQ(lists.monitorCount(), 1);
    EXPECT_EQ(FieldText(lists.monitor[0].ipText), "127.0.0.99");
    EXPECT_EQ(lists.monitor[0].statusImage, kNotAliveImage);
    EXPECT_EQ(lists.monitorView.cell(0, kMonIp), "127.0.0.99");
    EXPECT_EQ(lists.monitorView.image(0), kNotAliveImage);

    receive(reply(0, kCmdPoll + 1), sw(0).ipAddress);
    EXPECT_EQ(lists.monitor[0].statusImage, kNoStatusImage) << "matched by address again";
    EXPECT_EQ(lists.discoveryCount(), 0);
}

TEST_F(DispatcherTest, AddressElementReplacesTheSourceAddress) {
    net.addFleet(1);
    receive(reply(0, kCmdDiscoveryReply), 0x7F000042);
    EXPECT_EQ(FieldText(lists.discovery[0].ipText), "127.0.0.10");
    receive(headerOnly(0, kCmdDiscoveryReply), 0x7F000042);
    ASSERT_EQ(lists.discoveryCount(), 1);
    EXPECT_EQ(FieldText(lists.discovery[0].ipText), "127.0.0.66") << "a bare header keeps the source";
    EXPECT_EQ(FieldText(lists.discovery[0].systemName), "");
    EXPECT_EQ(lists.discovery[0].rowState, kRowShown);
}

// A loader reply from a watched switch blanks its system name, sets the loader mark on the monitor
// record, and adds no discovery row.
TEST_F(DispatcherTest, LoaderAnswerOfWatchedSwitchBlanksItsNames) {
    net.addFleet(1);
    watch(0);
    receive(reply(0, kCmdPoll + 1), sw(0).ipAddress);
    EXPECT_EQ(FieldText(lists.monitor[0].systemName), "switch-001");
    receive(headerOnly(0, kCmdLoaderReply), sw(0).ipAddress);
    EXPECT_EQ(FieldText(lists.monitor[0].systemName), "");
    EXPECT_EQ(lists.monitor[0].loaderMode, kLoaderModeMark);
    EXPECT_EQ(lists.discoveryCount(), 0);
}

// The discovery list holds 256 rows. Switches 256 and 257 are each refused with their own box, and
// switch 257 is in loader mode, so loader answers are refused too. A switch already in the list is
// refreshed without a box.
TEST_F(DispatcherTest, FullDiscoveryListRefusesEveryFurtherUnknownSwitch) {
    net.addFleet(258);
    sw(257).loaderMode = true;
    program.discover();
    net.deliverAll();
    EXPECT_EQ(lists.discoveryCount(), 256);
    EXPECT_EQ(ui.boxes(), (std::vector<RecordedBox>{ErrorBox(text::kAddFailOutOf256), ErrorBox(text::kAddFailOutOf256)}));
    receive(reply(3, kCmdDiscoveryReply), sw(3).ipAddress);
    EXPECT_EQ(ui.boxes().size(), 2u) << "a known switch is still refreshed";
}

// Selection is set after discovery so the refresh caused by each reply would otherwise lose it;
// both the monitor and the discovery view must keep their selected row.
TEST_F(DispatcherTest, SelectionIsRestoredAroundADeviceReply) {
    net.addFleet(3);
    watch(0);
    watch(1);
    program.discover();
    net.deliverAll();
    lists.monitorView.setSelected(1, true);
    receive(reply(1, kCmdPoll + 1), sw(1).ipAddress);
    EXPECT_TRUE(lists.monitorView.isSelected(1)) << "the refresh removed it, the dispatcher restored it";
    lists.discoveryView.setSelected(0, true);
    receive(reply(2, kCmdDiscoveryReply), sw(2).ipAddress);
    EXPECT_TRUE(lists.discoveryView.isSelected(0));
}

// The set reply opens a box, and the nested dispatch inside it files two discovery replies. After
// the box closes, the monitor record and its selection are intact and only one box was shown.
TEST_F(DispatcherTest, DatagramsDispatchedWhileABoxIsOpenAreFiledAndSelectionRestored) {
    net.addFleet(3);
    watch(0);
    lists.monitorView.setSelected(0, true);
    program.pending.pendingSetIp = sw(0).ipAddress;
    // While "Set Successful" is open, the nested loop dispatches two more replies.
    ui.whileBoxOpen([&](const RecordedBox&) {
        net.inject(program.endpoints.broadcastSocket(), reply(1, kCmdDiscoveryReply), {sw(1).ipAddress, kSwitchPort});
        net.inject(program.endpoints.broadcastSocket(), reply(2, kCmdDiscoveryReply), {sw(2).ipAddress, kSwitchPort});
        net.deliverAll();
    });
    receive(reply(0, kCmdUnicastSetReply), sw(0).ipAddress);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(lists.discoveryCount(), 2);
    EXPECT_EQ(FieldText(lists.discovery[1].systemName), "switch-003");
    EXPECT_EQ(FieldText(lists.monitor[0].systemName), "switch-001");
    EXPECT_TRUE(lists.monitorView.isSelected(0));
}

// The trap handler gets the bytes after the header, and the length of the whole datagram. Traps
// are not filed as devices.
TEST_F(DispatcherTest, TrapBodyGoesToTheTrapHandler) {
    net.addFleet(1);
    std::vector<uint8_t> seen;
    size_t seenLength = 0;
    program.dispatcher.setTrapHandler([&](std::span<const uint8_t> body, size_t length) {
        seen.assign(body.begin(), body.end());
        seenLength = length;
    });
    sw(0).lastManagerId = kManagerId;  // as if it had been polled
    const auto trap = sw(0).makeTrap(sw(0).ipAddress, "port 3 down");
    receive(trap, sw(0).ipAddress);
    EXPECT_EQ(seenLength, trap.size());
    EXPECT_EQ(seen, std::vector<uint8_t>(trap.begin() + kHeaderSize, trap.end()));
    EXPECT_EQ(lists.discoveryCount(), 0);
}

// A fixture without a fleet or attached dialog: it owns a Program over the fake network, the
// recording UI and a virtual clock, and sets the base port before any endpoint opens.
class EndpointsTest : public ::testing::Test {
protected:
    FakeNetwork net{kSwitchPort};
    RecordingUi ui;
    VirtualScheduler clock;
    Program program{net, ui, clock};
    void SetUp() override { program.settings.setBasePort(kBasePort); }
};

// The broadcast socket binds the base port and the unicast socket binds base+1. The second close
// does nothing, so the library cleanup is counted once and no socket remains.
TEST_F(EndpointsTest, BothBoundOnTheirPortsAndClosedOnceWithOneRelease) {
    program.openEndpoints();
    EXPECT_EQ(net.boundPort(program.endpoints.broadcastSocket()), kBasePort);
    EXPECT_EQ(net.boundPort(program.endpoints.unicastSocket()), kBasePort + 1);
    program.closeEndpoints();
    program.closeEndpoints();
    EXPECT_EQ(net.openSockets(), 0u);
    EXPECT_EQ(net.cleanups(), 1);
    EXPECT_TRUE(ui.boxes().empty());
}

// The operation to fail once during opening, and the expected error text; nullopt means no box is
// expected.
struct OpenFailure {
    const char* name;
    FakeNetwork::Op op;
    std::optional<std::string_view> message;
};
void PrintTo(const OpenFailure& c, std::ostream* os) { *os << c.name; }

class EndpointFailures : public EndpointsTest, public ::testing::WithParamInterface<OpenFailure> {};

// Only the first call of the chosen operation fails, which hits the broadcast endpoint, and the
// unicast endpoint still opens after it. A startup failure shows no box, while create and bind
// failures do. Either way exactly one socket stays open.
TEST_P(EndpointFailures, FirstEndpointFailsSecondStillOpens) {
    net.fail(GetParam().op, 1);
    program.openEndpoints();
    EXPECT_EQ(program.endpoints.broadcastSocket(), kInvalidSocket);
    EXPECT_NE(program.endpoints.unicastSocket(), kInvalidSocket);
    if (GetParam().message) {
        EXPECT_EQ(ui.boxes(), std::vector<RecordedBox>{ErrorBox(*GetParam().message)});
        EXPECT_EQ(net.cleanups(), 1) << "the library is released after the failure";
    } else {
        EXPECT_TRUE(ui.boxes().empty());
    }
    EXPECT_EQ(net.openSockets(), 1u) << "a socket that failed to bind is not left open";
}

INSTANTIATE_TEST_SUITE_P(Table, EndpointFailures,
                         ::testing::Values(OpenFailure{"LibraryStartup", FakeNetwork::Op::Startup, std::nullopt},
                                           OpenFailure{"Create", FakeNetwork::Op::OpenUdp, text::kCreateSocketError},
                                           OpenFailure{"Bind", FakeNetwork::Op::Bind, text::kBindSocketError}),
                         [](const auto& info) { return std::string(info.param.name); });

// Reuses the dispatcher fixture so discovery tests group under their own suite name.
class DiscoveryTest : public DispatcherTest {};

// No fleet is needed: discover sends exactly one 40-byte datagram on the broadcast socket to the
// broadcast address and switch port, equal byte for byte to the golden request, and allows
// broadcast on that socket first.
TEST_F(DiscoveryTest, SendsTheFortyByteRequestToAllOnTheSwitchPort) {
    program.discover();
    ASSERT_EQ(net.sent().size(), 1u);
    const auto& d = net.sent()[0];
    EXPECT_EQ(d.socket, program.endpoints.broadcastSocket());
    EXPECT_EQ(d.to, (Ipv4Endpoint{kBroadcastAddress, kSwitchPort}));
    const std::vector<uint8_t> golden = {0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0x5A, 0x52, 0x4E, 0x01,
                                         0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,    0,    0,    0,    0, 0, 0};
    EXPECT_EQ(d.bytes, golden);
    EXPECT_TRUE(net.broadcastAllowed(program.endpoints.broadcastSocket()));
}

// Each discovery clears the list, so pressing twice still leaves one row per answering switch. The
// silent watched switch misses one poll per discovery, which gives 2.
TEST_F(DiscoveryTest, PressingTwiceLeavesOneRowPerSwitchAndCountsAPollForWatchedOnes) {
    net.addFleet(3);
    watch(2);
    sw(2).silent = true;
    program.discover();
    net.deliverAll();
    program.discover();
    net.deliverAll();
    EXPECT_EQ(lists.discoveryCount(), 2);
    EXPECT_EQ(lists.monitor[0].missedPolls, 2);
}

// If broadcast cannot be allowed, discover stops with a box before clearing the list or sending. A
// send failure comes after the list was cleared, so the error box appears with the list empty.
TEST_F(DiscoveryTest, FailuresTable) {
    net.addFleet(1);
    program.discover();
    net.deliverAll();
    net.fail(FakeNetwork::Op::AllowBroadcast);
    program.discover();
    EXPECT_EQ(ui.boxes(), std::vector<RecordedBox>{ErrorBox(text::kSetSockoptError)});
    EXPECT_EQ(lists.discoveryCount(), 1) << "nothing changes when broadcasts cannot be allowed";
    EXPECT_EQ(net.sent().size(), 1u);

    ui.clear();
    net.fail(FakeNetwork::Op::SendTo);
    program.discover();
    EXPECT_EQ(ui.boxes(), std::vector<RecordedBox>{ErrorBox(text::kDiscoverySendFail)});
    EXPECT_EQ(lists.discoveryCount(), 0) << "the cleared list stays empty";
}

// Silence is not an error: with no switch, discovery leaves no row and shows no box.
TEST_F(DiscoveryTest, NoSwitchMeansNoRowAndNoMessage) {
    program.discover();
    net.deliverAll();
    EXPECT_EQ(lists.discoveryCount(), 0);
    EXPECT_TRUE(ui.boxes().empty());
}

}  // namespace
}  // namespace tamblor
