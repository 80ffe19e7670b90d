// The engine on real sockets (QtSocketOps, the Qt event loop) against a
// fleet of simulated switches in their own process.
#include <gtest/gtest.h>

#include <QString>

#include "app/device_rows.h"
#include "app/program.h"
#include "platform/qt/qt_scheduler.h"
#include "platform/qt/qt_socket_ops.h"
#include "tests/support/recording_ui.h"
#include "tests/system/system_support.h"
#include "tools/switchsim/switch_model.h"

namespace tamblor {
namespace {

using testing::RecordingUi;
using testing::RunFor;
using testing::RunUntil;
using testing::SendDatagram;
using testing::SwitchSim;

// The manager id the program is configured with; flipping bit 0x80 of it later forges a reply
// meant for another manager.
constexpr uint32_t kManagerId = 0x5A524E01;
// Used by both the program and switchsim; the forged replies go to this port and the one above it.
constexpr uint16_t kBasePort = 15000;
constexpr size_t kFleet = 50;
constexpr size_t kWatched = 7;  // index of the switch already in the monitor list

// Builds a discovery reply from sw with a chosen manager id and direction; the other header fields
// are as replyHeader fills them.
std::vector<uint8_t> ForeignReply(const sim::SimSwitch& sw, uint32_t managerId, uint16_t direction) {
    MessageHeader h = sw.replyHeader(kCmdDiscoveryReply, 0, managerId, 0);
    // The direction is overwritten after replyHeader, so a reply can carry 0, the value the test
    // sends as a request's direction.
    h.direction = direction;
    return sw.deviceReply(h);
}

// Discovers a 50-switch fleet, checks every filed record and its row, then checks that forged
// replies file nothing.
TEST(DiscoverySystem, FleetIsFiledAndForeignRepliesLeaveNoTrace) {
    TAMBLOR_REQUIRE_ISOLATED_NETWORK();
    QtSocketOps sockets;
    RecordingUi ui;
    QtScheduler clock;
    Program program(sockets, ui, clock);
    program.settings.managerId = kManagerId;
    program.settings.setBasePort(kBasePort);
    // prepareLists must run before program.lists is dereferenced.
    program.prepareLists();
    DeviceLists& lists = *program.lists;

    // The fleet as switchsim builds it: the first switch answers with
    // protocol version 3, the last two from their loader.
    const std::vector<sim::SimSwitch> fleet = sim::MakeFleet(kFleet);
    DeviceRecord typed{};
    SetFieldText(typed.ipText, DottedText(fleet[kWatched].ipAddress));
    typed.ipAddress = fleet[kWatched].ipAddress;
    typed.statusImage = kNoStatusImage;
    // Monitor slot 0 holds the watched switch's address but no MAC, so its discovery reply fills
    // this record instead of adding a discovery row.
    lists.monitor[0] = typed;
    RefreshMonitorRow(lists, 0);

    program.openEndpoints();
    // No message box may have been raised by opening the endpoints.
    ASSERT_TRUE(ui.boxes().empty());
    SwitchSim sim({"--count", QString::number(kFleet), "--base-port", QString::number(kBasePort), "--loader", "2",
                   "--protocol3", "1"});
    ASSERT_TRUE(sim.ready()) << sim.errors().toStdString();

    program.discover();
    // Done once 49 discovery rows exist (the watched switch excluded) and the monitor record has
    // replied.
    ASSERT_TRUE(RunUntil([&] { return lists.discoveryCount() == int(kFleet) - 1 && lists.monitor[0].replied == 1; }))
        << lists.discoveryCount() << " filed";
    RunFor(300);  // nothing more may arrive
    EXPECT_EQ(lists.discoveryCount(), int(kFleet) - 1);
    EXPECT_TRUE(ui.boxes().empty());

    for (size_t i = 0; i < kFleet; ++i) {
        const sim::SimSwitch& sw = fleet[i];
        bool found = false;
        // The returned slot is used only when found is true.
        const int slot = lists.findDiscovery(MacToText(sw.mac), KeyKind::Mac, found);
        SCOPED_TRACE("switch " + std::to_string(i));
        if (i == kWatched) {
            EXPECT_FALSE(found) << "a watched switch gets no discovery row";
            continue;
        }
        ASSERT_TRUE(found);
        const DeviceRecord& r = lists.discovery[slot];
        EXPECT_EQ(FieldText(r.ipText), DottedText(sw.ipAddress));
        EXPECT_EQ(r.ipAddress, sw.ipAddress);
        // These flags mirror the simulator arguments: the last two switches answer with --loader 2
        // and only the first with --protocol3 1.
        const bool loader = i >= kFleet - 2;
        const bool version3 = i == 0;
        EXPECT_EQ(r.loaderMode, loader ? kLoaderModeMark : 0);
        EXPECT_EQ(r.protocolVersion, version3 ? 3 : 2);
        EXPECT_EQ(r.direction, 1);
        EXPECT_EQ(r.interfaceVersion, 1);
        // Loader-mode and version-3 replies leave both name fields empty.
        EXPECT_EQ(FieldText(r.systemName), loader || version3 ? "" : sw.systemName);
        EXPECT_EQ(FieldText(r.productName), loader || version3 ? "" : sw.productName);
        // The row shows what the record holds.
        int row = -1;
        // The row holding this switch is located by its MAC cell rather than assumed to equal the
        // slot.
        for (int k = 0; k < lists.discoveryView.rowCount(); ++k)
            if (lists.discoveryView.cell(k, kDisMac) == MacToText(sw.mac)) row = k;
        ASSERT_GE(row, 0);
        EXPECT_EQ(lists.discoveryView.cell(row, kDisIp), DottedText(sw.ipAddress));
        EXPECT_EQ(lists.discoveryView.cell(row, kDisVersion), version3 ? "3.001.001" : "2.001.001");
    }

    const DeviceRecord& watched = lists.monitor[0];
    EXPECT_EQ(FieldText(watched.macText), MacToText(fleet[kWatched].mac));
    EXPECT_EQ(FieldText(watched.systemName), fleet[kWatched].systemName);
    // The reply moves the watched record to kRowShown.
    EXPECT_EQ(watched.rowState, kRowShown);
    EXPECT_EQ(lists.monitorView.cell(0, kMonVersion), "2.001.001");

    // Replies of a foreign manager or with a request's direction, then a
    // good one on each socket as a marker that the others were handled.
    sim::SimSwitch stranger = sim::MakeFleet(1, 0x7F0000C8)[0];
    // Changing the first MAC byte gives the stranger and the marker MAC keys that differ from each
    // other.
    stranger.mac[0] = 0x0A;
    sim::SimSwitch marker = sim::MakeFleet(1, 0x7F0000C9)[0];
    marker.mac[0] = 0x0B;
    // Both endpoints are checked: the base port and the next one.
    for (uint16_t port : {kBasePort, uint16_t(kBasePort + 1)}) {
        ASSERT_TRUE(SendDatagram(ForeignReply(stranger, kManagerId ^ 0x80, 1), 200, port));
        ASSERT_TRUE(SendDatagram(ForeignReply(stranger, kManagerId, 0), 200, port));
        ASSERT_TRUE(SendDatagram(ForeignReply(marker, kManagerId, 1), 201, port));
    }
    ASSERT_TRUE(RunUntil([&] {
        bool found = false;
        lists.findDiscovery(MacToText(marker.mac), KeyKind::Mac, found);
        return found;
    }));
    // Extra time for the marker sent to the second port.
    RunFor(200);
    bool found = false;
    lists.findDiscovery(MacToText(stranger.mac), KeyKind::Mac, found);
    EXPECT_FALSE(found);
    // The 49 fleet rows plus one for the marker, whose two copies share a row; the stranger adds
    // none.
    EXPECT_EQ(lists.discoveryCount(), int(kFleet));
    EXPECT_TRUE(ui.boxes().empty());
    program.closeEndpoints();
}

}  // namespace
}  // namespace tamblor
