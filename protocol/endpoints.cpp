/*
 * Opens and binds the two UDP endpoints, routing each socket's readiness to the handler given at
 * construction, closes them, and resets the values of pending operations.
 */
#include "protocol/endpoints.h"

#include <algorithm>

#include "protocol/pending.h"
#include "protocol/texts.h"

namespace tamblor {

Endpoints::Endpoints(SocketOps& sockets, UiOps& ui, ReadableHandler onReadable)
    : sockets_(sockets), ui_(ui), onReadable_(std::move(onReadable)) {}

SocketHandle Endpoints::open(uint16_t port) {
    // A start-up failure returns without a message box, since no socket exists yet to close.
    if (!sockets_.startup()) return kInvalidSocket;
    const SocketHandle socket = sockets_.openUdp();
    if (socket == kInvalidSocket) {
        // Undoes the start-up made just above before the failure is reported.
        sockets_.cleanup();
        ui_.messageBox(text::kCreateSocketError, text::kCaptionError, MessageIcon::Error);
        return kInvalidSocket;
    }
    if (!sockets_.bind(socket, port)) {
        sockets_.close(socket);
        sockets_.cleanup();
        ui_.messageBox(text::kBindSocketError, text::kCaptionError, MessageIcon::Error);
        return kInvalidSocket;
    }
    // The lambda captures this socket's handle, so the broadcast and unicast endpoints each pass
    // their own handle to onReadable_.
    sockets_.setReadyHandler(socket, [this, socket] { onReadable_(socket); });
    return socket;
}

void Endpoints::closeAll() {
    for (SocketHandle* socket : {&broadcast_, &unicast_}) {
        if (*socket != kInvalidSocket) sockets_.close(*socket);
        *socket = kInvalidSocket;
    }
    sockets_.cleanup();
}

void ClearPendingOperations(PendingOperations& pending) {
    // Whole arrays are zeroed. Of upgradeTarget, only the MAC text and the address are cleared;
    // the rest of the record stays.
    std::fill(std::begin(pending.upgradeTarget.macText), std::end(pending.upgradeTarget.macText), '\0');
    std::fill(std::begin(pending.pendingSetMac), std::end(pending.pendingSetMac), '\0');
    std::fill(std::begin(pending.imagePath), std::end(pending.imagePath), '\0');
    pending.pendingSetIp = 0;
    pending.upgradeTarget.ipAddress = 0;
    pending.triggerAcknowledged = 0;
    pending.transferredBytes = 0;
}

}  // namespace tamblor
