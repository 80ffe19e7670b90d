#pragma once
// Every datagram that reaches either endpoint is handled here, on the main
// thread: header checks, result messages, acknowledgements the upgrade waits
// for, traps, and filing device information into the two tables.
#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "platform/socket_ops.h"
#include "platform/ui_ops.h"
#include "protocol/device_tables.h"
#include "protocol/endpoints.h"
#include "protocol/message.h"
#include "protocol/pending.h"

namespace tamblor {

class Dispatcher {
public:
    // Body of a trap (after the header) and the whole datagram's length.
    using TrapHandler = std::function<void(std::span<const uint8_t> body, size_t datagramLength)>;

    Dispatcher(SocketOps& sockets, UiOps& ui, const NetworkSettings& settings, Endpoints& endpoints,
               DeviceLists& lists, PendingOperations& pending);

    // Reads one datagram from `socket` and handles it. Message boxes shown
    // here run a nested loop that may dispatch further datagrams: nothing is
    // read from the shared buffers once a box has been shown.
    void dispatchDatagram(SocketHandle socket);

    void setTrapHandler(TrapHandler handler) { trapHandler_ = std::move(handler); }
    [[nodiscard]] const DeviceRecord& replyRecord() const { return reply_; }

private:
    enum class HeaderOnlyKind { Loader, UnsupportedVersion };

    void handleDatagram(size_t length, Ipv4Endpoint from);
    void routeDeviceReply(size_t length);
    void routeHeaderOnlyReply(HeaderOnlyKind kind);
    void showResult(uint8_t code);
    void markReplied(int32_t rowState, int32_t statusImage);
    // Copies the reply record whole into a slot and refreshes its row.
    void fileIntoMonitor(int slot, int32_t statusImage);
    void fileIntoDiscovery(int slot, bool known);

    SocketOps& sockets_;
    UiOps& ui_;
    const NetworkSettings& settings_;
    Endpoints& endpoints_;
    DeviceLists& lists_;
    PendingOperations& pending_;
    TrapHandler trapHandler_;

    std::array<uint8_t, kMaxDatagram> buffer_{};
    DeviceRecord reply_{};
};

// Message for a nonzero result code; code 2 depends on the dialog opened last.
[[nodiscard]] std::string_view ResultMessage(uint8_t code, int32_t settingsDialogKind);

}  // namespace tamblor
