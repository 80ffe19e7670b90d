/*
 * Tests the device record's byte form and the table lookups. Serialization writes integers
 * little-endian and texts as fixed-width fields at fixed offsets, and deserialization restores the
 * same record byte for byte. FieldText and SetFieldText keep text within the field width. The
 * discovery and monitor finders search only the first count slots, count being capped at the table
 * size, and return the first match, or that capped count with found false.
 */
#include "protocol/device_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "protocol/device_tables.h"

namespace tamblor {
namespace {

TEST(DeviceRecordFileForm, LittleEndianIntegersAndRawTexts) {
    DeviceRecord r{};
    r.managerId = 0x5A524E01;
    SetFieldText(r.macText, "000a1b2c3d4e");
    SetFieldText(r.ipText, "192.168.1.20");
    r.ipAddress = 0xC0A80114;
    r.rowState = 1;
    // Negative values check sign handling: -2 must be stored as FE FF FF FF.
    r.missedPolls = -2;
    r.statusImage = -1;
    r.replied = 1;
    r.protocolVersion = 2;
    r.loaderMode = 100;
    std::array<uint8_t, kDeviceRecordSize> bytes{};
    SerializeRecord(r, bytes);

    auto at = [&](size_t offset, size_t n) { return std::vector<uint8_t>(bytes.begin() + offset, bytes.begin() + offset + n); };
    // 0x5A524E01 stored low byte first.
    EXPECT_EQ(at(0, 4), (std::vector<uint8_t>{0x01, 0x4E, 0x52, 0x5A}));
    EXPECT_EQ(at(4, 16), (std::vector<uint8_t>{'0', '0', '0', 'a', '1', 'b', '2', 'c', '3', 'd', '4', 'e', 0, 0, 0, 0}));
    // The IP text sits at offset 123: twelve characters and their terminating zero are checked.
    EXPECT_EQ(at(123, 13), (std::vector<uint8_t>{'1', '9', '2', '.', '1', '6', '8', '.', '1', '.', '2', '0', 0}));
    EXPECT_EQ(at(248, 4), (std::vector<uint8_t>{0x14, 0x01, 0xA8, 0xC0}));
    // Four consecutive little-endian 32-bit fields: rowState 1, missedPolls -2, statusImage -1,
    // replied 1.
    EXPECT_EQ(at(264, 16), (std::vector<uint8_t>{1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0}));
    // protocolVersion as a 16-bit little-endian value.
    EXPECT_EQ(at(282, 2), (std::vector<uint8_t>{2, 0}));
    EXPECT_EQ(at(288, 4), (std::vector<uint8_t>{100, 0, 0, 0}));
    EXPECT_EQ(at(245, 3), (std::vector<uint8_t>{0, 0, 0})) << "padding stays zero";

    const DeviceRecord back = DeserializeRecord(bytes);
    // Comparing the whole struct bytewise requires every field to come back unchanged.
    EXPECT_EQ(std::memcmp(&back, &r, sizeof r), 0);
}

TEST(FieldText, UnterminatedFieldStopsAtItsWidth) {
    DeviceRecord r{};
    // All 20 characters filled with no terminator: FieldText must stop at the width.
    std::fill(std::begin(r.ipText), std::end(r.ipText), '9');
    EXPECT_EQ(FieldText(r.ipText).size(), 20u);
    // Text longer than the field is cut to width minus one, so the last byte can be the
    // terminator.
    SetFieldText(r.ipText, std::string(30, '1'));
    EXPECT_EQ(FieldText(r.ipText), std::string(19, '1'));
    EXPECT_EQ(r.ipText[19], '\0');
}

class FindRecord : public ::testing::Test {
protected:
    // Zero-initialized, so untouched slots hold empty texts.
    DeviceTable table{};
    void put(int slot, const char* mac, const char* ip) {
        SetFieldText(table[slot].macText, mac);
        SetFieldText(table[slot].ipText, ip);
    }
};

TEST_F(FindRecord, FirstMatchAmongUsedSlots) {
    put(0, "aa", "10.0.0.1");
    put(1, "bb", "10.0.0.2");
    put(2, "cc", "10.0.0.2");
    put(3, "dd", "10.0.0.4");
    bool found = false;
    // Slots 1 and 2 share the address; the lower slot is returned.
    EXPECT_EQ(FindDiscoveryRecord(table, 4, "10.0.0.2", KeyKind::Ip, found), 1);
    EXPECT_TRUE(found) << "the lower of two equal addresses";
    found = false;
    // "dd" is in slot 3, but a count of 3 covers only slots 0 to 2, so the miss returns 3.
    EXPECT_EQ(FindDiscoveryRecord(table, 3, "dd", KeyKind::Mac, found), 3) << "only used slots are searched";
    EXPECT_FALSE(found);
    EXPECT_EQ(FindDiscoveryRecord(table, 4, "CC", KeyKind::Mac, found), 4) << "case-sensitive";
    EXPECT_FALSE(found);
}

TEST_F(FindRecord, MonitorMacKeySkipsRecordsWithoutMac) {
    put(0, "", "10.0.0.1");  // typed in by address
    put(1, "bb", "10.0.0.2");
    bool found = false;
    // The monitor lookup never matches an empty MAC key, so a record added by address alone is not
    // found by MAC.
    EXPECT_EQ(FindMonitorRecord(table, 2, "", KeyKind::Mac, found), 2);
    EXPECT_FALSE(found);
    EXPECT_EQ(FindMonitorRecord(table, 2, "10.0.0.1", KeyKind::Ip, found), 0);
    EXPECT_TRUE(found) << "a typed-in record is found by its address";
    found = false;
    EXPECT_EQ(FindDiscoveryRecord(table, 2, "", KeyKind::Mac, found), 0);
    EXPECT_TRUE(found) << "the discovery lookup has no such exception";
}

TEST_F(FindRecord, FullTableReturns256ForUnknownKey) {
    // Every slot holds a distinct MAC, so the table is full.
    for (int i = 0; i < kTableSlots; ++i) put(i, std::to_string(i).c_str(), "1.1.1.1");
    bool found = false;
    EXPECT_EQ(FindDiscoveryRecord(table, kTableSlots, "unknown", KeyKind::Mac, found), 256);
    EXPECT_FALSE(found);
    // A count of 1000 is capped at the 256 slots.
    EXPECT_EQ(FindMonitorRecord(table, 1000, "unknown", KeyKind::Mac, found), 256) << "count clamped";
}

}  // namespace
}  // namespace tamblor
