/*
 * Receives datagrams and files each switch's reply into the monitor or discovery table.
 * dispatchDatagram reads into buffer_ after resetting it and reply_, which every later step fills
 * and reads. handleDatagram drops datagrams for another manager or not in the reply direction.
 * Unsupported versions and loader replies go to routeHeaderOnlyReply, traps to the trap handler
 * and all other replies to routeDeviceReply. Both routes try monitor records before discovery
 * records, then copy reply_ into the matched slot and refresh its row.
 */
#include "protocol/dispatcher.h"

#include <cstring>

#include "app/device_rows.h"
#include "protocol/texts.h"

namespace tamblor {

// Code 2 is worded by the settings dialog kind; codes outside 1 to 4 get the unknown text.
std::string_view ResultMessage(uint8_t code, int32_t settingsDialogKind) {
    switch (code) {
    case 1: return text::kResultProtocolVersion;
    case 2:
        if (settingsDialogKind == kPasswordChangeDialog) return text::kResultOldPasswordWrong;
        if (settingsDialogKind == kConfigurationDialog) return text::kResultPasswordWrong;
        return text::kResultPasswordError;
    case 3: return text::kResultCommand;
    case 4: return text::kResultParameters;
    default: return text::kResultUnknown;
    }
}

Dispatcher::Dispatcher(SocketOps& sockets, UiOps& ui, const NetworkSettings& settings, Endpoints& endpoints,
                       DeviceLists& lists, PendingOperations& pending)
    : sockets_(sockets), ui_(ui), settings_(settings), endpoints_(endpoints), lists_(lists), pending_(pending) {}

void Dispatcher::dispatchDatagram(SocketHandle socket) {
    // Both are cleared so that nothing of the previous datagram leaks into this one.
    buffer_.fill(0);
    reply_ = DeviceRecord{};
    Ipv4Endpoint from;
    const int received = sockets_.receiveFrom(socket, buffer_, &from);
    // A failed receive leaves the buffer zero; the header checks drop it.
    handleDatagram(received > 0 ? static_cast<size_t>(received) : 0, from);
}

void Dispatcher::handleDatagram(size_t length, Ipv4Endpoint from) {
    const MessageHeader header = DecodeHeader(std::span(buffer_.data(), length));
    // Only the low byte counts: a result of 0x0102 gives code 2.
    const uint8_t resultCode = static_cast<uint8_t>(header.result & 0xFF);
    MacToText(header.macAddress, reply_.macText);

    if (header.managerId != settings_.managerId) return;
    reply_.protocolVersion = header.protocolVersion;
    reply_.interfaceVersion = header.interfaceVersion;
    reply_.direction = header.direction;
    if (header.direction != kDirectionReply) return;

    // The IP key is the sender's address as the socket saw it, not a field of the datagram.
    SetFieldText(reply_.ipText, DottedText(from.address));
    reply_.ipAddress = from.address;

    if (header.protocolVersion != kProtocolVersion) return routeHeaderOnlyReply(HeaderOnlyKind::UnsupportedVersion);
    if (header.command == kCmdLoaderReply) return routeHeaderOnlyReply(HeaderOnlyKind::Loader);

    const std::string_view mac = FieldText(reply_.macText);
    // This is checked before the result code, so a failing discovery reply still marks the upgrade
    // target as seen.
    if (header.command == kCmdDiscoveryReply && mac == FieldText(pending_.upgradeTarget.macText))
        pending_.upgradeSeen = 1;
    if (header.command == kCmdBroadcastSetReply || header.command == kCmdUpgradeTriggerReply) {
        // A set or trigger reply counts only if its sequence equals the current one; a match
        // advances it, so a second reply to the same request is dropped.
        if (header.sequence != endpoints_.requestSequence) return;
        ++endpoints_.requestSequence;
    }
    // A failure shows its message and files nothing; the sequence has already been used up.
    if (resultCode != 0) return showResult(resultCode);
    if (header.command == kCmdUpgradeTriggerReply && mac == FieldText(pending_.upgradeTarget.macText)) {
        pending_.triggerAcknowledged = 1;
        return;
    }
    reply_.lastCommand = header.command;
    if (header.command == kCmdTrap) {
        // The handler gets the bytes after the header, empty when the datagram is shorter than the
        // header, and the full length.
        if (trapHandler_) trapHandler_(std::span(buffer_.data(), length).subspan(std::min(length, kHeaderSize)), length);
        return;
    }
    routeDeviceReply(length);
}

void Dispatcher::showResult(uint8_t code) {
    ui_.messageBox(ResultMessage(code, pending_.settingsDialogKind), text::kCaptionError, MessageIcon::Error);
}

// Zeroing missedPolls marks the switch as having just answered.
void Dispatcher::markReplied(int32_t rowState, int32_t statusImage) {
    reply_.rowState = rowState;
    reply_.managerId = settings_.managerId;
    reply_.statusImage = statusImage;
    reply_.missedPolls = 0;
    reply_.replied = 1;
}

void Dispatcher::fileIntoMonitor(int slot, int32_t statusImage) {
    markReplied(kRowShown, statusImage);
    lists_.monitor[slot] = reply_;
    RefreshMonitorRow(lists_, slot);
}

void Dispatcher::fileIntoDiscovery(int slot, bool known) {
    markReplied(known ? kRowShown : kRowNew, kNoStatusImage);
    lists_.discovery[slot] = reply_;
    RefreshDiscoveryRow(lists_, slot);
}

void Dispatcher::routeDeviceReply(size_t length) {
    // Remembered on the stack: a nested dispatch may run during a box.
    const int monitorSelected = lists_.monitorView.firstSelected();
    const int discoverySelected = lists_.discoveryView.firstSelected();

    ParseDeviceTlvs(std::span(buffer_.data(), length), reply_);

    bool found = false;
    // Matching order: IP among monitor records, then MAC among monitor records, then MAC among
    // discovery records. A watched switch that moved to a new address is found by the second
    // lookup.
    int slot = lists_.findMonitor(FieldText(reply_.ipText), KeyKind::Ip, found);
    if (found) {
        fileIntoMonitor(slot, kNoStatusImage);
    } else if (slot = lists_.findMonitor(FieldText(reply_.macText), KeyKind::Mac, found); found) {
        // The switch changed its address: a not-alive mark stays until an
        // answer is matched by address again.
        fileIntoMonitor(slot, lists_.monitor[slot].statusImage == kNotAliveImage ? kNotAliveImage : kNoStatusImage);
    } else {
        slot = lists_.findDiscovery(FieldText(reply_.macText), KeyKind::Mac, found);
        // 256 means no MAC match and a full table. A match reuses its slot; otherwise the reply
        // takes the next free row.
        if (slot >= kTableSlots) {
            ui_.messageBox(text::kAddFailOutOf256, text::kCaptionError, MessageIcon::Error);
            return;
        }
        fileIntoDiscovery(slot, found);
    }

    const bool setReply = reply_.lastCommand == kCmdBroadcastSetReply || reply_.lastCommand == kCmdUnicastSetReply;
    if (setReply && (FieldText(reply_.macText) == FieldText(pending_.pendingSetMac) ||
                     pending_.pendingSetIp == reply_.ipAddress)) {
        // Cleared before the box, so a nested dispatch while it is open does not announce the same
        // set again.
        SetFieldText(pending_.pendingSetMac, "");
        pending_.pendingSetIp = 0;
        ui_.messageBox(text::kSetSuccessful, text::kCaptionInformation, MessageIcon::Information);
    }

    // Restores the selections saved before filing and before any box.
    if (monitorSelected >= 0) lists_.monitorView.setSelected(monitorSelected, true);
    if (discoverySelected >= 0) lists_.discoveryView.setSelected(discoverySelected, true);
}

// Loader replies are marked with kLoaderModeMark. Unlike device replies, watched switches are
// looked up by IP only, never by MAC.
void Dispatcher::routeHeaderOnlyReply(HeaderOnlyKind kind) {
    if (kind == HeaderOnlyKind::Loader) reply_.loaderMode = kLoaderModeMark;

    bool found = false;
    int slot = lists_.findMonitor(FieldText(reply_.ipText), KeyKind::Ip, found);
    if (found) return fileIntoMonitor(slot, kNoStatusImage);
    slot = lists_.findDiscovery(FieldText(reply_.macText), KeyKind::Mac, found);
    if (!found && slot >= kTableSlots) {
        ui_.messageBox(text::kAddFailOutOf256, text::kCaptionError, MessageIcon::Error);
        return;
    }
    fileIntoDiscovery(slot, found);
}

}  // namespace tamblor
