#pragma once
// The two UDP endpoints that live as long as the main window.
#include <cstdint>
#include <functional>

#include "platform/socket_ops.h"
#include "platform/ui_ops.h"

namespace tamblor {

// The values the settings file gives; all zero until it is loaded.
struct NetworkSettings {
    uint32_t managerId = 0;
    uint16_t basePort = 0;
    uint16_t unicastPort = 0;  // basePort + 1
    uint16_t switchPort = 0;   // basePort + 2: every request's destination port

    void setBasePort(uint16_t port) {
        basePort = port;
        unicastPort = static_cast<uint16_t>(port + 1);
        switchPort = static_cast<uint16_t>(port + 2);
    }
};

class Endpoints {
public:
    using ReadableHandler = std::function<void(SocketHandle)>;

    Endpoints(SocketOps& sockets, UiOps& ui, ReadableHandler onReadable);

    // Each opening starts the network library; a failure is shown and leaves
    // that endpoint unusable, and start-up goes on.
    void openBroadcast(uint16_t port) { broadcast_ = open(port); }
    void openUnicast(uint16_t port) { unicast_ = open(port); }
    // Closes both sockets and releases the network library once.
    void closeAll();

    [[nodiscard]] SocketHandle broadcastSocket() const { return broadcast_; }
    [[nodiscard]] SocketHandle unicastSocket() const { return unicast_; }

    // Put into set and trigger requests; advanced by each accepted reply to
    // command 3 or 10, wrapping at 65535.
    uint16_t requestSequence = 0;

private:
    SocketHandle open(uint16_t port);

    SocketOps& sockets_;
    UiOps& ui_;
    ReadableHandler onReadable_;
    SocketHandle broadcast_ = kInvalidSocket;
    SocketHandle unicast_ = kInvalidSocket;
};

}  // namespace tamblor
