/*
 * Encodes and decodes the 40-byte big-endian header, writes and walks the type-length-value
 * elements after it, and converts MAC, hex and dotted-address text. Requests are a
 * BuildRequestHeader header followed by element writers; replies go through DecodeHeader and then
 * ParseDeviceTlvs into a DeviceRecord's fixed char fields and numeric addresses.
 */
#include "protocol/message.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace tamblor {

void EncodeHeader(const MessageHeader& header, std::span<uint8_t, kHeaderSize> out) {
    // Only the named fields are written below, so this fill is what leaves the reserved ranges
    // zero.
    std::fill(out.begin(), out.end(), 0);
    uint8_t* p = out.data();
    PutBe16(p + header_offset::protocolVersion, header.protocolVersion);
    PutBe16(p + header_offset::direction, header.direction);
    std::copy(header.macAddress.begin(), header.macAddress.end(), p + header_offset::macAddress);
    PutBe16(p + header_offset::interfaceVersion, header.interfaceVersion);
    PutBe16(p + header_offset::command, header.command);
    PutBe16(p + header_offset::result, header.result);
    PutBe32(p + header_offset::managerId, header.managerId);
    PutBe16(p + header_offset::sequence, header.sequence);
}

MessageHeader DecodeHeader(std::span<const uint8_t> datagram) {
    std::array<uint8_t, kHeaderSize> bytes{};
    // Copying into a zeroed local keeps a short datagram from being read past its end. A 12-byte
    // datagram decodes with command 0 and every later field 0.
    std::copy_n(datagram.begin(), std::min(datagram.size(), kHeaderSize), bytes.begin());
    const uint8_t* p = bytes.data();
    MessageHeader header;
    header.protocolVersion = GetBe16(p + header_offset::protocolVersion);
    header.direction = GetBe16(p + header_offset::direction);
    std::copy_n(p + header_offset::macAddress, header.macAddress.size(), header.macAddress.begin());
    header.interfaceVersion = GetBe16(p + header_offset::interfaceVersion);
    header.command = GetBe16(p + header_offset::command);
    header.result = GetBe16(p + header_offset::result);
    header.managerId = GetBe32(p + header_offset::managerId);
    header.sequence = GetBe16(p + header_offset::sequence);
    return header;
}

size_t BuildRequestHeader(std::span<uint8_t, kHeaderSize> out, uint16_t command, uint32_t managerId) {
    MessageHeader header;
    header.protocolVersion = kProtocolVersion;
    header.direction = kDirectionRequest;
    header.command = command;
    header.managerId = managerId;
    EncodeHeader(header, out);
    return kHeaderSize;
}

size_t WriteTextElement(std::span<uint8_t> out, uint16_t type, std::string_view text) {
    // The length field counts the 4-byte element header too: "abc" gives length 7, and 7 bytes are
    // written, with no NUL.
    const size_t length = text.size() + kElementHeaderSize;
    if (length > out.size() || length > 0xFFFF) return 0;
    PutBe16(out.data(), type);
    PutBe16(out.data() + 2, static_cast<uint16_t>(length));
    std::copy(text.begin(), text.end(), out.data() + kElementHeaderSize);
    return length;
}

size_t WriteAddressElement(std::span<uint8_t> out, uint16_t type, uint32_t hostOrderAddress) {
    if (out.size() < kAddressElementSize) return 0;
    PutBe16(out.data(), type);
    PutBe16(out.data() + 2, kAddressElementSize);
    PutBe32(out.data() + 4, hostOrderAddress);
    return kAddressElementSize;
}

namespace {

template <size_t N>
bool StoreText(char (&field)[N], const uint8_t* value, size_t n) {
    if (n >= N) return false;  // would not leave room for the NUL
    std::memcpy(field, value, n);
    field[n] = '\0';
    return true;
}

template <size_t N>
void StoreAddress(uint32_t& number, char (&text)[N], uint32_t address) {
    number = address;
    SetFieldText(text, DottedText(address));
}

}  // namespace

void ParseDeviceTlvs(std::span<const uint8_t> datagram, DeviceRecord& record) {
    // A datagram of 40 bytes or fewer carries no elements and leaves the record untouched.
    if (datagram.size() <= kHeaderSize) return;
    const uint8_t* p = datagram.data() + kHeaderSize;
    size_t remaining = datagram.size() - kHeaderSize;
    // Fewer than 4 bytes left cannot hold another element header, so a shorter tail is ignored.
    while (remaining >= kElementHeaderSize) {
        const uint16_t type = GetBe16(p);
        const size_t length = GetBe16(p + 2);
        size_t consumed = 0;
        switch (type) {
        case kElemProductName:
        case kElemSystemName:
        case kElemLocation: {
            // A length below 4 would make n wrap to a huge value. A length above the bytes left
            // would read past the datagram.
            if (length < kElementHeaderSize || length > remaining) return;
            const uint8_t* value = p + kElementHeaderSize;
            const size_t n = length - kElementHeaderSize;
            // The value has no terminator on the wire: a 10-byte element carries 6 characters,
            // which need a field of at least 7 bytes.
            const bool stored = type == kElemProductName ? StoreText(record.productName, value, n)
                                : type == kElemSystemName ? StoreText(record.systemName, value, n)
                                                          : StoreText(record.location, value, n);
            if (!stored) return;
            consumed = length;
            break;
        }
        case kElemIpAddress:
        case kElemSubnetMask:
        case kElemGateway:
        case kElemTrapIp: {
            // Taken as 8 bytes whatever its length field says.
            if (remaining < kAddressElementSize) return;
            const uint32_t address = GetBe32(p + kElementHeaderSize);
            if (type == kElemIpAddress) StoreAddress(record.ipAddress, record.ipText, address);
            if (type == kElemSubnetMask) StoreAddress(record.subnetMask, record.subnetMaskText, address);
            if (type == kElemGateway) StoreAddress(record.gateway, record.gatewayText, address);
            if (type == kElemTrapIp) StoreAddress(record.trapIp, record.trapIpText, address);
            consumed = kAddressElementSize;
            break;
        }
        case kElemNewPassword:
        case kElemPassword:
            // A password from a switch is never kept. A length below the
            // element header would never advance the walk.
            if (length < kElementHeaderSize) return;
            // Capping at the bytes left makes an over-long password the last element walked,
            // because remaining then becomes 0.
            consumed = std::min(length, remaining);
            break;
        default:
            // An unknown type is not skipped by its length: the walk ends there, and no later
            // element is read.
            return;
        }
        p += consumed;
        remaining -= consumed;
    }
}

std::string MacToText(const MacAddress& mac) {
    char text[16];
    MacToText(mac, text);
    return text;
}

void MacToText(const MacAddress& mac, char (&field)[16]) {
    std::memset(field, 0, sizeof field);
    std::snprintf(field, sizeof field, "%02x%02x%02x%02x%02x%02x", mac[0], mac[1], mac[2], mac[3], mac[4],
                  mac[5]);
}

namespace {
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

int HexTextToBytes(std::string_view text, std::span<uint8_t> out) {
    // Every character is checked before any byte is written, so a bad digit anywhere, even an odd
    // trailing one, leaves out unchanged.
    if (std::any_of(text.begin(), text.end(), [](char c) { return HexValue(c) < 0; })) return -1;
    // "1F2" with room for 4 bytes writes one byte, 0x1F. "00010203" into 2 bytes writes 00 01.
    const size_t count = std::min(text.size() / 2, out.size());
    for (size_t i = 0; i < count; ++i)
        out[i] = static_cast<uint8_t>(HexValue(text[2 * i]) * 16 + HexValue(text[2 * i + 1]));
    return 0;
}

std::string ProtocolVersionText(const DeviceRecord& record) {
    char text[32];
    std::snprintf(text, sizeof text, "%d.%03x.%03d", record.protocolVersion, record.direction,
                  record.interfaceVersion);
    return text;
}

std::string DottedText(uint32_t a) {
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", a >> 24, (a >> 16) & 0xFF, (a >> 8) & 0xFF, a & 0xFF);
    return text;
}

bool ParseDottedAddress(std::string_view text, uint32_t* hostOrderAddress) {
    uint32_t address = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (text.empty() || text.front() != '.') return false;
            text.remove_prefix(1);
        }
        size_t digits = 0;
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
        // Up to three digits are taken, so leading zeros pass: "010" reads as 10, while "0100" is
        // refused.
        if (digits == 0 || digits > 3) return false;
        unsigned value = 0;
        std::from_chars(text.data(), text.data() + digits, value);
        if (value > 255) return false;
        address = address << 8 | value;
        text.remove_prefix(digits);
    }
    // Trailing text such as a fifth part or a space fails the whole parse. The output is written
    // only on success.
    if (!text.empty()) return false;
    *hostOrderAddress = address;
    return true;
}

}  // namespace tamblor
