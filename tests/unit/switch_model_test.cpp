/*
 * These tests exercise SimSwitch, the simulated switch. Each test feeds `handle` one request
 * datagram and a bool that marks a broadcast arrival, then checks the optional reply. Requests are
 * built by `Request` (an encoded header) and `Body` (elements from the engine's own element
 * writers). Replies are checked byte for byte against hand-written golden arrays, or decoded with
 * `DecodeHeader` and `ParseDeviceTlvs`. Parameterized suites cover answered variants, ignored
 * requests that leave the switch untouched, and refused sets that answer with a header-only
 * result. Further tests cover trap datagrams from `makeTrap` and the numbering of `MakeFleet`.
 */
#include "tools/switchsim/switch_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "protocol/device_record.h"
#include "protocol/message.h"

namespace tamblor::sim {
namespace {

using Bytes = std::vector<uint8_t>;

// Every request built here carries this id, and the golden replies echo it in bytes 16 to 19 of
// the header.
constexpr uint32_t kManagerId = 0x12345678;
// MAC of the switch under test; it appears in bytes 4 to 9 of every golden reply.
constexpr MacAddress kMac{0x00, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E};
// Differs from kMac only in its last byte, so a request carrying it is addressed to some other
// switch.
constexpr MacAddress kOtherMac{0x00, 0x0A, 0x1B, 0x2C, 0x3D, 0x4F};

// Every test starts from a fresh copy with these fixed settings, so the discovery reply is
// byte-exact. Its system name, location and four addresses appear in kDiscoveryReply as element
// types 2 to 7.
SimSwitch FixedSwitch() {
    SimSwitch sw;
    sw.mac = kMac;
    sw.ipAddress = 0x7F00000A;  // 127.0.0.10
    sw.systemName = "core";
    sw.location = "hall";
    sw.subnetMask = 0xFFFFFF00;
    sw.gateway = 0x7F000001;
    sw.trapIp = 0x7F000002;
    sw.password = "pw";
    return sw;
}

// The discovery reply of FixedSwitch to manager 12345678, written out once.
const Bytes kDiscoveryReply = {
    0x00, 0x02, 0x00, 0x01,                          // version 2, direction 1
    0x00, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E,              // MAC
    0x00, 0x01, 0x00, 0x02, 0x00, 0x00,              // interface 1, command 2, result 0
    0x12, 0x34, 0x56, 0x78,                          // manager id
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // reserved, sequence 0
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x10, 'Z', 'R', 'N', '4', '8', '1', '0', 'X', 'K', '-', '2', 'B',
    0x00, 0x02, 0x00, 0x08, 'c', 'o', 'r', 'e',
    0x00, 0x03, 0x00, 0x08, 'h', 'a', 'l', 'l',
    0x00, 0x04, 0x00, 0x08, 0x7F, 0x00, 0x00, 0x0A,
    0x00, 0x05, 0x00, 0x08, 0xFF, 0xFF, 0xFF, 0x00,
    0x00, 0x06, 0x00, 0x08, 0x7F, 0x00, 0x00, 0x01,
    0x00, 0x07, 0x00, 0x08, 0x7F, 0x00, 0x00, 0x02,
};

// A loader's answer: the header alone, command 12.
const Bytes kLoaderReply = {
    0x00, 0x02, 0x00, 0x01, 0x00, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x00, 0x01, 0x00, 0x0C,
    0x00, 0x00, 0x12, 0x34, 0x56, 0x78, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
};

// Only the fields set here are fixed; the result and the reserved bytes keep MessageHeader's
// defaults. The body is appended unchecked, so callers can send malformed elements on purpose.
Bytes Request(uint16_t command, const MacAddress& mac = {}, uint16_t sequence = 0, const Bytes& body = {}) {
    MessageHeader header;
    header.protocolVersion = kProtocolVersion;
    header.direction = kDirectionRequest;
    header.macAddress = mac;
    header.command = command;
    header.managerId = kManagerId;
    header.sequence = sequence;
    // The buffer is sized to exactly kHeaderSize first, so the fixed-extent span handed to
    // EncodeHeader covers it with nothing left over.
    Bytes bytes(kHeaderSize);
    EncodeHeader(header, std::span<uint8_t, kHeaderSize>(bytes.data(), kHeaderSize));
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

// Builds a set request body with the engine's element writers.
class Body {
public:
    // Each writer fills a fresh scratch buffer and returns how many bytes it wrote; append then
    // copies only that many, so elements chain in call order.
    Body& text(uint16_t type, std::string_view value) {
        return append(WriteTextElement(room(), type, value));
    }
    Body& address(uint16_t type, uint32_t value) { return append(WriteAddressElement(room(), type, value)); }
    // Appends bytes as given, without any element framing, for the malformed-element cases.
    Body& raw(const Bytes& bytes) {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // The implicit conversion lets a Body be passed wherever Request expects a Bytes body.
    operator Bytes() const { return bytes_; }

private:
    // The scratch buffer is reset to kMaxDatagram zero bytes before every write. This gives the
    // writer the largest room a datagram allows, and no bytes of the previous element remain
    // beyond what it writes.
    std::span<uint8_t> room() {
        scratch_.assign(kMaxDatagram, 0);
        return scratch_;
    }
    // Here n is the writer's return value; copying only n bytes keeps the untouched zero padding
    // out of the body.
    Body& append(size_t n) {
        bytes_.insert(bytes_.end(), scratch_.begin(), scratch_.begin() + static_cast<ptrdiff_t>(n));
        return *this;
    }
    Bytes bytes_;
    Bytes scratch_;
};

// The body the program sends to configure a switch: password first, then
// every setting.
Body SettingsBody(std::string_view password, std::string_view systemName, uint32_t ip) {
    // The order matters: RefusedSetTest shows that a password placed after another element is
    // refused. The gateway is 0 on purpose, because a zero gateway is accepted here while a zero
    // IP address is refused (AddressZero).
    Body body;
    body.text(kElemPassword, password)
        .text(kElemProductName, kProductName)
        .text(kElemSystemName, systemName)
        .text(kElemLocation, "roof")
        .address(kElemIpAddress, ip)
        .address(kElemTrapIp, 0x7F000003)
        .address(kElemGateway, 0)
        .address(kElemSubnetMask, 0xFFFF0000);
    return body;
}

// The whole reply datagram, header included, goes to ParseDeviceTlvs. The record starts
// value-initialized, so fields the reply lacks stay zero.
DeviceRecord ParseReply(const Bytes& reply) {
    DeviceRecord record{};
    ParseDeviceTlvs(reply, record);
    return record;
}

TEST(SwitchModelTest, DiscoveryReplyIsExact) {
    SimSwitch sw = FixedSwitch();
    // A discovery arriving by broadcast must give exactly the hand-written reply, from the first
    // header byte to the last element.
    EXPECT_EQ(sw.handle(Request(kCmdDiscovery), true), kDiscoveryReply);
}

// setUp adjusts the fresh switch before the request; expected builds the golden bytes lazily, so
// each case patches its own copy.
struct ReplyCase {
    const char* name;
    std::function<void(SimSwitch&)> setUp;
    uint16_t command;
    std::function<Bytes()> expected;
};
// Lets gtest print the case by its name instead of dumping a struct that holds std::function
// members.
std::ostream& operator<<(std::ostream& out, const ReplyCase& c) { return out << c.name; }


// The bytes are taken by value, so kDiscoveryReply itself is never changed. In the golden layout,
// offset 1 is the low byte of the version, 11 the interface, 13 the command, 15 the result and 19
// the last byte of the manager id. For example, manager id 0x12345679 differs from 0x12345678 only
// in that last byte, so writing 0x79 at offset 19 is enough.
Bytes Patched(Bytes bytes, size_t offset, uint8_t value) {
    bytes[offset] = value;
    return bytes;
}

class ReplyVariantTest : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ReplyVariantTest, ReplyBytes) {
    SimSwitch sw = FixedSwitch();
    GetParam().setUp(sw);
    // Only discovery is sent as a broadcast; a poll arrives unicast, as in TrapDatagramIsExact.
    EXPECT_EQ(sw.handle(Request(GetParam().command), GetParam().command == kCmdDiscovery), GetParam().expected());
}

// The generator uses each case name as the test name suffix, so names must be unique and valid
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    SwitchModel, ReplyVariantTest,
    ::testing::Values(
        ReplyCase{"LoaderDiscovery", [](SimSwitch& sw) { sw.loaderMode = true; }, kCmdDiscovery,
                  [] { return kLoaderReply; }},
        ReplyCase{"LoaderPoll", [](SimSwitch& sw) { sw.loaderMode = true; }, kCmdPoll,
                  [] { return kLoaderReply; }},
        ReplyCase{"Protocol3Discovery", [](SimSwitch& sw) { sw.protocolVersion = 3; }, kCmdDiscovery,
                  [] { return Patched(kDiscoveryReply, 1, 0x03); }},
        ReplyCase{"PollReplyIsCommand6", [](SimSwitch&) {}, kCmdPoll,
                  [] { return Patched(kDiscoveryReply, 13, 0x06); }},
        ReplyCase{"InterfaceVersion2", [](SimSwitch& sw) { sw.interfaceVersion = 2; }, kCmdDiscovery,
                  [] { return Patched(kDiscoveryReply, 11, 0x02); }},
        ReplyCase{"ForcedResult", [](SimSwitch& sw) { sw.forcedResult = 9; }, kCmdDiscovery,
                  [] { return Patched(kDiscoveryReply, 15, 0x09); }},
        ReplyCase{"ForeignManagerId", [](SimSwitch& sw) { sw.answerManagerId = 0x12345679; }, kCmdDiscovery,
                  [] { return Patched(kDiscoveryReply, 19, 0x79); }}),
    [](const auto& info) { return info.param.name; });

struct IgnoredCase {
    const char* name;
    std::function<void(SimSwitch&)> setUp;
    std::function<Bytes()> request;
    bool broadcast;
};
std::ostream& operator<<(std::ostream& out, const IgnoredCase& c) { return out << c.name; }


class IgnoredRequestTest : public ::testing::TestWithParam<IgnoredCase> {};

// Besides the missing reply, the system name and IP address are checked, so a set that is applied
// but left unanswered (SilentSet) still fails.
TEST_P(IgnoredRequestTest, NoReplyAndNothingChanged) {
    SimSwitch sw = FixedSwitch();
    GetParam().setUp(sw);
    EXPECT_EQ(sw.handle(GetParam().request(), GetParam().broadcast), std::nullopt);
    EXPECT_EQ(sw.systemName, "core");
    EXPECT_EQ(sw.ipAddress, 0x7F00000Au);
}

// DirectionOne sets the low byte of the direction field to 1, the value replies carry, so the
// request looks like a reply. ProtocolVersion3 shows that a default switch does not answer version
// 3 requests, even though Protocol3Discovery shows it can be set to answer with version 3. The two
// MAC cases differ from UnicastSetIsTakenWhateverItsMac only in arriving by broadcast.
INSTANTIATE_TEST_SUITE_P(
    SwitchModel, IgnoredRequestTest,
    ::testing::Values(
        IgnoredCase{"Silent", [](SimSwitch& sw) { sw.silent = true; }, [] { return Request(kCmdDiscovery); }, true},
        IgnoredCase{"DirectionOne", [](SimSwitch&) {}, [] { return Patched(Request(kCmdDiscovery), 3, 1); }, true},
        IgnoredCase{"ProtocolVersion3", [](SimSwitch&) {}, [] { return Patched(Request(kCmdPoll), 1, 3); }, false},
        IgnoredCase{"ShortDatagram", [](SimSwitch&) {},
                    [] {
                        // Request with no body is exactly kHeaderSize bytes; dropping one byte
                        // makes it a truncated header.
                        Bytes b = Request(kCmdDiscovery);
                        b.pop_back();
                        return b;
                    },
                    true},
        IgnoredCase{"TrapCommand", [](SimSwitch&) {}, [] { return Request(kCmdTrap); }, false},
        IgnoredCase{"ReplyCommand", [](SimSwitch&) {}, [] { return Request(kCmdDiscoveryReply); }, true},
        IgnoredCase{"BroadcastSetForAnotherMac", [](SimSwitch&) {},
                    [] { return Request(kCmdBroadcastSet, kOtherMac, 1, SettingsBody("pw", "other", 0x7F000063)); },
                    true},
        IgnoredCase{"UnicastSetForAnotherMacByBroadcast", [](SimSwitch&) {},
                    [] { return Request(kCmdUnicastSet, kOtherMac, 1, SettingsBody("pw", "other", 0x7F000063)); },
                    true},
        IgnoredCase{"SilentSet", [](SimSwitch& sw) { sw.silent = true; },
                    [] { return Request(kCmdUnicastSet, kMac, 1, SettingsBody("pw", "other", 0x7F000063)); },
                    false}),
    [](const auto& info) { return info.param.name; });

TEST(SwitchModelTest, TrapDatagramIsExact) {
    SimSwitch sw = FixedSwitch();
    // The poll is handled first so that the switch records this manager id; the trap below reuses
    // it.
    ASSERT_TRUE(sw.handle(Request(kCmdPoll), false));  // the trap carries the manager id last seen
    // The layout is header with command 9, then the 32-bit address big-endian, the text, and one
    // terminating NUL.
    const Bytes expected = {
        0x00, 0x02, 0x00, 0x01, 0x00, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x00, 0x01, 0x00, 0x09,
        0x00, 0x00, 0x12, 0x34, 0x56, 0x78, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0xC0, 0xA8, 0x01, 0x05, 'P', 'o', 'r', 't', ' ', '3', ' ', 'u', 'p', 0x00,
    };
    EXPECT_EQ(sw.makeTrap(0xC0A80105, "Port 3 up"), expected);
}

// A version 3 switch still sends its traps with kProtocolVersion, and answerManagerId set directly
// becomes the trap's manager id.
TEST(SwitchModelTest, TrapOfProtocol3SwitchSaysVersion2AndLongTextIsCut) {
    SimSwitch sw = FixedSwitch();
    sw.protocolVersion = 3;
    sw.answerManagerId = 0xCAFE;
    // A 3000-character text cannot fit, so the datagram is cut to kMaxDatagram bytes. The last
    // byte is still the NUL and the byte before it is text.
    const Bytes trap = sw.makeTrap(1, std::string(3000, 'x'));
    ASSERT_EQ(trap.size(), kMaxDatagram);
    EXPECT_EQ(DecodeHeader(trap).protocolVersion, kProtocolVersion);
    EXPECT_EQ(DecodeHeader(trap).managerId, 0xCAFEu);
    EXPECT_EQ(trap.back(), 0);
    EXPECT_EQ(trap[kMaxDatagram - 2], 'x');
}

// A broadcast set naming this switch's MAC is applied. The reply echoes the request's sequence and
// manager id, and reports the new settings in its elements. For example, ip 0x7F000063 comes back
// as the dotted text checked below.
TEST(SwitchModelTest, BroadcastSetForThisMacEchoesSequenceAndApplies) {
    SimSwitch sw = FixedSwitch();
    const auto reply =
        sw.handle(Request(kCmdBroadcastSet, kMac, 0xBEEF, SettingsBody("pw", "edge-7", 0x7F000063)), true);
    ASSERT_TRUE(reply);
    const MessageHeader header = DecodeHeader(*reply);
    EXPECT_EQ(header.command, kCmdBroadcastSetReply);
    EXPECT_EQ(header.sequence, 0xBEEF);
    EXPECT_EQ(header.result, 0);
    EXPECT_EQ(header.direction, kDirectionReply);
    EXPECT_EQ(header.macAddress, kMac);
    EXPECT_EQ(header.managerId, kManagerId);

    const DeviceRecord record = ParseReply(*reply);
    EXPECT_EQ(FieldText(record.systemName), "edge-7");
    EXPECT_EQ(FieldText(record.location), "roof");
    EXPECT_EQ(FieldText(record.productName), kProductName);
    EXPECT_EQ(FieldText(record.ipText), "127.0.0.99");
    EXPECT_EQ(FieldText(record.subnetMaskText), "255.255.0.0");
    EXPECT_EQ(FieldText(record.gatewayText), "0.0.0.0");
    EXPECT_EQ(FieldText(record.trapIpText), "127.0.0.3");
    EXPECT_EQ(sw.ipAddress, 0x7F000063u);
}

// The new-password element comes after all the settings. Once accepted, the old password is
// refused with kResultPassword and the new one is taken.
TEST(SwitchModelTest, UnicastSetTakesNewAddressAndNewPassword) {
    SimSwitch sw = FixedSwitch();
    Body body = SettingsBody("pw", "core", 0x7F000014);
    body.text(kElemNewPassword, "secret");
    const auto reply = sw.handle(Request(kCmdUnicastSet, kMac, 7, body), false);
    ASSERT_TRUE(reply);
    EXPECT_EQ(DecodeHeader(*reply).command, kCmdUnicastSetReply);
    EXPECT_EQ(ParseReply(*reply).ipAddress, 0x7F000014u);
    EXPECT_EQ(sw.ipAddress, 0x7F000014u);

    // The old password no longer opens it; the new one does.
    const auto refused = sw.handle(Request(kCmdUnicastSet, kMac, 8, SettingsBody("pw", "x", 0x7F000015)), false);
    ASSERT_TRUE(refused);
    EXPECT_EQ(DecodeHeader(*refused).result, kResultPassword);
    const auto taken = sw.handle(Request(kCmdUnicastSet, kMac, 9, SettingsBody("secret", "x", 0x7F000015)), false);
    ASSERT_TRUE(taken);
    EXPECT_EQ(DecodeHeader(*taken).result, kResultOk);
    EXPECT_EQ(sw.systemName, "x");
}

// The request carries a value-initialized MAC, yet arriving unicast it is still applied.
TEST(SwitchModelTest, UnicastSetIsTakenWhateverItsMac) {
    // A switch reached by its own address is the one addressed.
    SimSwitch sw = FixedSwitch();
    const auto reply = sw.handle(Request(kCmdUnicastSet, {}, 1, SettingsBody("pw", "x", sw.ipAddress)), false);
    ASSERT_TRUE(reply);
    EXPECT_EQ(DecodeHeader(*reply).result, kResultOk);
    EXPECT_EQ(sw.systemName, "x");
}

// result is the code expected in the header-only reply.
struct RefusedCase {
    const char* name;
    std::function<void(SimSwitch&)> setUp;
    std::function<Bytes()> body;
    uint16_t result;
};
std::ostream& operator<<(std::ostream& out, const RefusedCase& c) { return out << c.name; }


class RefusedSetTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedSetTest, HeaderOnlyReplyWithResultAndNothingChanged) {
    SimSwitch sw = FixedSwitch();
    GetParam().setUp(sw);
    // The copy is taken after setUp, so a case's forced result does not take part in the
    // comparisons below.
    const SimSwitch before = sw;
    const auto reply = sw.handle(Request(kCmdBroadcastSet, kMac, 0x0102, GetParam().body()), true);
    ASSERT_TRUE(reply);
    // A refusal carries no elements: the reply is exactly one header long.
    ASSERT_EQ(reply->size(), kHeaderSize);
    const MessageHeader header = DecodeHeader(*reply);
    EXPECT_EQ(header.result, GetParam().result);
    EXPECT_EQ(header.command, kCmdBroadcastSetReply);
    EXPECT_EQ(header.sequence, 0x0102);
    EXPECT_EQ(sw.systemName, before.systemName);
    EXPECT_EQ(sw.location, before.location);
    EXPECT_EQ(sw.ipAddress, before.ipAddress);
    EXPECT_EQ(sw.password, before.password);
    EXPECT_EQ(sw.trapIp, before.trapIp);
}

// Case matters in the password ("PW" is refused). An empty body is refused as a password fault
// rather than a parameter fault. Element lengths count the 4-byte type-and-length prefix; the
// golden "core" element has length 8, which is 4 plus 4 characters. So a length below 4 is
// malformed, and an address element must be 8. Type 10 lies outside the types 1 to 7 seen in the
// reply.
INSTANTIATE_TEST_SUITE_P(
    SwitchModel, RefusedSetTest,
    ::testing::Values(
        RefusedCase{"WrongPassword", [](SimSwitch&) {}, [] { return Bytes(SettingsBody("PW", "x", 0x7F000063)); },
                    kResultPassword},
        RefusedCase{"PasswordNotFirst", [](SimSwitch&) {},
                    [] {
                        // The password is present but second, and that alone gives
                        // kResultPassword.
                        return Bytes(Body().text(kElemSystemName, "x").text(kElemPassword, "pw"));
                    },
                    kResultPassword},
        RefusedCase{"EmptyBody", [](SimSwitch&) {}, [] { return Bytes{}; }, kResultPassword},
        RefusedCase{"ForcedResult", [](SimSwitch& sw) { sw.forcedResult = 4; },
                    [] { return Bytes(SettingsBody("pw", "x", 0x7F000063)); }, 4},
        RefusedCase{"ElementRunsPastEnd", [](SimSwitch&) {},
                    [] { return Bytes(Body().text(kElemPassword, "pw").raw({0x00, 0x02, 0x00, 0x09, 'a'})); },
                    kResultParameters},
        RefusedCase{"ElementLengthBelowFour", [](SimSwitch&) {},
                    [] { return Bytes(Body().text(kElemPassword, "pw").raw({0x00, 0x02, 0x00, 0x03})); },
                    kResultParameters},
        RefusedCase{"AddressElementOfSix", [](SimSwitch&) {},
                    [] {
                        // The length 6 matches the bytes actually sent, yet it is refused because
                        // an address element needs exactly four value bytes.
                        return Bytes(Body().text(kElemPassword, "pw").raw({0x00, 0x04, 0x00, 0x06, 0x7F, 0x00}));
                    },
                    kResultParameters},
        RefusedCase{"UnknownType", [](SimSwitch&) {},
                    [] { return Bytes(Body().text(kElemPassword, "pw").text(10, "x")); }, kResultParameters},
        RefusedCase{"SystemName21", [](SimSwitch&) {},
                    [] { return Bytes(SettingsBody("pw", std::string(21, 'n'), 0x7F000063)); }, kResultParameters},
        RefusedCase{"AddressZero", [](SimSwitch&) {}, [] { return Bytes(SettingsBody("pw", "x", 0)); },
                    kResultParameters},
        RefusedCase{"EmptyNewPassword", [](SimSwitch&) {},
                    [] { return Bytes(SettingsBody("pw", "x", 0x7F000063).text(kElemNewPassword, "")); },
                    kResultParameters}),
    [](const auto& info) { return info.param.name; });

// MACs count up from index 1 in the last two bytes, so index 255 gets 0x01,0x00, which is 256.
// Each IP is kDefaultFirstAddress plus the index; 0x7F000109 at index 255 therefore implies a
// first address of 0x7F00000A. Names use the index plus one in three digits.
TEST(SwitchModelTest, FleetHasDistinctMacsAddressesAndNames) {
    const std::vector<SimSwitch> fleet = MakeFleet(300);
    ASSERT_EQ(fleet.size(), 300u);
    EXPECT_EQ(fleet[0].mac, (MacAddress{0x02, 0, 0, 0, 0x00, 0x01}));
    EXPECT_EQ(fleet[0].ipAddress, kDefaultFirstAddress);
    EXPECT_EQ(fleet[0].systemName, "switch-001");
    EXPECT_EQ(fleet[0].productName, "ZRN4810XK-2B");
    EXPECT_EQ(fleet[0].password, "admin");
    EXPECT_EQ(fleet[255].mac, (MacAddress{0x02, 0, 0, 0, 0x01, 0x00}));
    EXPECT_EQ(fleet[255].ipAddress, 0x7F000109u);  // 127.0.1.9
    EXPECT_EQ(fleet[255].systemName, "switch-256");
    std::set<MacAddress> macs;
    for (size_t i = 0; i < fleet.size(); ++i) {
        macs.insert(fleet[i].mac);
        EXPECT_EQ(fleet[i].ipAddress, kDefaultFirstAddress + i);
    }
    EXPECT_EQ(macs.size(), fleet.size());
}

}  // namespace
}  // namespace tamblor::sim
