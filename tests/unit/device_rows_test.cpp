/*
 * Tests how device records become list rows. Covered are the column layouts of both views and the
 * text each record shows. A monitor refresh replaces its row and drops its selection, while a
 * discovery refresh rewrites its row in place and keeps it. Row item values must stay equal to row
 * positions, or stay distinct, after sorting and deleting. A fixture holds one DeviceLists whose
 * views get their columns before each test.
 */
#include "app/device_rows.h"

#include <gtest/gtest.h>

#include <set>

namespace tamblor {
namespace {

class DeviceRows : public ::testing::Test {
protected:
    DeviceLists lists;
    void SetUp() override {
        // Columns must exist before any refresh fills cells.
        InsertDiscoveryColumns(lists.discoveryView);
        InsertMonitorColumns(lists.monitorView);
    }
    // With protocolVersion 2, direction 1 and interfaceVersion 1 the version column reads
    // 2.001.001, as checked below.
    DeviceRecord record(const char* mac, const char* ip, int32_t rowState) {
        DeviceRecord r{};
        SetFieldText(r.macText, mac);
        SetFieldText(r.ipText, ip);
        SetFieldText(r.systemName, "sys");
        r.protocolVersion = 2;
        r.direction = 1;
        r.interfaceVersion = 1;
        r.rowState = rowState;
        r.statusImage = kNoStatusImage;
        return r;
    }
    void addMonitor(int slot, const char* mac, const char* ip) {
        lists.monitor[slot] = record(mac, ip, kRowNew);
        RefreshMonitorRow(lists, slot);
    }
};

TEST_F(DeviceRows, ColumnsOfBothLists) {
    // Ten monitor columns and nine discovery columns.
    ASSERT_EQ(lists.monitorView.columns().size(), 10u);
    EXPECT_EQ(lists.monitorView.columns()[0].heading, "S");
    EXPECT_EQ(lists.monitorView.columns()[0].width, 20);
    EXPECT_EQ(lists.monitorView.columns()[1].width, 80);
    EXPECT_EQ(lists.monitorView.columns()[9].heading, "Gateway");
    ASSERT_EQ(lists.discoveryView.columns().size(), 9u);
    EXPECT_EQ(lists.discoveryView.columns()[0].alignment, ColumnAlignment::Center);
    EXPECT_EQ(lists.discoveryView.columns()[2].heading, "Protocol Version");
}

TEST_F(DeviceRows, NewMonitorRowShowsRecordAndTypedRecordShowsZeroVersion) {
    addMonitor(0, "000a1b2c3d4e", "10.0.0.1");
    DeviceRecord typed{};
    SetFieldText(typed.ipText, "10.0.0.2");
    typed.statusImage = kNoStatusImage;
    lists.monitor[1] = typed;
    RefreshMonitorRow(lists, 1);
    const ListModel& v = lists.monitorView;
    ASSERT_EQ(v.rowCount(), 2);
    EXPECT_EQ(v.cell(0, kMonStatus), "");
    EXPECT_EQ(v.cell(0, kMonIp), "10.0.0.1");
    EXPECT_EQ(v.cell(0, kMonMac), "000a1b2c3d4e");
    EXPECT_EQ(v.cell(0, kMonVersion), "2.001.001");
    EXPECT_EQ(v.cell(0, kMonSystem), "sys");
    EXPECT_EQ(v.cell(1, kMonMac), "");
    // A zeroed record shows version 0.000.000, and kNoStatusImage shows as image -1.
    EXPECT_EQ(v.cell(1, kMonVersion), "0.000.000");
    EXPECT_EQ(v.image(1), -1);
}

TEST_F(DeviceRows, RefreshedMonitorRowFoundByMacTakesNewAddressAndLosesSelection) {
    addMonitor(0, "aa", "10.0.0.1");
    addMonitor(1, "bb", "10.0.0.2");
    // Selected before the refresh, to show that replacing the monitor row clears the selection.
    lists.monitorView.setSelected(1, true);
    lists.monitor[1] = record("bb", "10.0.0.99", kRowShown);
    lists.monitor[1].statusImage = kNotAliveImage;
    // The row is found by MAC "bb" although the address changed, and it takes the new address.
    RefreshMonitorRow(lists, 1);
    const ListModel& v = lists.monitorView;
    ASSERT_EQ(v.rowCount(), 2);
    EXPECT_EQ(v.cell(1, kMonIp), "10.0.0.99");
    EXPECT_EQ(v.image(1), kNotAliveImage);
    EXPECT_FALSE(v.isSelected(1));
}

TEST_F(DeviceRows, MonitorItemValuesAreRowPositionsAfterEveryRefresh) {
    for (int i = 0; i < 3; ++i) addMonitor(i, ("m" + std::to_string(i)).c_str(), ("10.0.0." + std::to_string(i + 1)).c_str());
    ListModel& v = lists.monitorView;
    // The comparator orders by item value descending, so the rows end reversed.
    v.sort([&](uint32_t a, uint32_t b) { return static_cast<int>(b) - static_cast<int>(a); });  // reverse
    EXPECT_EQ(v.cell(0, kMonIp), "10.0.0.3");
    addMonitor(3, "m3", "10.0.0.4");
    // The new row goes to the position of its slot, 3, whatever the sort order.
    EXPECT_EQ(v.cell(3, kMonIp), "10.0.0.4") << "inserted at its slot, not in sorted order";
    // After the refresh every row's item value equals its position again, although the sort had
    // reversed them.
    for (int row = 0; row < v.rowCount(); ++row) EXPECT_EQ(v.itemValue(row), static_cast<uint32_t>(row));
}

TEST_F(DeviceRows, RefreshWithoutAnyMatchingRowInsertsOne) {
    // kRowShown although the view is empty: the refresh finds no row and inserts one.
    lists.monitor[0] = record("aa", "10.0.0.1", kRowShown);
    RefreshMonitorRow(lists, 0);
    EXPECT_EQ(lists.monitorView.rowCount(), 1);
    EXPECT_EQ(lists.monitorView.cell(0, kMonIp), "10.0.0.1");
}

TEST_F(DeviceRows, DiscoveryRefreshRewritesInPlaceKeepingSelection) {
    lists.discovery[0] = record("aa", "10.0.0.1", kRowNew);
    RefreshDiscoveryRow(lists, 0);
    lists.discovery[1] = record("bb", "10.0.0.2", kRowNew);
    RefreshDiscoveryRow(lists, 1);
    ListModel& v = lists.discoveryView;
    v.setSelected(1, true);
    lists.discovery[1] = record("bb", "10.0.0.7", kRowShown);
    RefreshDiscoveryRow(lists, 1);
    ASSERT_EQ(v.rowCount(), 2);
    EXPECT_EQ(v.cell(1, kDisMac), "bb");
    EXPECT_EQ(v.cell(1, kDisIp), "10.0.0.7");
    EXPECT_EQ(v.cell(1, kDisVersion), "2.001.001");
    // Rewritten in place, so the selection made earlier survives.
    EXPECT_TRUE(v.isSelected(1));
}

TEST_F(DeviceRows, DiscoveryItemValuesStayDistinctAfterRowsLeave) {
    for (int i = 0; i < 3; ++i) {
        lists.discovery[i] = record(("d" + std::to_string(i)).c_str(), "10.0.0.1", kRowNew);
        RefreshDiscoveryRow(lists, i);
    }
    ListModel& v = lists.discoveryView;
    // One row deleted and the records shifted down by one slot, with a new record in slot 2.
    v.deleteRow(0);  // a switch moved to the monitor list; records repacked
    lists.discovery[0] = lists.discovery[1];
    lists.discovery[1] = lists.discovery[2];
    lists.discovery[2] = record("d3", "10.0.0.1", kRowNew);
    RefreshDiscoveryRow(lists, 2);
    std::set<uint32_t> values;
    for (int row = 0; row < v.rowCount(); ++row) values.insert(v.itemValue(row));
    // Three distinct values: the new row's item value does not collide with a remaining row's.
    EXPECT_EQ(values.size(), 3u);
}

}  // namespace
}  // namespace tamblor
