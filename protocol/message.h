#pragma once
// The management protocol's wire format: a 40-byte header, big-endian,
// followed by type-length-value elements (or a trap body).
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "protocol/device_record.h"

namespace tamblor {

inline constexpr size_t kHeaderSize = 40;
inline constexpr size_t kMaxDatagram = 1500;
inline constexpr uint16_t kProtocolVersion = 2;
inline constexpr uint16_t kSupportedInterfaceVersion = 1;
inline constexpr uint16_t kDirectionRequest = 0;
inline constexpr uint16_t kDirectionReply = 1;

enum Command : uint16_t {
    kCmdDiscovery = 1,
    kCmdDiscoveryReply = 2,
    kCmdBroadcastSet = 3,
    kCmdBroadcastSetReply = 4,
    kCmdPoll = 5,
    kCmdUnicastSet = 7,
    kCmdUnicastSetReply = 8,
    kCmdTrap = 9,
    kCmdUpgradeTrigger = 10,
    kCmdUpgradeTriggerReply = 11,
    kCmdLoaderReply = 12,
};

enum ElementType : uint16_t {
    kElemProductName = 1,
    kElemSystemName = 2,
    kElemLocation = 3,
    kElemIpAddress = 4,
    kElemSubnetMask = 5,
    kElemGateway = 6,
    kElemTrapIp = 7,
    kElemNewPassword = 8,
    kElemPassword = 9,
};

inline constexpr size_t kAddressElementSize = 8;
inline constexpr size_t kElementHeaderSize = 4;

using MacAddress = std::array<uint8_t, 6>;

struct MessageHeader {
    uint16_t protocolVersion = 0;
    uint16_t direction = 0;
    MacAddress macAddress{};
    uint16_t interfaceVersion = 0;
    uint16_t command = 0;
    uint16_t result = 0;
    uint32_t managerId = 0;
    uint16_t sequence = 0;
    bool operator==(const MessageHeader&) const = default;
};

// Offsets of the header fields (reserved bytes 20-25 and 28-39 stay zero).
namespace header_offset {
inline constexpr size_t protocolVersion = 0;
inline constexpr size_t direction = 2;
inline constexpr size_t macAddress = 4;
inline constexpr size_t interfaceVersion = 10;
inline constexpr size_t command = 12;
inline constexpr size_t result = 14;
inline constexpr size_t managerId = 16;
inline constexpr size_t sequence = 26;
}  // namespace header_offset

void EncodeHeader(const MessageHeader& header, std::span<uint8_t, kHeaderSize> out);
// Reads the header of a datagram; bytes past a short datagram's end read as 0.
[[nodiscard]] MessageHeader DecodeHeader(std::span<const uint8_t> datagram);

// Writes the header of a request: version 2, direction 0, the command and
// the manager id, every other byte zero. Returns 40.
size_t BuildRequestHeader(std::span<uint8_t, kHeaderSize> out, uint16_t command, uint32_t managerId);

// Element writers return the bytes written, or 0 when `out` is too small.
size_t WriteTextElement(std::span<uint8_t> out, uint16_t type, std::string_view text);
size_t WriteAddressElement(std::span<uint8_t> out, uint16_t type, uint32_t hostOrderAddress);

// Walks a device-information body into `record`. The walk ends at an unknown
// type and at any element that would read past the datagram or not fit its
// field; what was stored before stands.
void ParseDeviceTlvs(std::span<const uint8_t> datagram, DeviceRecord& record);

[[nodiscard]] std::string MacToText(const MacAddress& mac);
void MacToText(const MacAddress& mac, char (&field)[16]);
// Two digits a byte, high half first; a final odd digit is ignored. Writes
// at most out.size() bytes. -1, with nothing written, for a non-hex digit.
[[nodiscard]] int HexTextToBytes(std::string_view text, std::span<uint8_t> out);

// "%d.%03x.%03d" of protocol version, direction and interface version.
[[nodiscard]] std::string ProtocolVersionText(const DeviceRecord& record);

[[nodiscard]] std::string DottedText(uint32_t hostOrderAddress);
// Strict dotted decimal: four numbers 0-255, nothing else.
[[nodiscard]] bool ParseDottedAddress(std::string_view text, uint32_t* hostOrderAddress);

// Big-endian helpers shared by the senders and the simulated switches.
inline void PutBe16(uint8_t* out, uint16_t value) {
    out[0] = static_cast<uint8_t>(value >> 8);
    out[1] = static_cast<uint8_t>(value);
}
inline void PutBe32(uint8_t* out, uint32_t value) {
    PutBe16(out, static_cast<uint16_t>(value >> 16));
    PutBe16(out + 2, static_cast<uint16_t>(value));
}
inline uint16_t GetBe16(const uint8_t* in) { return static_cast<uint16_t>(in[0] << 8 | in[1]); }
inline uint32_t GetBe32(const uint8_t* in) { return static_cast<uint32_t>(GetBe16(in)) << 16 | GetBe16(in + 2); }

}  // namespace tamblor
