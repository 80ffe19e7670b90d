#pragma once
// POSIX UDP sockets whose read readiness reaches the main thread's event loop
// through QSocketNotifier.
#include <map>
#include <memory>

#include "platform/socket_ops.h"

class QSocketNotifier;

namespace tamblor {

class QtSocketOps final : public SocketOps {
public:
    QtSocketOps();
    ~QtSocketOps() override;

    bool startup() override { return true; }
    void cleanup() override {}
    SocketHandle openUdp() override;
    bool bind(SocketHandle socket, uint16_t port) override;
    bool allowBroadcast(SocketHandle socket) override;
    bool sendTo(SocketHandle socket, std::span<const uint8_t> bytes, Ipv4Endpoint to) override;
    int receiveFrom(SocketHandle socket, std::span<uint8_t> buffer, Ipv4Endpoint* from) override;
    void close(SocketHandle socket) override;
    int lastError() const override { return lastError_; }
    void setReadyHandler(SocketHandle socket, std::function<void()> onReadable) override;

    // The port a socket is bound to (after binding to port 0).
    [[nodiscard]] uint16_t localPort(SocketHandle socket) const;

private:
    std::map<SocketHandle, std::unique_ptr<QSocketNotifier>> notifiers_;
    int lastError_ = 0;
};

}  // namespace tamblor
