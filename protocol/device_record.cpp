/*
 * Converts a DeviceRecord to and from its fixed 292-byte file form. Both directions first copy the
 * raw bytes, so texts and padding pass unchanged. ForEachInteger then visits each integer field
 * with its offset and rewrites it little-endian, so on a little-endian host the rewrite changes
 * nothing.
 */
#include "protocol/device_record.h"

#include <cstring>

namespace tamblor {

namespace {

// Least significant byte first: a uint16_t 0x1234 is written 34 12. An int32_t -1 widens to all
// ones in uint64_t, but only its four low bytes are written: FF FF FF FF.
template <typename T>
void PutLe(uint8_t* out, T value) {
    for (size_t i = 0; i < sizeof(T); ++i) out[i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
}

// The cast back to T restores signed values: FF FF FF FF read as int32_t gives -1.
template <typename T>
T GetLe(const uint8_t* in) {
    uint64_t value = 0;
    for (size_t i = 0; i < sizeof(T); ++i) value |= static_cast<uint64_t>(in[i]) << (8 * i);
    return static_cast<T>(value);
}

// Every integer field with its offset, so both directions stay in step.
template <typename Visit>
void ForEachInteger(Visit&& visit) {
    visit(offsetof(DeviceRecord, managerId), &DeviceRecord::managerId);
    visit(offsetof(DeviceRecord, ipAddress), &DeviceRecord::ipAddress);
    visit(offsetof(DeviceRecord, trapIp), &DeviceRecord::trapIp);
    visit(offsetof(DeviceRecord, subnetMask), &DeviceRecord::subnetMask);
    visit(offsetof(DeviceRecord, gateway), &DeviceRecord::gateway);
    visit(offsetof(DeviceRecord, rowState), &DeviceRecord::rowState);
    visit(offsetof(DeviceRecord, missedPolls), &DeviceRecord::missedPolls);
    visit(offsetof(DeviceRecord, statusImage), &DeviceRecord::statusImage);
    visit(offsetof(DeviceRecord, replied), &DeviceRecord::replied);
    visit(offsetof(DeviceRecord, lastCommand), &DeviceRecord::lastCommand);
    visit(offsetof(DeviceRecord, protocolVersion), &DeviceRecord::protocolVersion);
    visit(offsetof(DeviceRecord, interfaceVersion), &DeviceRecord::interfaceVersion);
    visit(offsetof(DeviceRecord, direction), &DeviceRecord::direction);
    visit(offsetof(DeviceRecord, loaderMode), &DeviceRecord::loaderMode);
}

}  // namespace

void SerializeRecord(const DeviceRecord& record, std::span<uint8_t, kDeviceRecordSize> out) {
    // Byte fields (texts, padding) go as they are; integers are rewritten.
    std::memcpy(out.data(), &record, kDeviceRecordSize);
    // This must follow the memcpy: it overwrites the host-order integer bytes that the copy left
    // in place.
    ForEachInteger([&](size_t offset, auto member) { PutLe(out.data() + offset, record.*member); });
}

DeviceRecord DeserializeRecord(std::span<const uint8_t, kDeviceRecordSize> in) {
    DeviceRecord record;
    std::memcpy(&record, in.data(), kDeviceRecordSize);
    ForEachInteger([&](size_t offset, auto member) {
        using Field = std::remove_reference_t<decltype(record.*member)>;
        // The field type comes from the member pointer, so each field is read at exactly its own
        // width.
        record.*member = GetLe<Field>(in.data() + offset);
    });
    return record;
}

}  // namespace tamblor
