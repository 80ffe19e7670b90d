#pragma once
// An in-memory network for the engine's unit tests: the program's sockets
// on one side, simulated switches on the other. Nothing moves until the test
// calls deliverAll(), so every interleaving is under the test's control.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/socket_ops.h"
#include "tools/switchsim/switch_model.h"

namespace tamblor::testing {

struct SentDatagram {
    SocketHandle socket = kInvalidSocket;
    std::vector<uint8_t> bytes;
    Ipv4Endpoint to;
};

class FakeNetwork final : public SocketOps {
public:
    enum class Op { Startup, OpenUdp, Bind, AllowBroadcast, SendTo, ReceiveFrom };
    static constexpr int kAlways = -1;
    // Error codes as POSIX reports them.
    static constexpr int kErrorWouldBlock = 11;    // EAGAIN
    static constexpr int kErrorBadSocket = 9;      // EBADF
    static constexpr int kErrorAccess = 13;        // EACCES: broadcast not allowed
    static constexpr int kErrorAddressInUse = 98;  // EADDRINUSE
    static constexpr int kErrorUnreachable = 101;  // ENETUNREACH
    static constexpr uint32_t kHostAddress = 0x7F000001;  // 127.0.0.1

    // Switches listen on `switchPort`. A datagram to another port reaches
    // the socket bound to that port when sent to the host or to all; every
    // other one is only recorded.
    explicit FakeNetwork(uint16_t switchPort) : switchPort_(switchPort) {}

    // SocketOps.
    bool startup() override;
    void cleanup() override { ++cleanups_; }
    SocketHandle openUdp() override;
    bool bind(SocketHandle socket, uint16_t port) override;
    bool allowBroadcast(SocketHandle socket) override;
    bool sendTo(SocketHandle socket, std::span<const uint8_t> bytes, Ipv4Endpoint to) override;
    int receiveFrom(SocketHandle socket, std::span<uint8_t> buffer, Ipv4Endpoint* from) override;
    void close(SocketHandle socket) override;
    int lastError() const override { return lastError_; }
    void setReadyHandler(SocketHandle socket, std::function<void()> onReadable) override;

    // The switches. References stay valid while switches are added.
    sim::SimSwitch& addSwitch(sim::SimSwitch sw);
    void addFleet(size_t count, uint32_t firstAddress = sim::kDefaultFirstAddress);
    [[nodiscard]] sim::SimSwitch& switchAt(size_t index) { return switches_.at(index); }
    [[nodiscard]] size_t switchCount() const { return switches_.size(); }

    // Calls the ready handler of a socket once per queued datagram, oldest
    // datagram first across all sockets, including the replies that the
    // handlers' own sends produce, until none is left. A handler that does
    // not read its datagram loses it (counted in unreadNotifications()), so
    // the loop always ends. Returns the number of handler calls.
    size_t deliverAll();
    // Delivers the oldest queued datagram only; false when none waits.
    bool deliverOne();

    // Queues a datagram on a socket as if it came from `from`.
    void inject(SocketHandle socket, std::span<const uint8_t> bytes, Ipv4Endpoint from);
    // Queues a trap of switch `index` about its own address on `socket`.
    void injectTrap(size_t index, SocketHandle socket, std::string_view text);

    // Makes an operation fail: the next `count` calls (kAlways: every call)
    // after `after` more successful ones, with `error` as lastError().
    void fail(Op op, int count = 1, int error = kErrorUnreachable, int after = 0);
    void clearFailures() { failures_.clear(); }

    // What the program sent, in order.
    [[nodiscard]] const std::vector<SentDatagram>& sent() const { return sent_; }
    void clearSent() { sent_.clear(); }

    [[nodiscard]] bool isOpen(SocketHandle socket) const { return sockets_.count(socket) != 0; }
    [[nodiscard]] std::optional<uint16_t> boundPort(SocketHandle socket) const;
    [[nodiscard]] SocketHandle socketOnPort(uint16_t port) const;
    [[nodiscard]] bool broadcastAllowed(SocketHandle socket) const;
    [[nodiscard]] size_t queued(SocketHandle socket) const;
    [[nodiscard]] size_t openSockets() const { return sockets_.size(); }
    [[nodiscard]] int startups() const { return startups_; }
    [[nodiscard]] int cleanups() const { return cleanups_; }
    [[nodiscard]] int unreadNotifications() const { return unreadNotifications_; }

private:
    struct Queued {
        uint64_t serial;
        std::vector<uint8_t> bytes;
        Ipv4Endpoint from;
    };
    struct Socket {
        std::optional<uint16_t> port;
        bool broadcast = false;
        std::function<void()> onReadable;
        std::deque<Queued> queue;
    };
    struct Failure {
        int after = 0;
        int count = 0;
        int error = 0;
    };

    [[nodiscard]] bool failing(Op op);
    Socket* find(SocketHandle socket);
    void enqueue(Socket& socket, std::vector<uint8_t> bytes, Ipv4Endpoint from);

    uint16_t switchPort_;
    std::deque<sim::SimSwitch> switches_;
    std::map<SocketHandle, Socket> sockets_;
    std::map<Op, Failure> failures_;
    std::vector<SentDatagram> sent_;
    SocketHandle nextHandle_ = 100;
    uint16_t nextEphemeralPort_ = 50000;
    uint64_t nextSerial_ = 0;
    int lastError_ = 0;
    int startups_ = 0;
    int cleanups_ = 0;
    int unreadNotifications_ = 0;
};

}  // namespace tamblor::testing
