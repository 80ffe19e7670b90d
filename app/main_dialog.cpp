/*
 * Handles the main window's events. init binds the two list views, restores the monitor list,
 * opens the endpoints and starts polling; command and listNotify route buttons, menu items,
 * heading clicks and double-clicks to handlers. The handlers edit the discovery and monitor tables
 * in program_.lists and keep the views in step, repacking each table so that occupied slots stay
 * at its front. Device actions share selectionRule and versionTest and leave the chosen switch in
 * program_.selectedList and selectedIndex.
 */
#include "app/main_dialog.h"

#include <algorithm>
#include <array>
#include <string>

#include "app/device_rows.h"
#include "app/texts.h"
#include "dialogs/remote_ip_dialog.h"
#include "dialogs/trap_info_dialog.h"
#include "protocol/message.h"
#include "protocol/texts.h"
#include "resources/resource_ids.h"
#include "storage/monitor_file.h"

namespace tamblor {

namespace {

// One refresh menu entry and the poll interval, in seconds, that it selects.
struct RefreshItem {
    int commandId;
    int32_t seconds;
};
constexpr std::array<RefreshItem, 5> kRefreshItems = {{{res::kMenuRefresh15s, 15},
                                                       {res::kMenuRefresh30s, 30},
                                                       {res::kMenuRefresh1min, 60},
                                                       {res::kMenuRefresh2min, 120},
                                                       {res::kMenuRefresh5min, 300}}};

// Byte by byte as unsigned characters: no numeric or address order.
int CompareText(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

void MainDialog::init(DialogView& view) {
    DeviceLists& lists = *program_.lists;
    view.setMenuChecked(res::kMenuRefresh15s, true);
    program_.refreshSeconds = 15;
    // A refused settings file is reported, but start-up carries on with whatever settings holds.
    if (!program_.loadSettings())
        program_.ui.messageBox(text::kApplicationWillFail, text::kCaptionError, MessageIcon::Error);
    program_.prepareLists();
    view.bindList(res::kDiscoveryList, lists.discoveryView);
    view.bindList(res::kMonitorList, lists.monitorView);
    // One selection at a time: a change announced by one list clears the
    // other's selection (the monitor list loses only its first selected row).
    lists.discoveryView.setItemChangingHandler([&lists](int) {
        const int first = lists.monitorView.firstSelected();
        if (first >= 0) lists.monitorView.setSelected(first, false);
    });
    lists.monitorView.setItemChangingHandler([&lists](int) {
        for (int row : lists.discoveryView.selectedRows()) lists.discoveryView.setSelected(row, false);
    });
    // The saved switches are in place before the first datagram can arrive.
    MonitorRestore(lists, program_.ui, program_.settingsDirectory);
    program_.openEndpoints();
    // The picture is set through this->view(), which is checked for null, so a trap that arrives
    // when no view exists changes nothing.
    program_.trapReceiver.setIndicator([this] {
        if (DialogView* v = this->view()) v->setPicture(res::kTrapIndicator, res::kTrapArrivedBitmap);
    });
    program_.poller.startPolling();
    program_.poller.startLivenessTimer();
    ClearPendingOperations(program_.pending);
}

void MainDialog::command(int id) {
    switch (id) {
    case res::kDiscoveryButton: return discover();
    case res::kAddToMonitorButton: return addToMonitorList();
    case res::kAddItemButton: return addItem();
    case res::kDeleteItemButton: return deleteItem();
    case res::kViewTrapButton: return viewTrap();
    case res::kConfigurationButton: return configurationSetting();
    case res::kPasswordChangeButton: return passwordChange();
    case res::kWebAccessButton: return webAccess();
    case res::kExitButton: return exit(kIdOk);
    case res::kMenuExit: return exit(kIdCancel);
    case res::kMenuAbout: return about();
    case res::kMenuViewLog: return program_.eventLog.view();
    case res::kMenuClearLog: return program_.eventLog.clear();
    // Saving reports nothing, whatever happens.
    case res::kMenuMonitorSave: MonitorSave(*program_.lists, program_.settingsDirectory); return;
    case res::kMenuMonitorSaveAs: MonitorSaveAs(*program_.lists, program_.ui); return;
    case res::kMenuMonitorLoad: return MonitorLoad(*program_.lists, program_.ui);
    default: break;
    }
    // Ids the switch does not handle are checked against the refresh menu items; any other id is
    // ignored.
    if (std::any_of(kRefreshItems.begin(), kRefreshItems.end(), [id](const RefreshItem& r) { return r.commandId == id; }))
        chooseRefreshTime(id);
    // Enter and Escape (1 and 2) never reach here as OK or Cancel: nothing to do.
}

void MainDialog::listNotify(int listId, const ListNotify& notify) {
    // Any list id other than the discovery list is treated as the monitor list.
    const ListKind list = listId == res::kDiscoveryList ? ListKind::Discovery : ListKind::Monitor;
    if (notify.kind == ListNotify::Kind::ColumnClick) return sortList(list, notify.column);
    if (notify.kind != ListNotify::Kind::DoubleClick) return;
    if (list == ListKind::Discovery)
        addFromDiscoveryDoubleClick();
    else
        monitorDoubleClick();
}

void MainDialog::closeRequested() { exit(kIdCancel); }

void MainDialog::exit(int result) {
    // Nothing is saved on the way out. No poll may follow the sockets.
    program_.poller.stop();
    program_.closeEndpoints();
    view()->endDialog(result);
}

void MainDialog::error(std::string_view message) {
    program_.ui.messageBox(message, text::kCaptionError, MessageIcon::Error);
}

void MainDialog::discover() { program_.discover(); }

// --- Sorting ---------------------------------------------------------------

void MainDialog::sortList(ListKind list, int column) {
    // The direction flips before the column is checked, so a click on an out-of-range heading
    // still flips it for the next click.
    sortAscending_ = !sortAscending_;
    ListModel& view = list == ListKind::Discovery ? program_.lists->discoveryView : program_.lists->monitorView;
    const bool ascending = sortAscending_;
    // The status column holds only an image, so monitor rows are ordered by image index. Equal
    // images compare equal, and ascending puts the lower index first.
    if (list == ListKind::Monitor && column == kMonStatus) {
        view.sort([&view, ascending](uint32_t a, uint32_t b) {
            const int ia = view.image(view.findItemValue(a));
            const int ib = view.image(view.findItemValue(b));
            if (ia == ib) return 0;
            return (ia < ib) == ascending ? -1 : 1;
        });
        return;
    }
    const int columns = static_cast<int>(view.columns().size());
    if (column < 0 || column >= columns) return;
    // The comparator receives item values, not row numbers; findItemValue maps each back to its
    // current row before the cell is read.
    view.sort([&view, ascending, column](uint32_t a, uint32_t b) {
        const int order = CompareText(view.cell(view.findItemValue(a), column), view.cell(view.findItemValue(b), column));
        return ascending ? order : -order;
    });
}

// --- Monitor list editing --------------------------------------------------

bool MainDialog::moveToMonitor(int d, int discoveryCount) {
    DeviceLists& lists = *program_.lists;
    const DeviceRecord& candidate = lists.discovery[d];
    bool inMonitor = false;
    // When the IP is not in the monitor table, m is the slot that gets filled; a value at or past
    // kTableSlots means no slot is left.
    const int m = lists.findMonitor(FieldText(candidate.ipText), KeyKind::Ip, inMonitor);
    int sharing = 0;
    // The candidate counts itself, so a count of 2 or more means another discovery record has the
    // same address.
    for (int i = 0; i < discoveryCount; ++i)
        if (lists.discovery[i].ipAddress == candidate.ipAddress) ++sharing;
    if (inMonitor || sharing >= 2) {
        program_.ui.messageBox(text::kDuplicateIp, text::kCaptionAddFail, MessageIcon::Error);
        return false;
    }
    if (m >= kTableSlots) {
        // The table never grows past 256 records.
        error(text::kMonitorListFull);
        return false;
    }
    // The copy gets no status image and the new row state, so RefreshMonitorRow inserts a row at
    // slot m instead of searching for one.
    lists.monitor[m] = candidate;
    lists.monitor[m].statusImage = kNoStatusImage;
    lists.monitor[m].rowState = kRowNew;
    RefreshMonitorRow(lists, m);
    const std::string mac(FieldText(candidate.macText));
    ListModel& view = lists.discoveryView;
    for (int row = 0; row < view.rowCount(); ++row) {
        // Only the first 12 characters of the MAC text are compared, and only the first matching
        // row is removed.
        if (view.cell(row, kDisMac).compare(0, 12, mac, 0, 12) == 0) {
            view.deleteRow(row);
            break;
        }
    }
    view.numberItemValuesByPosition();
    // The cleared slot leaves a gap in the discovery table. addToMonitorList repacks it, and
    // addFromDiscoveryDoubleClick shifts later records down.
    lists.discovery[d] = DeviceRecord{};
    return true;
}

void MainDialog::addToMonitorList() {
    DeviceLists& lists = *program_.lists;
    // Every slot is looked up by MAC before any move. Each move deletes a discovery row, which
    // would shift the row numbers still to be read.
    const std::vector<int> rows = lists.discoveryView.selectedRows();
    if (rows.empty()) return;
    // The count is taken once, before moves clear slots, so the duplicate check and the repack
    // below cover every record that was listed.
    const int count = lists.discoveryCount();
    std::vector<int> slots;
    for (int row : rows) {
        bool found = false;
        const int d = lists.findDiscovery(lists.discoveryView.cell(row, kDisMac), KeyKind::Mac, found);
        if (found) slots.push_back(d);
    }
    for (int d : slots) {
        // The room check runs before each move. Once the monitor table is full, the message is
        // shown once and the remaining selections stay in discovery.
        if (lists.monitorCount() >= kTableSlots) {
            error(text::kMonitorListFull);
            break;
        }
        moveToMonitor(d, count);
    }
    // Repack: the records still listed keep their order from slot 0.
    int next = 0;
    // Slots with an empty MAC text, including those cleared by moveToMonitor, are dropped: slots
    // A, cleared, B become A, B, empty.
    for (int i = 0; i < count; ++i)
        if (!FieldText(lists.discovery[i].macText).empty()) lists.discovery[next++] = lists.discovery[i];
    std::fill(lists.discovery.begin() + next, lists.discovery.end(), DeviceRecord{});
}

void MainDialog::addFromDiscoveryDoubleClick() {
    DeviceLists& lists = *program_.lists;
    // Acts only when exactly one discovery row is selected; otherwise the double-click does
    // nothing.
    if (lists.discoveryView.selectedCount() != 1) return;
    bool found = false;
    const int d = lists.findDiscovery(lists.discoveryView.cell(lists.discoveryView.firstSelected(), kDisMac),
                                      KeyKind::Mac, found);
    if (!found) return;
    if (lists.monitorCount() >= kTableSlots) return error(text::kMonitorListFull);
    if (!moveToMonitor(d, lists.discoveryCount())) return;
    // Records after d move down one slot and the last slot is emptied. This closes the gap
    // moveToMonitor left while keeping order.
    std::move(lists.discovery.begin() + d + 1, lists.discovery.end(), lists.discovery.begin() + d);
    lists.discovery.back() = DeviceRecord{};
}

void MainDialog::repackMonitor() {
    DeviceTable& monitor = program_.lists->monitor;
    int next = 0;
    // A nonzero ipAddress marks an occupied slot, and occupied records move to the front in order:
    // slots A, empty, B become A, B, empty.
    for (int i = 0; i < kTableSlots; ++i)
        if (monitor[i].ipAddress != 0) monitor[next++] = monitor[i];
    std::fill(monitor.begin() + next, monitor.end(), DeviceRecord{});
}

void MainDialog::addItem() {
    DeviceLists& lists = *program_.lists;
    // n is taken as the first free slot, which holds while the table stays packed from slot 0.
    const int n = lists.monitorCount();
    program_.monitorRowCount = n;
    if (n >= kTableSlots) return error(text::kMonitorListFull);
    // The dialog writes straight into monitor[n], so the record is already in the table when the
    // duplicate check runs.
    RemoteIpDialog dialog(program_.ui, lists.monitor[n], program_.settings.managerId);
    if (program_.ui.runModal(dialog, res::kRemoteIpDialog) != kIdOk) return;
    // The count may have changed while the dialog's loop ran; the new record
    // sits at the slot noted before it opened.
    const std::string ip(FieldText(lists.monitor[n].ipText));
    bool inMonitor = false;
    bool inDiscovery = false;
    lists.findMonitor(ip, KeyKind::Ip, inMonitor);
    lists.findDiscovery(ip, KeyKind::Ip, inDiscovery);
    if (inMonitor || inDiscovery) {
        lists.monitor[n] = DeviceRecord{};
        repackMonitor();
        return error(text::kDuplicateTypedIp);
    }
    RefreshMonitorRow(lists, n);
}

void MainDialog::deleteItem() {
    DeviceLists& lists = *program_.lists;
    const std::vector<int> rows = lists.monitorView.selectedRows();
    if (rows.empty()) return;
    if (program_.ui.messageBox(text::kConfirmDelete, text::kCaptionWarning, MessageIcon::Warning,
                               MessageButtons::OkCancel) != MessageAnswer::Ok)
        return;
    for (int row : rows) {
        bool found = false;
        // Each selected row is matched to its record by the IP cell; a row whose IP is not found
        // leaves the table untouched.
        const int slot = lists.findMonitor(lists.monitorView.cell(row, kMonIp), KeyKind::Ip, found);
        if (found) lists.monitor[slot] = DeviceRecord{};
    }
    repackMonitor();
    // Each deletion is shifted by the number of rows already deleted. For selected rows 2 and 5 in
    // ascending order, row 2 goes first, then row 4.
    for (size_t k = 0; k < rows.size(); ++k) lists.monitorView.deleteRow(rows[k] - static_cast<int>(k));
}

// --- Device actions ---------------------------------------------------------

SelectionOutcome MainDialog::selectionRule() const {
    const DeviceLists& lists = *program_.lists;
    const int discovery = lists.discoveryView.selectedCount();
    const int monitor = lists.monitorView.selectedCount();
    // More than one row in either list is too many. With one row selected in each list, the
    // discovery row wins.
    if (discovery > 1 || monitor > 1) return SelectionOutcome::TooMany;
    if (discovery == 0 && monitor == 0) return SelectionOutcome::None;
    return discovery > 0 ? SelectionOutcome::Discovery : SelectionOutcome::Monitor;
}

VersionOutcome MainDialog::versionTest(ListKind list, int& slot) const {
    const DeviceLists& lists = *program_.lists;
    bool found = false;
    const DeviceRecord* record = nullptr;
    if (list == ListKind::Discovery) {
        slot = lists.findDiscovery(lists.discoveryView.cell(lists.discoveryView.firstSelected(), kDisMac),
                                   KeyKind::Mac, found);
        // slot is clamped only for the pointer, so an index past the table still reads a real
        // record; found decides the outcome.
        record = &lists.discovery[std::min(slot, kTableSlots - 1)];
    } else {
        slot = lists.findMonitor(lists.monitorView.cell(lists.monitorView.firstSelected(), kMonIp), KeyKind::Ip,
                                 found);
        record = &lists.monitor[std::min(slot, kTableSlots - 1)];
    }
    if (!found) return VersionOutcome::ProtocolNotSupported;  // an empty slot has version 0
    if (record->protocolVersion != kProtocolVersion) return VersionOutcome::ProtocolNotSupported;
    if (record->interfaceVersion > kSupportedInterfaceVersion) return VersionOutcome::InterfaceNotSupported;
    if (record->interfaceVersion == 0) return VersionOutcome::InterfaceZero;
    return VersionOutcome::Supported;
}

bool MainDialog::acceptSettingsTarget() {
    const SelectionOutcome selection = selectionRule();
    if (selection == SelectionOutcome::TooMany) return error(text::kOnlyOneDevice), false;
    if (selection == SelectionOutcome::None) return error(text::kSelectOneDevice), false;
    const ListKind list = selection == SelectionOutcome::Discovery ? ListKind::Discovery : ListKind::Monitor;
    int slot = 0;
    switch (versionTest(list, slot)) {
    case VersionOutcome::ProtocolNotSupported: return error(text::kProtocolNotSupported), false;
    case VersionOutcome::InterfaceNotSupported: return error(text::kInterfaceNotSupported), false;
    // An interface version of 0 is refused without a message.
    case VersionOutcome::InterfaceZero: return false;
    case VersionOutcome::Supported: break;
    }
    // selectedIndex is set before the loader-mode check, so it changes even when that check
    // refuses the switch.
    program_.selectedIndex = slot;
    const DeviceLists& lists = *program_.lists;
    if (list == ListKind::Discovery) {
        if (lists.discovery[slot].loaderMode == kLoaderModeMark) return error(text::kLoaderModeLong), false;
        program_.selectedList = 0;
    } else {
        if (lists.monitor[slot].loaderMode == kLoaderModeMark) return error(text::kLoaderModeShort), false;
        program_.selectedList = 1;
    }
    return true;
}

void MainDialog::configurationSetting() {
    program_.monitorRowCount = program_.lists->monitorCount();
    program_.discoveryRowCount = program_.lists->discoveryCount();
    if (!acceptSettingsTarget()) return;
    // Only the dialog kind is recorded in pending; this method opens nothing.
    program_.pending.settingsDialogKind = kConfigurationDialog;
}

void MainDialog::passwordChange() {
    if (!acceptSettingsTarget()) return;
    program_.pending.settingsDialogKind = kPasswordChangeDialog;
}

void MainDialog::openBrowser(int slot) {
    const DeviceRecord& record = program_.lists->monitor[slot];
    if (record.loaderMode == kLoaderModeMark) return error(text::kLoaderModeLong);
    // Only a well-formed dotted address reaches the browser's command line.
    uint32_t address = 0;
    const std::string ip(FieldText(record.ipText));
    // openUrl runs only when the text parses as a dotted address, and either failure gives the
    // same message.
    if (!ParseDottedAddress(ip, &address) || !program_.ui.openUrl("http://" + ip)) error(text::kBrowserFail);
}

void MainDialog::webAccess() {
    const DeviceLists& lists = *program_.lists;
    if (lists.discoveryView.selectedCount() > 0) return error(text::kOnlyMonitorDevicesWeb);
    if (lists.monitorView.selectedCount() > 1) return error(text::kOnlyOneDevice);
    if (lists.monitorView.selectedCount() == 0) return error(text::kSelectOneMonitorDevice);
    bool found = false;
    const int slot = lists.findMonitor(lists.monitorView.cell(lists.monitorView.firstSelected(), kMonIp), KeyKind::Ip, found);
    // selectedIndex is written before the found check, so a failed lookup still changes it.
    program_.selectedIndex = slot;
    if (!found) return error(text::kBrowserFail);
    openBrowser(slot);
}

void MainDialog::monitorDoubleClick() {
    const DeviceLists& lists = *program_.lists;
    if (lists.monitorView.selectedCount() > 1) return error(text::kOnlyOneDevice);
    if (lists.monitorView.selectedCount() == 0) return error(text::kSelectOneMonitorDevice);
    bool found = false;
    const int slot = lists.findMonitor(lists.monitorView.cell(lists.monitorView.firstSelected(), kMonIp), KeyKind::Ip, found);
    if (!found) return error(text::kBrowserFail);
    openBrowser(slot);
}

void MainDialog::viewTrap() {
    // The trap indicator returns to idle before the trap window opens; the window's result is
    // ignored.
    view()->setPicture(res::kTrapIndicator, res::kTrapIdleBitmap);
    TrapInfoDialog dialog(*program_.traps, program_.trapSortAscending);
    program_.ui.runModal(dialog, res::kTrapInfoDialog);
}

// --- Menu ---------------------------------------------------------------------

void MainDialog::chooseRefreshTime(int commandId) {
    for (const RefreshItem& item : kRefreshItems) {
        // Every refresh item is visited, so only the chosen one ends up checked. The interval
        // changes only for a listed id.
        view()->setMenuChecked(item.commandId, item.commandId == commandId);
        if (item.commandId == commandId) program_.refreshSeconds = item.seconds;
    }
}

void MainDialog::about() {
    DialogLogic plain;
    program_.ui.runModal(plain, res::kAboutDialog);
}

}  // namespace tamblor
