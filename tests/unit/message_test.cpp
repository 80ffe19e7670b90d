/*
 * Pins the wire format with golden bytes and checks the helpers built on it. Covered are request
 * headers, big-endian header encoding and decoding, element writers, the walk over a device
 * reply's elements, and text conversion for MAC, hex, version and dotted addresses. A
 * parameterised suite puts malformed element bodies behind a fixed reply header and records which
 * fields the walk stores before it stops.
 */
#include "protocol/message.h"

#include <gtest/gtest.h>

#include <vector>

namespace tamblor {
namespace {

using Bytes = std::vector<uint8_t>;

// Builds the header into a fixed-extent span over a vector, so results compare directly against
// golden vectors.
Bytes Header(uint16_t command, uint32_t managerId) {
    Bytes out(kHeaderSize);
    BuildRequestHeader(std::span<uint8_t, kHeaderSize>(out.data(), kHeaderSize), command, managerId);
    return out;
}

// The header is 40 bytes: version 2, zero direction and MAC, command 1 at 12–13, manager id at
// 16–19, and zeros elsewhere.
TEST(RequestHeader, DiscoveryAndPollGoldenBytes) {
    const Bytes discovery = {0x00, 0x02, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00,
                             0x5A, 0x52, 0x4E, 0x01, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0, 0, 0, 0,
                             0,    0,    0,    0,    0, 0, 0, 0};
    EXPECT_EQ(Header(kCmdDiscovery, 0x5A524E01), discovery);
    Bytes poll = discovery;
    // A poll header differs from discovery only in the command's low byte, so kCmdPoll must be 5.
    poll[13] = 0x05;
    EXPECT_EQ(Header(kCmdPoll, 0x5A524E01), poll);
}

// Each field gets a distinct value, so a swapped or shifted offset shows in the golden comparison.
// Bytes 20–25 and 28–39 stay zero.
TEST(MessageHeaderCodec, EveryFieldAtItsOffsetBigEndian) {
    MessageHeader h;
    h.protocolVersion = 0x0102;
    h.direction = 0x0304;
    h.macAddress = {0x00, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E};
    h.interfaceVersion = 0x0506;
    h.command = 0x0708;
    h.result = 0x090A;
    h.managerId = 0x0B0C0D0E;
    h.sequence = 0x0F10;
    std::array<uint8_t, kHeaderSize> bytes{};
    EncodeHeader(h, bytes);
    const Bytes golden = {0x01, 0x02, 0x03, 0x04, 0x00, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x05, 0x06, 0x07, 0x08,
                          0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0,    0,    0,    0,    0,    0,    0x0F, 0x10,
                          0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0};
    EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), golden);
    // Decoding the encoded bytes must give back the identical header.
    EXPECT_EQ(DecodeHeader(bytes), h);
}

// With only 4 bytes given, version reads 0x0002 and direction 0x0001, big-endian. Every later
// field decodes as zero instead of reading past the buffer.
TEST(MessageHeaderCodec, ShortDatagramReadsMissingBytesAsZero) {
    const Bytes shortOne = {0x00, 0x02, 0x00, 0x01};
    const MessageHeader h = DecodeHeader(shortOne);
    EXPECT_EQ(h.protocolVersion, 2);
    EXPECT_EQ(h.direction, 1);
    EXPECT_EQ(h.managerId, 0u);
    EXPECT_EQ(h.command, 0);
}

// An element is a 2-byte type, then a 2-byte length that counts those 4 header bytes, then the
// value. For example, "sw1" gives length 4+3=7.
TEST(Elements, TextAndAddressGoldenBytes) {
    std::array<uint8_t, 16> out{};
    ASSERT_EQ(WriteTextElement(out, kElemSystemName, "sw1"), 7u);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 7), (Bytes{0x00, 0x02, 0x00, 0x07, 's', 'w', '1'}));
    ASSERT_EQ(WriteAddressElement(out, kElemIpAddress, 0xC0A80114), 8u);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 8), (Bytes{0x00, 0x04, 0x00, 0x08, 0xC0, 0xA8, 0x01, 0x14}));
    // Seven bytes do not fit in six, so the writer returns 0 rather than a partial length.
    EXPECT_EQ(WriteTextElement(std::span(out).first(6), kElemPassword, "abc"), 0u) << "must not overrun";
    // Empty text still produces a bare 4-byte element.
    EXPECT_EQ(WriteTextElement(out, kElemPassword, ""), 4u);
}

// A device-information reply of a current switch, as a switch sends it.
const Bytes kDeviceReply = {
    0x00, 0x02, 0x00, 0x01, 0x00, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x00, 0x01, 0x00, 0x02, 0x00, 0x00,  // header
    0x5A, 0x52, 0x4E, 0x01, 0,    0,    0,    0,    0,    0,    0x00, 0x00, 0,    0,    0,    0,
    0,    0,    0,    0,    0,    0,    0,    0,
    0x00, 0x01, 0x00, 0x10, 'Z',  'R',  'N',  '4',  '8',  '1',  '0',  'X',  'K',  '-',  '2',  'B',  // product
    0x00, 0x02, 0x00, 0x07, 'c',  'o',  'r',                                                        // system
    0x00, 0x03, 0x00, 0x06, 'l',  'a',                                                              // location
    0x00, 0x04, 0x00, 0x08, 0xC0, 0xA8, 0x01, 0x14,                                                 // ip
    0x00, 0x05, 0x00, 0x08, 0xFF, 0xFF, 0xFF, 0x00,                                                 // mask
    0x00, 0x06, 0x00, 0x08, 0xC0, 0xA8, 0x01, 0x01,                                                 // gateway
    0x00, 0x07, 0x00, 0x08, 0xC0, 0xA8, 0x01, 0x02,                                                 // trap ip
};

TEST(ParseDeviceTlvs, FillsEveryFieldOfADeviceReply) {
    DeviceRecord r{};
    ParseDeviceTlvs(kDeviceReply, r);
    EXPECT_EQ(FieldText(r.productName), "ZRN4810XK-2B");
    EXPECT_EQ(FieldText(r.systemName), "cor");
    EXPECT_EQ(FieldText(r.location), "la");
    EXPECT_EQ(FieldText(r.ipText), "192.168.1.20");
    EXPECT_EQ(r.ipAddress, 0xC0A80114u);
    EXPECT_EQ(FieldText(r.subnetMaskText), "255.255.255.0");
    EXPECT_EQ(r.subnetMask, 0xFFFFFF00u);
    EXPECT_EQ(FieldText(r.gatewayText), "192.168.1.1");
    EXPECT_EQ(r.gateway, 0xC0A80101u);
    EXPECT_EQ(FieldText(r.trapIpText), "192.168.1.2");
    EXPECT_EQ(r.trapIp, 0xC0A80102u);
}

// Keeps only the reply's header and appends the test body, so the walk sees nothing but that
// body's elements.
Bytes WithBody(const Bytes& body) {
    Bytes d(kDeviceReply.begin(), kDeviceReply.begin() + kHeaderSize);
    d.insert(d.end(), body.begin(), body.end());
    return d;
}

// Holds the three fields expected after the walk. An empty string means the walk never stored that
// field.
struct ParseCase {
    const char* name;
    Bytes body;
    const char* systemName;  // expected
    const char* location;
    const char* ipText;
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class ParseDeviceTlvsEdges : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseDeviceTlvsEdges, StoresWhatTheWalkReaches) {
    const ParseCase& c = GetParam();
    DeviceRecord r{};
    SetFieldText(r.ipText, "10.0.0.9");  // set by the dispatcher from the source address
    ParseDeviceTlvs(WithBody(c.body), r);
    EXPECT_EQ(FieldText(r.systemName), c.systemName);
    EXPECT_EQ(FieldText(r.location), c.location);
    EXPECT_EQ(FieldText(r.ipText), c.ipText);
}

// Length 25 is 4 header bytes plus 21 characters, one more than the name field takes.
const Bytes k21Chars = {0x00, 0x02, 0x00, 25, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k',
                        'l',  'm',  'n',  'o', 'p', 'q', 'r', 's', 't', 'u'};

// The cases trace the walk's rules. A password element is skipped by its length. Address elements
// always advance 8 bytes whatever their length says; in the length-99 case the next element is
// still read. Type 0 or 10 ends the walk. So do a zero or sub-four length, text running past the
// datagram, an address cut short, or trailing bytes too few for an element header. Fields stored
// before the stop are kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseDeviceTlvsEdges,
    ::testing::Values(
        ParseCase{"EmptyBody", {}, "", "", "10.0.0.9"},
        ParseCase{"OnlyPassword", {0, 9, 0, 7, 'p', 'w', 'd'}, "", "", "10.0.0.9"},
        ParseCase{"PasswordSkippedThenName", {0, 9, 0, 6, 'p', 'w', 0, 2, 0, 5, 'x'}, "x", "", "10.0.0.9"},
        ParseCase{"RepeatedTypeOverwrites", {0, 2, 0, 5, 'a', 0, 2, 0, 6, 'b', 'c'}, "bc", "", "10.0.0.9"},
        ParseCase{"AnyOrder", {0, 3, 0, 5, 'L', 0, 2, 0, 5, 'S'}, "S", "L", "10.0.0.9"},
        ParseCase{"AddressLengthFieldIgnored", {0, 4, 0, 99, 10, 1, 2, 3, 0, 2, 0, 5, 'n'}, "n", "", "10.1.2.3"},
        ParseCase{"TypeZeroStops", {0, 0, 0, 5, 'x', 0, 2, 0, 5, 'n'}, "", "", "10.0.0.9"},
        ParseCase{"TypeTenStops", {0, 2, 0, 5, 'n', 0, 10, 0, 5, 'x', 0, 3, 0, 5, 'l'}, "n", "", "10.0.0.9"},
        // Lengths that lie: the walk ends, nothing outside the datagram or a field is touched.
        ParseCase{"TextRunsPastDatagram", {0, 3, 0, 5, 'l', 0, 2, 0, 200, 'n'}, "", "l", "10.0.0.9"},
        ParseCase{"TextLengthBelowFour", {0, 2, 0, 2, 'n', 'n'}, "", "", "10.0.0.9"},
        ParseCase{"TextTooLongForField", k21Chars, "", "", "10.0.0.9"},
        ParseCase{"TruncatedAddress", {0, 4, 0, 8, 10, 1}, "", "", "10.0.0.9"},
        ParseCase{"PasswordLengthZeroEnds", {0, 9, 0, 0, 0, 2, 0, 5, 'n'}, "", "", "10.0.0.9"},
        ParseCase{"TrailingBytesTooShortForAnElement", {0, 2, 0, 5, 'n', 0, 3}, "n", "", "10.0.0.9"}),
    [](const auto& info) { return std::string(info.param.name); });

// Dropping the last character and setting length 24 leaves exactly 20 characters, which the field
// stores whole.
TEST(ParseDeviceTlvs, TwentyCharacterNameFitsItsField) {
    Bytes body(k21Chars.begin(), k21Chars.end() - 1);
    body[3] = 24;
    DeviceRecord r{};
    ParseDeviceTlvs(WithBody(body), r);
    EXPECT_EQ(FieldText(r.systemName), "abcdefghijklmnopqrst");
}

// The buffer overload writes 12 lowercase digits and zeroes the rest of the 16-byte field,
// overwriting the 'x' fill.
TEST(MacText, LowercaseTwelveDigits) {
    EXPECT_EQ(MacToText({0x00, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E}), "000a1b2c3d4e");
    char field[16];
    std::fill(std::begin(field), std::end(field), 'x');
    MacToText({0xFF, 0xEE, 0xDD, 0xCC, 0xBB, 0xAA}, field);
    EXPECT_EQ(std::string_view(field, 16), std::string_view("ffeeddccbbaa\0\0\0\0", 16));
}

// Hex digits are case-insensitive. The result is 0 on success and -1 on a bad digit.
TEST(HexTextToBytes, Cases) {
    std::array<uint8_t, 6> out{};
    EXPECT_EQ(HexTextToBytes("0a1B2c3D4e5F", out), 0);
    EXPECT_EQ(out, (std::array<uint8_t, 6>{0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F}));

    std::array<uint8_t, 2> two{0x11, 0x22};
    EXPECT_EQ(HexTextToBytes("0g", two), -1);
    // A bad digit must leave the output exactly as it was.
    EXPECT_EQ(two, (std::array<uint8_t, 2>{0x11, 0x22})) << "nothing written on failure";
    EXPECT_EQ(HexTextToBytes("abc", two), 0);
    // "abc" yields one byte, 0xAB; the unpaired "c" is dropped and the second byte is untouched.
    EXPECT_EQ(two, (std::array<uint8_t, 2>{0xAB, 0x22})) << "final odd digit ignored";
    // Conversion stops when the output is full, and the extra digits are not an error.
    EXPECT_EQ(HexTextToBytes("0102030405", two), 0) << "never writes past the output";
    EXPECT_EQ(two, (std::array<uint8_t, 2>{0x01, 0x02}));
}

// Formats version, then direction as three lowercase hex digits, then interface version as three
// zero-padded decimal digits. For example, 2, 0x1AB and 12 give "2.1ab.012".
TEST(ProtocolVersionText, Formats) {
    DeviceRecord r{};
    EXPECT_EQ(ProtocolVersionText(r), "0.000.000");
    r.protocolVersion = 2;
    r.direction = 1;
    r.interfaceVersion = 1;
    EXPECT_EQ(ProtocolVersionText(r), "2.001.001");
    r.direction = 0x1AB;
    r.interfaceVersion = 12;
    EXPECT_EQ(ProtocolVersionText(r), "2.1ab.012");
}

// Parsing accepts exactly four dotted decimal octets of 0–255 and nothing around them. Rejected
// inputs include a sign, an empty octet, four-digit octets, trailing text and the empty string.
TEST(DottedAddress, TextAndStrictParse) {
    EXPECT_EQ(DottedText(0xC0A80114), "192.168.1.20");
    EXPECT_EQ(DottedText(0), "0.0.0.0");
    struct Case {
        const char* text;
        bool ok;
        uint32_t value;
    };
    for (const Case& c : {Case{"192.168.1.1", true, 0xC0A80101}, Case{"0.0.0.0", true, 0},
                          Case{"255.255.255.255", true, 0xFFFFFFFF}, Case{"256.1.1.1", false, 0},
                          Case{"1.2.3", false, 0}, Case{"1.2.3.4.5", false, 0}, Case{"1.2.3.4 ", false, 0},
                          Case{"1..3.4", false, 0}, Case{"-1.2.3.4", false, 0}, Case{"1.2.3.4;rm", false, 0},
                          Case{"0001.2.3.4", false, 0}, Case{"", false, 0}}) {
        // The value is preset to 7, so a passing case must really write the parsed result.
        uint32_t value = 7;
        EXPECT_EQ(ParseDottedAddress(c.text, &value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

}  // namespace
}  // namespace tamblor
