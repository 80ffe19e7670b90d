#pragma once
// How a record becomes a row of its list view, and how the row follows the
// record. Rows are tied to records by their texts, never by position.
#include "protocol/device_tables.h"

namespace tamblor {

// Monitor list columns; column 0 shows only the status image.
enum MonitorColumn { kMonStatus, kMonIp, kMonMac, kMonVersion, kMonProduct, kMonSystem, kMonLocation,
                     kMonTrapIp, kMonMask, kMonGateway, kMonitorColumnCount };
enum DiscoveryColumn { kDisMac, kDisIp, kDisVersion, kDisProduct, kDisSystem, kDisLocation, kDisTrapIp,
                       kDisMask, kDisGateway, kDiscoveryColumnCount };

// Headings, alignments and widths of both lists.
void InsertDiscoveryColumns(ListModel& view);
void InsertMonitorColumns(ListModel& view);

// Inserts the row of monitor record `slot` when its rowState is 0 and
// rewrites it otherwise; then numbers every monitor row's item value by
// position. A rewritten row loses its selection.
void RefreshMonitorRow(DeviceLists& lists, int slot);

// The same for the discovery list; a rewritten row keeps its place and its
// selection. Item values are renumbered by position after an insertion so
// that they stay distinct within the list.
void RefreshDiscoveryRow(DeviceLists& lists, int slot);

}  // namespace tamblor
