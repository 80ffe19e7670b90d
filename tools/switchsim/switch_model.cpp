/*
 * Simulates one switch answering protocol datagrams. SimSwitch::handle checks the header, answers
 * discovery and poll with a full device reply, and passes set requests to HandleSet. HandleSet has
 * ParseSetBody stage the values in a SetValues and copies them into the switch only after every
 * check passes. replyHeader builds the header of everything sent, and deviceReply appends the
 * device elements. makeTrap builds an unsolicited trap addressed with the manager id of the last
 * answered request, and MakeFleet creates numbered switches at consecutive addresses.
 */
#include "tools/switchsim/switch_model.h"

#include <algorithm>
#include <cstdio>

namespace tamblor::sim {

namespace {

// A reply made of the encoded header alone, used for loader, forced-result and refusal replies,
// which carry no elements.
std::vector<uint8_t> HeaderOnly(const MessageHeader& header) {
    std::vector<uint8_t> bytes(kHeaderSize);
    EncodeHeader(header, std::span<uint8_t, kHeaderSize>(bytes.data(), kHeaderSize));
    return bytes;
}

// The values a set request carries, staged so that a refused request
// changes nothing.
struct SetValues {
    std::optional<std::string> password;
    std::optional<std::string> systemName;
    std::optional<std::string> location;
    std::optional<std::string> newPassword;
    std::optional<uint32_t> ipAddress;
    std::optional<uint32_t> subnetMask;
    std::optional<uint32_t> gateway;
    std::optional<uint32_t> trapIp;
};

enum class SetVerdict { Accepted, BadPassword, BadParameters };

// Body of a set request: the password (type 9) first, then any of types
// 1 to 8. Framing faults and values the switch cannot hold are parameter
// errors; a missing or wrong password is a password error.
SetVerdict ParseSetBody(std::span<const uint8_t> body, std::string_view currentPassword, SetValues& values) {
    // Only the element read first must be the password; a later password element also counts, and
    // the last one read is the one compared.
    bool first = true;
    while (!body.empty()) {
        // Each element starts with a 16-bit type and a 16-bit length that counts the element
        // header too, so a length below the header size or past the remaining bytes is a framing
        // fault.
        if (body.size() < kElementHeaderSize) return SetVerdict::BadParameters;
        const uint16_t type = GetBe16(body.data());
        const size_t length = GetBe16(body.data() + 2);
        if (length < kElementHeaderSize || length > body.size()) return SetVerdict::BadParameters;
        const std::string_view text(reinterpret_cast<const char*>(body.data()) + kElementHeaderSize,
                                    length - kElementHeaderSize);
        const bool isAddress =
            type == kElemIpAddress || type == kElemSubnetMask || type == kElemGateway || type == kElemTrapIp;
        // The exact-length check comes before GetBe32, so the address read never runs past its
        // element.
        if (isAddress && length != kAddressElementSize) return SetVerdict::BadParameters;
        const uint32_t address = isAddress ? GetBe32(body.data() + kElementHeaderSize) : 0;

        // Framing checks run before this test, so a truncated first element is a parameter error
        // rather than a password error.
        if (first && type != kElemPassword) return SetVerdict::BadPassword;
        first = false;
        switch (type) {
        case kElemPassword: values.password = std::string(text); break;
        case kElemProductName:
            // The product name is the switch's own; it is sent along and ignored.
            if (text.size() > kMaxProductName) return SetVerdict::BadParameters;
            break;
        // A repeated element overwrites the earlier one; two system names keep the last.
        case kElemSystemName: values.systemName = std::string(text); break;
        case kElemLocation: values.location = std::string(text); break;
        case kElemNewPassword: values.newPassword = std::string(text); break;
        case kElemIpAddress: values.ipAddress = address; break;
        case kElemSubnetMask: values.subnetMask = address; break;
        case kElemGateway: values.gateway = address; break;
        case kElemTrapIp: values.trapIp = address; break;
        // An unknown type refuses the whole request.
        default: return SetVerdict::BadParameters;
        }
        // Length is at least the element header size, so every pass shrinks the body and the loop
        // ends.
        body = body.subspan(length);
    }
    // An empty body has no password and is a password error. Framing faults anywhere in the body
    // return earlier as parameter errors, even when the password is wrong.
    if (!values.password || *values.password != currentPassword) return SetVerdict::BadPassword;

    // Width checks follow the password check, so a wrong password wins over an oversized value.
    const auto tooLong = [](const std::optional<std::string>& t) { return t && t->size() > kMaxShortText; };
    if (tooLong(values.systemName) || tooLong(values.location) || tooLong(values.newPassword))
        return SetVerdict::BadParameters;
    if (values.newPassword && values.newPassword->empty()) return SetVerdict::BadParameters;
    // Only the IP address may not be zero; a zero mask, gateway or trap address is accepted.
    if (values.ipAddress && *values.ipAddress == 0) return SetVerdict::BadParameters;
    return SetVerdict::Accepted;
}

std::optional<std::vector<uint8_t>> HandleSet(SimSwitch& sw, const MessageHeader& request,
                                              std::span<const uint8_t> body, bool arrivedByBroadcast) {
    // Command 3 picks its switch by MAC; so does a command 7 that arrived
    // by broadcast, which would otherwise reconfigure every switch at once.
    const bool mine = request.macAddress == sw.mac;
    // A unicast set that arrived by unicast is handled even when its MAC names another switch.
    if (!mine && (request.command == kCmdBroadcastSet || arrivedByBroadcast)) return std::nullopt;

    const uint16_t replyCommand = request.command == kCmdBroadcastSet ? kCmdBroadcastSetReply : kCmdUnicastSetReply;
    // A fixed answerManagerId replaces the request's id in every reply.
    const uint32_t managerId = sw.answerManagerId.value_or(request.managerId);
    // Loader mode answers with a header-only loader reply and applies nothing, echoing the
    // request's sequence.
    if (sw.loaderMode) return HeaderOnly(sw.replyHeader(kCmdLoaderReply, kResultOk, managerId, request.sequence));
    // A forced result is returned before parsing, so no value is applied.
    if (sw.forcedResult != kResultOk)
        return HeaderOnly(sw.replyHeader(replyCommand, sw.forcedResult, managerId, request.sequence));

    SetValues values;
    switch (ParseSetBody(body, sw.password, values)) {
    case SetVerdict::BadPassword:
        return HeaderOnly(sw.replyHeader(replyCommand, kResultPassword, managerId, request.sequence));
    case SetVerdict::BadParameters:
        return HeaderOnly(sw.replyHeader(replyCommand, kResultParameters, managerId, request.sequence));
    case SetVerdict::Accepted: break;
    }
    // Values are copied only after Accepted. A new password applies from the next request on.
    if (values.systemName) sw.systemName = *values.systemName;
    if (values.location) sw.location = *values.location;
    if (values.newPassword) sw.password = *values.newPassword;
    if (values.ipAddress) sw.ipAddress = *values.ipAddress;
    if (values.subnetMask) sw.subnetMask = *values.subnetMask;
    if (values.gateway) sw.gateway = *values.gateway;
    if (values.trapIp) sw.trapIp = *values.trapIp;
    // The success reply lists the settings as they are after the update.
    return sw.deviceReply(sw.replyHeader(replyCommand, kResultOk, managerId, request.sequence));
}

}  // namespace

// Uses the switch's own protocolVersion, which may differ from kProtocolVersion when a test sets
// it.
MessageHeader SimSwitch::replyHeader(uint16_t command, uint16_t result, uint32_t managerId,
                                     uint16_t sequence) const {
    MessageHeader header;
    header.protocolVersion = protocolVersion;
    header.direction = kDirectionReply;
    header.macAddress = mac;
    header.interfaceVersion = interfaceVersion;
    header.command = command;
    header.result = result;
    header.managerId = managerId;
    header.sequence = sequence;
    return header;
}

std::vector<uint8_t> SimSwitch::deviceReply(const MessageHeader& header) const {
    // Sized for the largest datagram; each writer is given the space left after the bytes already
    // used, and the vector is trimmed to that count afterwards.
    std::vector<uint8_t> bytes(kMaxDatagram);
    EncodeHeader(header, std::span<uint8_t, kHeaderSize>(bytes.data(), kHeaderSize));
    size_t used = kHeaderSize;
    // A lambda so that each call sees the current `used`.
    const auto rest = [&] { return std::span<uint8_t>(bytes).subspan(used); };
    used += WriteTextElement(rest(), kElemProductName, productName);
    used += WriteTextElement(rest(), kElemSystemName, systemName);
    used += WriteTextElement(rest(), kElemLocation, location);
    used += WriteAddressElement(rest(), kElemIpAddress, ipAddress);
    used += WriteAddressElement(rest(), kElemSubnetMask, subnetMask);
    used += WriteAddressElement(rest(), kElemGateway, gateway);
    used += WriteAddressElement(rest(), kElemTrapIp, trapIp);
    bytes.resize(used);
    return bytes;
}

std::optional<std::vector<uint8_t>> SimSwitch::handle(std::span<const uint8_t> request, bool arrivedByBroadcast) {
    // A silent switch and a datagram too short for a header get no answer, before any decoding.
    if (silent || request.size() < kHeaderSize) return std::nullopt;
    const MessageHeader header = DecodeHeader(request);
    if (header.direction != kDirectionRequest || header.protocolVersion != kProtocolVersion) return std::nullopt;

    const uint32_t managerId = answerManagerId.value_or(header.managerId);
    switch (header.command) {
    case kCmdDiscovery:
    case kCmdPoll: {
        // Discovery and poll record the manager id even in loader mode; a set request records it
        // only when it gets a reply.
        lastManagerId = header.managerId;
        if (loaderMode) return HeaderOnly(replyHeader(kCmdLoaderReply, kResultOk, managerId, 0));
        const uint16_t command = header.command == kCmdDiscovery ? uint16_t{kCmdDiscoveryReply} : kCmdPollReply;
        // The forced result goes into the header, but the device elements are still sent.
        return deviceReply(replyHeader(command, forcedResult, managerId, 0));
    }
    case kCmdBroadcastSet:
    case kCmdUnicastSet: {
        auto reply = HandleSet(*this, header, request.subspan(kHeaderSize), arrivedByBroadcast);
        if (reply) lastManagerId = header.managerId;
        return reply;
    }
    default: return std::nullopt;
    }
}

std::vector<uint8_t> SimSwitch::makeTrap(uint32_t aboutAddress, std::string_view text) const {
    // Before any request has been taken, lastManagerId is 0.
    MessageHeader header = replyHeader(kCmdTrap, kResultOk, answerManagerId.value_or(lastManagerId), 0);
    // Traps use kProtocolVersion even when the switch's own protocolVersion differs.
    header.protocolVersion = kProtocolVersion;
    std::vector<uint8_t> bytes(kHeaderSize + 4);
    EncodeHeader(header, std::span<uint8_t, kHeaderSize>(bytes.data(), kHeaderSize));
    PutBe32(bytes.data() + kHeaderSize, aboutAddress);
    // One byte is kept back for the closing NUL.
    const size_t room = kMaxDatagram - bytes.size() - 1;
    bytes.insert(bytes.end(), text.begin(), text.begin() + static_cast<ptrdiff_t>(std::min(text.size(), room)));
    bytes.push_back(0);
    return bytes;
}

std::vector<SimSwitch> MakeFleet(size_t count, uint32_t firstAddress, std::string_view password) {
    std::vector<SimSwitch> fleet(count);
    for (size_t i = 0; i < count; ++i) {
        SimSwitch& sw = fleet[i];
        const size_t number = i + 1;
        // The index + 1 is split across the last two bytes: switch 300 gets 01:2C. Numbers above
        // 65535 wrap.
        sw.mac = {0x02, 0x00, 0x00, 0x00, static_cast<uint8_t>(number >> 8), static_cast<uint8_t>(number)};
        sw.ipAddress = firstAddress + static_cast<uint32_t>(i);
        char name[32];
        // Pads to three digits: 7 gives "switch-007", 1234 gives "switch-1234".
        std::snprintf(name, sizeof name, "switch-%03zu", number);
        sw.systemName = name;
        sw.location = "lab";
        sw.password = std::string(password);
    }
    return fleet;
}

}  // namespace tamblor::sim
