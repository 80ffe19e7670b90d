#pragma once
// The 292-byte record of one switch. Its layout is also the record of the
// monitor list file, so every offset and padding byte is fixed.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tamblor {

struct DeviceRecord {
    uint32_t managerId;
    char macText[16];
    char productName[61];
    char systemName[21];
    char location[21];
    char ipText[20];
    char trapIpText[20];
    char subnetMaskText[20];
    char gatewayText[20];
    char password[21];
    char newPassword[21];
    uint8_t padding1[3];
    uint32_t ipAddress;
    uint32_t trapIp;
    uint32_t subnetMask;
    uint32_t gateway;
    int32_t rowState;
    int32_t missedPolls;
    int32_t statusImage;
    int32_t replied;
    uint16_t lastCommand;
    uint16_t protocolVersion;
    uint16_t interfaceVersion;
    uint16_t direction;
    uint16_t loaderMode;
    uint8_t padding2[2];
};

inline constexpr size_t kDeviceRecordSize = 292;
static_assert(sizeof(DeviceRecord) == kDeviceRecordSize);
static_assert(offsetof(DeviceRecord, managerId) == 0);
static_assert(offsetof(DeviceRecord, macText) == 4);
static_assert(offsetof(DeviceRecord, productName) == 20);
static_assert(offsetof(DeviceRecord, systemName) == 81);
static_assert(offsetof(DeviceRecord, location) == 102);
static_assert(offsetof(DeviceRecord, ipText) == 123);
static_assert(offsetof(DeviceRecord, trapIpText) == 143);
static_assert(offsetof(DeviceRecord, subnetMaskText) == 163);
static_assert(offsetof(DeviceRecord, gatewayText) == 183);
static_assert(offsetof(DeviceRecord, password) == 203);
static_assert(offsetof(DeviceRecord, newPassword) == 224);
static_assert(offsetof(DeviceRecord, padding1) == 245);
static_assert(offsetof(DeviceRecord, ipAddress) == 248);
static_assert(offsetof(DeviceRecord, trapIp) == 252);
static_assert(offsetof(DeviceRecord, subnetMask) == 256);
static_assert(offsetof(DeviceRecord, gateway) == 260);
static_assert(offsetof(DeviceRecord, rowState) == 264);
static_assert(offsetof(DeviceRecord, missedPolls) == 268);
static_assert(offsetof(DeviceRecord, statusImage) == 272);
static_assert(offsetof(DeviceRecord, replied) == 276);
static_assert(offsetof(DeviceRecord, lastCommand) == 280);
static_assert(offsetof(DeviceRecord, protocolVersion) == 282);
static_assert(offsetof(DeviceRecord, interfaceVersion) == 284);
static_assert(offsetof(DeviceRecord, direction) == 286);
static_assert(offsetof(DeviceRecord, loaderMode) == 288);
static_assert(offsetof(DeviceRecord, padding2) == 290);

inline constexpr uint16_t kLoaderModeMark = 100;
inline constexpr int32_t kNoStatusImage = -1;
inline constexpr int32_t kNotAliveImage = 1;

// Row states of a record (see the list views).
inline constexpr int32_t kRowNew = 0;
inline constexpr int32_t kRowShown = 1;
inline constexpr int32_t kRowNotAlive = 2;

// Text fields: NUL-terminated inside their width, unused bytes zero.
template <size_t N>
std::string_view FieldText(const char (&field)[N]) {
    size_t length = 0;
    while (length < N && field[length] != '\0') ++length;
    return {field, length};
}

// Stores `text` cut to N - 1 characters and zeroes the rest of the field.
template <size_t N>
void SetFieldText(char (&field)[N], std::string_view text) {
    size_t length = text.size() < N ? text.size() : N - 1;
    for (size_t i = 0; i < N; ++i) field[i] = i < length ? text[i] : '\0';
}

// The file form: every integer little-endian, whatever the host's order.
void SerializeRecord(const DeviceRecord& record, std::span<uint8_t, kDeviceRecordSize> out);
[[nodiscard]] DeviceRecord DeserializeRecord(std::span<const uint8_t, kDeviceRecordSize> in);

}  // namespace tamblor
