/*
 * Tests the in-memory network that other tests run on: UDP sockets bound to ports, datagrams
 * queued per socket and handed to ready handlers by deliverAll, and simulated switches that answer
 * requests on the switch port. The fixture's handler reads each datagram and decodes its header
 * into received_, so the tests check socket, source and command in arrival order. deliverAll
 * returns how many datagrams reached a handler, including replies caused by handlers during the
 * run. Failing calls set lastError the way the socket API does, and failures can be injected per
 * operation, once or repeatedly.
 */
#include "tests/support/fake_network.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "protocol/message.h"

namespace tamblor::testing {
namespace {

using Bytes = std::vector<uint8_t>;

// The port the simulated switches listen on. Replies echo the request's manager id, which the
// broadcast test checks.
constexpr uint16_t kSwitchPort = 20002;
constexpr uint32_t kManagerId = 0x0BADF00D;
constexpr uint32_t kSwitch0 = 0x7F00000A;  // 127.0.0.10, the first of the fleet

// A header-only request from this manager, enough for the switches to answer.
Bytes Request(uint16_t command) {
    Bytes bytes(kHeaderSize);
    BuildRequestHeader(std::span<uint8_t, kHeaderSize>(bytes.data(), kHeaderSize), command, kManagerId);
    return bytes;
}

// What the handler saw for one datagram: the socket it arrived on, the sender, and the decoded
// header.
struct Received {
    SocketHandle socket;
    Ipv4Endpoint from;
    MessageHeader header;
};

// The program's side: one bound socket whose handler reads what arrives.
class FakeNetworkTest : public ::testing::Test {
protected:
    // Binding must succeed, and each ready notification reads one datagram, which must hold at
    // least a full header before it is decoded.
    SocketHandle openBound(uint16_t port) {
        const SocketHandle socket = net_.openUdp();
        EXPECT_TRUE(net_.bind(socket, port));
        net_.setReadyHandler(socket, [this, socket] {
            std::array<uint8_t, kMaxDatagram> buffer{};
            Ipv4Endpoint from;
            const int n = net_.receiveFrom(socket, buffer, &from);
            ASSERT_GE(n, static_cast<int>(kHeaderSize));
            received_.push_back({socket, from, DecodeHeader(std::span(buffer.data(), static_cast<size_t>(n)))});
        });
        return socket;
    }

    FakeNetwork net_{kSwitchPort};
    std::vector<Received> received_;
};

// Switch 2 is silent, so three of the four answer, from .10, .11 and .13 in fleet order. The sent
// log records the broadcast once, not once per switch.
TEST_F(FakeNetworkTest, BroadcastReachesEveryAnsweringSwitch) {
    net_.addFleet(4);
    net_.switchAt(2).silent = true;
    const SocketHandle socket = openBound(20000);
    ASSERT_TRUE(net_.allowBroadcast(socket));

    ASSERT_TRUE(net_.sendTo(socket, Request(kCmdDiscovery), {kBroadcastAddress, kSwitchPort}));
    EXPECT_EQ(net_.deliverAll(), 3u);

    ASSERT_EQ(received_.size(), 3u);
    const uint32_t expected[] = {kSwitch0, kSwitch0 + 1, kSwitch0 + 3};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(received_[i].from, (Ipv4Endpoint{expected[i], kSwitchPort}));
        EXPECT_EQ(received_[i].header.command, kCmdDiscoveryReply);
        EXPECT_EQ(received_[i].header.managerId, kManagerId);
    }
    ASSERT_EQ(net_.sent().size(), 1u);
    EXPECT_EQ(net_.sent()[0].socket, socket);
    EXPECT_EQ(net_.sent()[0].to, (Ipv4Endpoint{kBroadcastAddress, kSwitchPort}));
    EXPECT_EQ(net_.sent()[0].bytes, Request(kCmdDiscovery));
}

// Without allowBroadcast the send fails with the access error, and nothing is recorded or
// delivered.
TEST_F(FakeNetworkTest, BroadcastWithoutPermissionIsRefusedLikeTheKernel) {
    net_.addFleet(2);
    const SocketHandle socket = openBound(20000);
    EXPECT_FALSE(net_.sendTo(socket, Request(kCmdDiscovery), {kBroadcastAddress, kSwitchPort}));
    EXPECT_EQ(net_.lastError(), FakeNetwork::kErrorAccess);
    EXPECT_TRUE(net_.sent().empty());
    EXPECT_EQ(net_.deliverAll(), 0u);
}

// Only the exact address and port get an answer. All three sends are recorded, even though two
// reach nobody.
TEST_F(FakeNetworkTest, UnicastReachesOnlyTheSwitchAtThatAddress) {
    net_.addFleet(3);
    const SocketHandle socket = openBound(20001);
    ASSERT_TRUE(net_.sendTo(socket, Request(kCmdPoll), {kSwitch0 + 1, kSwitchPort}));
    ASSERT_TRUE(net_.sendTo(socket, Request(kCmdPoll), {kSwitch0 + 7, kSwitchPort}));  // nobody there
    ASSERT_TRUE(net_.sendTo(socket, Request(kCmdPoll), {kSwitch0, kSwitchPort + 1}));  // wrong port
    EXPECT_EQ(net_.deliverAll(), 1u);
    ASSERT_EQ(received_.size(), 1u);
    EXPECT_EQ(received_[0].from, (Ipv4Endpoint{kSwitch0 + 1, kSwitchPort}));
    EXPECT_EQ(net_.sent().size(), 3u);
}

// Datagrams queue per socket but are delivered in global arrival order: the stray one on a, then
// the poll reply on b, then the trap that switch 1 sends to a.
TEST_F(FakeNetworkTest, RepliesComeBackOnTheSendingSocketInArrivalOrder) {
    net_.addFleet(2);
    const SocketHandle a = openBound(20000);
    const SocketHandle b = openBound(20001);
    const Bytes stray = Request(kCmdTrap);
    net_.inject(a, stray, {0x7F000063, 999});
    ASSERT_TRUE(net_.sendTo(b, Request(kCmdPoll), {kSwitch0, kSwitchPort}));
    net_.injectTrap(1, a, "cold start");

    EXPECT_EQ(net_.queued(a), 2u);
    EXPECT_EQ(net_.queued(b), 1u);
    EXPECT_EQ(net_.deliverAll(), 3u);
    ASSERT_EQ(received_.size(), 3u);
    EXPECT_EQ(received_[0].socket, a);
    EXPECT_EQ(received_[0].from, (Ipv4Endpoint{0x7F000063, 999}));
    EXPECT_EQ(received_[1].socket, b);
    EXPECT_EQ(received_[1].header.command, sim::kCmdPollReply);
    EXPECT_EQ(received_[2].socket, a);
    EXPECT_EQ(received_[2].header.command, kCmdTrap);
    EXPECT_EQ(received_[2].from, (Ipv4Endpoint{kSwitch0 + 1, kSwitchPort}));
}

// Datagrams to the host address or to broadcast on port 20000 reach the listener, with the host
// address and the sender's port as source. The send to .10 goes to another host, and the sender's
// own queue stays empty.
TEST_F(FakeNetworkTest, DatagramsToTheHostReachTheProgramsOwnSocketOnThatPort) {
    const SocketHandle listener = openBound(20000);
    const SocketHandle sender = openBound(20001);
    ASSERT_TRUE(net_.allowBroadcast(sender));
    ASSERT_TRUE(net_.sendTo(sender, Request(kCmdTrap), {FakeNetwork::kHostAddress, 20000}));
    ASSERT_TRUE(net_.sendTo(sender, Request(kCmdTrap), {kBroadcastAddress, 20000}));
    ASSERT_TRUE(net_.sendTo(sender, Request(kCmdTrap), {kSwitch0, 20000}));  // another host
    EXPECT_EQ(net_.deliverAll(), 2u);
    EXPECT_EQ(net_.queued(sender), 0u);
    ASSERT_EQ(received_.size(), 2u);
    EXPECT_EQ(received_[0].socket, listener);
    EXPECT_EQ(received_[0].from, (Ipv4Endpoint{FakeNetwork::kHostAddress, 20001}));
}

// The request carries a password element and then an address element written after it; used counts
// the bytes so far. The switch answers from its new address, and the old address no longer
// answers.
TEST_F(FakeNetworkTest, ASwitchGivenANewAddressAnswersFromIt) {
    net_.addFleet(1);
    const SocketHandle socket = openBound(20001);
    Bytes request = Request(kCmdUnicastSet);
    std::array<uint8_t, 64> body{};
    size_t used = WriteTextElement(body, kElemPassword, sim::kDefaultPassword);
    used += WriteAddressElement(std::span(body).subspan(used), kElemIpAddress, 0x7F000050);
    request.insert(request.end(), body.begin(), body.begin() + static_cast<ptrdiff_t>(used));

    ASSERT_TRUE(net_.sendTo(socket, request, {kSwitch0, kSwitchPort}));
    net_.deliverAll();
    ASSERT_EQ(received_.size(), 1u);
    EXPECT_EQ(received_[0].from, (Ipv4Endpoint{0x7F000050, kSwitchPort}));
    // The old address is empty now.
    ASSERT_TRUE(net_.sendTo(socket, Request(kCmdPoll), {kSwitch0, kSwitchPort}));
    EXPECT_EQ(net_.deliverAll(), 0u);
}

// The handler answers the first two replies with another poll, and those exchanges complete within
// the same deliverAll, so the total is 3.
TEST_F(FakeNetworkTest, HandlersThatSendHaveTheirRepliesDeliveredInTheSameRun) {
    net_.addFleet(1);
    const SocketHandle socket = net_.openUdp();
    ASSERT_TRUE(net_.bind(socket, 0));
    int polls = 0;
    net_.setReadyHandler(socket, [&] {
        std::array<uint8_t, kMaxDatagram> buffer{};
        Ipv4Endpoint from;
        ASSERT_GT(net_.receiveFrom(socket, buffer, &from), 0);
        if (++polls < 3) {
            ASSERT_TRUE(net_.sendTo(socket, Request(kCmdPoll), from));
        }
    });
    ASSERT_TRUE(net_.sendTo(socket, Request(kCmdPoll), {kSwitch0, kSwitchPort}));
    EXPECT_EQ(net_.deliverAll(), 3u);
    EXPECT_EQ(polls, 3);
}

// A handler that never reads still gets one call per datagram, and the count of unread
// notifications records each one.
TEST_F(FakeNetworkTest, AHandlerThatDoesNotReadCannotStallDelivery) {
    const SocketHandle socket = net_.openUdp();
    ASSERT_TRUE(net_.bind(socket, 20000));
    int calls = 0;
    net_.setReadyHandler(socket, [&] { ++calls; });
    net_.inject(socket, Request(kCmdTrap), {kSwitch0, kSwitchPort});
    net_.inject(socket, Request(kCmdTrap), {kSwitch0, kSwitchPort});
    EXPECT_EQ(net_.deliverAll(), 2u);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(net_.unreadNotifications(), 2);
}

// inject works even on an unbound socket. An 8-byte buffer receives only 8 bytes, but the whole
// datagram is consumed, so the next read returns -1 with would-block.
TEST_F(FakeNetworkTest, ReceiveCutsAtTheBufferAndConsumesTheDatagram) {
    const SocketHandle socket = net_.openUdp();
    net_.inject(socket, Request(kCmdTrap), {kSwitch0, kSwitchPort});
    std::array<uint8_t, 8> small{};
    Ipv4Endpoint from;
    EXPECT_EQ(net_.receiveFrom(socket, small, &from), 8);
    EXPECT_EQ(from, (Ipv4Endpoint{kSwitch0, kSwitchPort}));
    EXPECT_EQ(net_.receiveFrom(socket, small, &from), -1);
    EXPECT_EQ(net_.lastError(), FakeNetwork::kErrorWouldBlock);
}

// A bound port refuses a second socket. After close, the socket is gone, sends on it fail with the
// bad-socket error, and the port is free for b.
TEST_F(FakeNetworkTest, SocketsKeepTheirPortsToThemselves) {
    const SocketHandle a = net_.openUdp();
    const SocketHandle b = net_.openUdp();
    ASSERT_TRUE(net_.bind(a, 20000));
    EXPECT_FALSE(net_.bind(b, 20000));
    EXPECT_EQ(net_.lastError(), FakeNetwork::kErrorAddressInUse);
    net_.close(a);
    EXPECT_FALSE(net_.isOpen(a));
    EXPECT_FALSE(net_.sendTo(a, Request(kCmdPoll), {kSwitch0, kSwitchPort}));
    EXPECT_EQ(net_.lastError(), FakeNetwork::kErrorBadSocket);
    EXPECT_TRUE(net_.bind(b, 20000));
    EXPECT_EQ(net_.socketOnPort(20000), b);
}

// Each seam: one call succeeds, the next fails with the chosen error, the
// one after succeeds again.
struct SeamCase {
    // Label used in test names and in printed parameters.
    const char* name;
    FakeNetwork::Op op;
    // Performs one call of the operation, including any setup it needs, and returns whether it
    // succeeded.
    std::function<bool(FakeNetwork&)> call;
};
std::ostream& operator<<(std::ostream& out, const SeamCase& c) { return out << c.name; }


class FailureSeamTest : public ::testing::TestWithParam<SeamCase> {};

// fail(op, 1, kError, after 1) lets the first call pass, fails the second with kError, and passes
// the third. kAlways fails every call until clearFailures.
TEST_P(FailureSeamTest, FailsExactlyTheChosenCall) {
    FakeNetwork net{kSwitchPort};
    constexpr int kError = 4242;
    net.fail(GetParam().op, 1, kError, /*after=*/1);
    EXPECT_TRUE(GetParam().call(net));
    EXPECT_FALSE(GetParam().call(net));
    EXPECT_EQ(net.lastError(), kError);
    EXPECT_TRUE(GetParam().call(net));

    net.fail(GetParam().op, FakeNetwork::kAlways);
    EXPECT_FALSE(GetParam().call(net));
    EXPECT_FALSE(GetParam().call(net));
    net.clearFailures();
    EXPECT_TRUE(GetParam().call(net));
}

// Port 0 is used, as in the seam cases; bind is skipped when opening already failed.
bool OpenBound(FakeNetwork& net, SocketHandle& socket) {
    socket = net.openUdp();
    return socket != kInvalidSocket && net.bind(socket, 0);
}

// The SendTo and ReceiveFrom cases use other operations for setup, so only their own operation is
// made to fail. The received request is header-only, so success means exactly kHeaderSize bytes.
INSTANTIATE_TEST_SUITE_P(
    FakeNetwork, FailureSeamTest,
    ::testing::Values(
        SeamCase{"Startup", FakeNetwork::Op::Startup, [](FakeNetwork& n) { return n.startup(); }},
        SeamCase{"OpenUdp", FakeNetwork::Op::OpenUdp,
                 [](FakeNetwork& n) { return n.openUdp() != kInvalidSocket; }},
        SeamCase{"Bind", FakeNetwork::Op::Bind,
                 [](FakeNetwork& n) { return n.bind(n.openUdp(), 0); }},
        SeamCase{"AllowBroadcast", FakeNetwork::Op::AllowBroadcast,
                 [](FakeNetwork& n) { return n.allowBroadcast(n.openUdp()); }},
        SeamCase{"SendTo", FakeNetwork::Op::SendTo,
                 [](FakeNetwork& n) {
                     SocketHandle s = kInvalidSocket;
                     return OpenBound(n, s) && n.sendTo(s, Request(kCmdPoll), {kSwitch0, kSwitchPort});
                 }},
        SeamCase{"ReceiveFrom", FakeNetwork::Op::ReceiveFrom,
                 [](FakeNetwork& n) {
                     const SocketHandle s = n.openUdp();
                     n.inject(s, Request(kCmdTrap), {kSwitch0, kSwitchPort});
                     std::array<uint8_t, kMaxDatagram> buffer{};
                     return n.receiveFrom(s, buffer, nullptr) == static_cast<int>(kHeaderSize);
                 }}),
    [](const auto& info) { return info.param.name; });

// A failed send is neither logged as sent nor answered, so nothing queues on the socket.
TEST(FakeNetworkSeamTest, FailedSendIsNotRecordedAndReachesNoSwitch) {
    FakeNetwork net{kSwitchPort};
    net.addFleet(1);
    const SocketHandle socket = net.openUdp();
    net.fail(FakeNetwork::Op::SendTo);
    EXPECT_FALSE(net.sendTo(socket, Request(kCmdPoll), {kSwitch0, kSwitchPort}));
    EXPECT_TRUE(net.sent().empty());
    EXPECT_EQ(net.queued(socket), 0u);
}

}  // namespace
}  // namespace tamblor::testing
