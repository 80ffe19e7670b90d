#pragma once
// A simulated ZRN4810XK-2B switch: bytes in, reply bytes out. No sockets
// here, so the simulator and the unit tests' fake network share it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/message.h"

namespace tamblor::sim {

inline constexpr std::string_view kProductName = "ZRN4810XK-2B";
// A setting of the simulated switches, not of the program.
inline constexpr std::string_view kDefaultPassword = "admin";
inline constexpr uint32_t kDefaultFirstAddress = 0x7F00000A;  // 127.0.0.10
inline constexpr uint32_t kDefaultSubnetMask = 0xFF000000;    // 255.0.0.0, all of loopback
inline constexpr uint32_t kDefaultTrapIp = 0x7F000001;        // 127.0.0.1

// The program does not examine a poll reply's command; 6 follows the
// request/reply pairing of the other commands.
inline constexpr uint16_t kCmdPollReply = 6;

// Result codes a switch puts into its replies.
inline constexpr uint16_t kResultOk = 0;
inline constexpr uint16_t kResultPassword = 2;
inline constexpr uint16_t kResultParameters = 4;

// The widths a switch accepts in a set request (those of the device record).
inline constexpr size_t kMaxProductName = 60;
inline constexpr size_t kMaxShortText = 20;

struct SimSwitch {
    MacAddress mac{};
    uint32_t ipAddress = 0;  // host order, as every address here
    std::string productName{kProductName};
    std::string systemName;
    std::string location;
    uint32_t subnetMask = kDefaultSubnetMask;
    uint32_t gateway = 0;
    uint32_t trapIp = kDefaultTrapIp;
    std::string password{kDefaultPassword};
    uint16_t protocolVersion = kProtocolVersion;
    uint16_t interfaceVersion = kSupportedInterfaceVersion;
    bool loaderMode = false;
    // Replies normally echo the request's manager id; a fixed one tests the
    // program's rejection of foreign switches.
    std::optional<uint32_t> answerManagerId;
    // Nonzero: every reply carries this result and no set is applied.
    uint16_t forcedResult = kResultOk;
    bool silent = false;

    // The manager id of the last request taken; traps carry it unless
    // `answerManagerId` is set.
    uint32_t lastManagerId = 0;

    // The reply to one request datagram, or nothing when the switch stays
    // quiet: silent, not a request, not protocol version 2, a command it
    // does not answer, or a set request naming another switch's MAC.
    [[nodiscard]] std::optional<std::vector<uint8_t>> handle(std::span<const uint8_t> request,
                                                            bool arrivedByBroadcast);

    // Trap about `aboutAddress`: header (command 9), the address big-endian,
    // the text and a NUL; the text is cut so that the datagram fits 1500 bytes.
    [[nodiscard]] std::vector<uint8_t> makeTrap(uint32_t aboutAddress, std::string_view text) const;

    // Header of everything this switch sends.
    [[nodiscard]] MessageHeader replyHeader(uint16_t command, uint16_t result, uint32_t managerId,
                                            uint16_t sequence) const;
    // Header followed by the device elements 1 to 7.
    [[nodiscard]] std::vector<uint8_t> deviceReply(const MessageHeader& header) const;
};

// `count` switches from `firstAddress` up: MACs 02:00:00:00:hh:ll (ll = the
// low byte of index + 1), names "switch-001", ..., product "ZRN4810XK-2B".
[[nodiscard]] std::vector<SimSwitch> MakeFleet(size_t count, uint32_t firstAddress = kDefaultFirstAddress,
                                               std::string_view password = kDefaultPassword);

}  // namespace tamblor::sim
