#pragma once
// UDP endpoints as the engine needs them. Addresses and ports are in host
// order here; the implementation converts to network order at the syscall.
#include <cstdint>
#include <functional>
#include <span>

namespace tamblor {

using SocketHandle = int;
inline constexpr SocketHandle kInvalidSocket = -1;

struct Ipv4Endpoint {
    uint32_t address = 0;  // host order: 127.0.0.1 is 0x7F000001
    uint16_t port = 0;
    bool operator==(const Ipv4Endpoint&) const = default;
};

inline constexpr uint32_t kBroadcastAddress = 0xFFFFFFFFu;

class SocketOps {
public:
    virtual ~SocketOps() = default;

    // The network library: kept as a seam so that a failing start-up can be
    // tested; POSIX has nothing to start.
    [[nodiscard]] virtual bool startup() = 0;
    virtual void cleanup() = 0;

    [[nodiscard]] virtual SocketHandle openUdp() = 0;
    // Binds to the port on all local addresses; port 0 takes any free port.
    [[nodiscard]] virtual bool bind(SocketHandle socket, uint16_t port) = 0;
    [[nodiscard]] virtual bool allowBroadcast(SocketHandle socket) = 0;
    [[nodiscard]] virtual bool sendTo(SocketHandle socket, std::span<const uint8_t> bytes,
                                      Ipv4Endpoint to) = 0;
    // One whole datagram, cut at the buffer's size; its length, or -1.
    [[nodiscard]] virtual int receiveFrom(SocketHandle socket, std::span<uint8_t> buffer,
                                          Ipv4Endpoint* from) = 0;
    virtual void close(SocketHandle socket) = 0;
    [[nodiscard]] virtual int lastError() const = 0;

    // The host's event loop calls `onReadable` on the main thread while a
    // datagram waits; the handler reads one datagram per call.
    virtual void setReadyHandler(SocketHandle socket, std::function<void()> onReadable) = 0;
};

}  // namespace tamblor
