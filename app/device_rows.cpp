/*
 * Turns a DeviceRecord into a row of the monitor or discovery list view, and rewrites that row
 * when the record changes. RowTexts reads the nine column texts once. SetMonitorCells and
 * SetDiscoveryCells write them in each list's column order. The Refresh functions find the
 * record's row by its IP or MAC text, or insert one at its slot, before writing.
 */
#include "app/device_rows.h"

#include <string>

#include "protocol/message.h"

namespace tamblor {

namespace {

// Texts of one record in column order, shared by both lists.
struct RowTexts {
    std::string mac, ip, version, product, system, location, trapIp, mask, gateway;
    explicit RowTexts(const DeviceRecord& r)
        : mac(FieldText(r.macText)), ip(FieldText(r.ipText)), version(ProtocolVersionText(r)),
          product(FieldText(r.productName)), system(FieldText(r.systemName)), location(FieldText(r.location)),
          trapIp(FieldText(r.trapIpText)), mask(FieldText(r.subnetMaskText)), gateway(FieldText(r.gatewayText)) {}
};

// The array is in monitor column order from kMonIp. cells[column - 1] skips column 0, the status
// column, whose image comes from insertRow; column 2 (kMonMac) takes cells[1], the MAC.
void SetMonitorCells(ListModel& view, int row, const DeviceRecord& record) {
    const RowTexts t(record);
    const std::string* cells[] = {&t.ip, &t.mac, &t.version, &t.product, &t.system, &t.location, &t.trapIp,
                                  &t.mask, &t.gateway};
    for (int column = kMonIp; column < kMonitorColumnCount; ++column) view.setCell(row, column, *cells[column - 1]);
}

void SetDiscoveryCells(ListModel& view, int row, const DeviceRecord& record) {
    const RowTexts t(record);
    const std::string* cells[] = {&t.mac, &t.ip, &t.version, &t.product, &t.system, &t.location, &t.trapIp,
                                  &t.mask, &t.gateway};
    // Discovery columns start at kDisMac = 0, so the column number indexes the array directly.
    for (int column = kDisMac; column < kDiscoveryColumnCount; ++column) view.setCell(row, column, *cells[column]);
}

int FindRowByCell(const ListModel& view, int column, std::string_view text) {
    for (int row = 0; row < view.rowCount(); ++row)
        if (view.cell(row, column) == text) return row;
    return -1;
}

}  // namespace

void InsertDiscoveryColumns(ListModel& view) {
    view.insertColumn({"MAC Address", ColumnAlignment::Center, 100});
    for (const char* heading : {"IP Address", "Protocol Version", "Product Name", "System Name", "Location",
                                "Trap IP", "Subnet Mask", "Gateway"})
        view.insertColumn({heading, ColumnAlignment::Left, 100});
}

void InsertMonitorColumns(ListModel& view) {
    view.insertColumn({"S", ColumnAlignment::Center, 20});
    view.insertColumn({"IP Address", ColumnAlignment::Left, 80});
    for (const char* heading : {"MAC Address", "Protocol Version", "Product Name", "System Name", "Location",
                                "Trap IP", "Subnet Mask", "Gateway"})
        view.insertColumn({heading, ColumnAlignment::Left, 100});
}

void RefreshMonitorRow(DeviceLists& lists, int slot) {
    ListModel& view = lists.monitorView;
    const DeviceRecord& record = lists.monitor[slot];
    int row = -1;
    uint32_t itemValue = static_cast<uint32_t>(slot);
    int position = slot;
    // A new record skips the search and is inserted at a position equal to its slot. Any other
    // record is looked up by its IP cell first, then by its MAC cell when it has a MAC.
    if (record.rowState != kRowNew) {
        row = FindRowByCell(view, kMonIp, FieldText(record.ipText));
        if (row < 0 && !FieldText(record.macText).empty())
            row = FindRowByCell(view, kMonMac, FieldText(record.macText));
    }
    // A found row is deleted and re-inserted at its old place with its old item value, so order is
    // kept but the selection is lost.
    if (row >= 0) {
        itemValue = view.itemValue(row);
        position = row;
        view.deleteRow(row);
    }
    // A record whose row cannot be found gets a new one, as a new record does.
    position = view.insertRow(position, "", record.statusImage, itemValue);
    SetMonitorCells(view, position, record);
    view.numberItemValuesByPosition();
}

void RefreshDiscoveryRow(DeviceLists& lists, int slot) {
    ListModel& view = lists.discoveryView;
    const DeviceRecord& record = lists.discovery[slot];
    // A row found by MAC is rewritten in place. A new record, or one whose MAC is not listed, gets
    // a row inserted at its slot, with the MAC as the first column text.
    int row = record.rowState == kRowNew ? -1 : FindRowByCell(view, kDisMac, FieldText(record.macText));
    if (row < 0) {
        row = view.insertRow(slot, FieldText(record.macText), ListModel::kNoImage, static_cast<uint32_t>(slot));
        view.numberItemValuesByPosition();
    }
    SetDiscoveryCells(view, row, record);
}

}  // namespace tamblor
