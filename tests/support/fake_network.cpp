/*
 * Implements SocketOps over a map of in-memory sockets, each with an optional port, a broadcast
 * flag, a ready handler and a datagram queue. sendTo records each datagram, then either queues it
 * on a local socket bound to the target port or hands it to the simulated switches and queues
 * their replies on the sender. Every queued datagram takes a serial from one shared counter, which
 * deliverOne uses to run handlers in arrival order across sockets.
 */
#include "tests/support/fake_network.h"

#include <algorithm>
#include <limits>

namespace tamblor::testing {

namespace {
constexpr int kErrorInvalid = 22;  // EINVAL: bound twice
}

// Consumes the scripted failure for op: the after count runs down first, then count, and a
// negative count never runs out. With fail(Bind, 2, e, 1) the next bind succeeds, the two after it
// fail with e, and later ones succeed again.
bool FakeNetwork::failing(Op op) {
    const auto it = failures_.find(op);
    if (it == failures_.end()) return false;
    Failure& failure = it->second;
    if (failure.after > 0) {
        --failure.after;
        return false;
    }
    if (failure.count == 0) return false;
    if (failure.count > 0) --failure.count;
    lastError_ = failure.error;
    return true;
}

// Replaces any earlier script for the same operation.
void FakeNetwork::fail(Op op, int count, int error, int after) { failures_[op] = {after, count, error}; }

FakeNetwork::Socket* FakeNetwork::find(SocketHandle socket) {
    const auto it = sockets_.find(socket);
    if (it == sockets_.end()) {
        lastError_ = kErrorBadSocket;
        return nullptr;
    }
    return &it->second;
}

bool FakeNetwork::startup() {
    if (failing(Op::Startup)) return false;
    ++startups_;
    return true;
}

SocketHandle FakeNetwork::openUdp() {
    if (failing(Op::OpenUdp)) return kInvalidSocket;
    // Handles start at 100 and only ever rise, so a closed handle is never handed out again.
    const SocketHandle handle = nextHandle_++;
    sockets_[handle] = Socket{};
    return handle;
}

bool FakeNetwork::bind(SocketHandle socket, uint16_t port) {
    Socket* s = find(socket);
    // The socket is looked up before the failure script, so a call on an unknown handle leaves a
    // scripted failure unused.
    if (!s || failing(Op::Bind)) return false;
    if (s->port) {
        lastError_ = kErrorInvalid;
        return false;
    }
    // Port 0 takes the next ephemeral port, from 50000 upward; the counter advances even when that
    // port then proves taken.
    if (port == 0) port = nextEphemeralPort_++;
    if (socketOnPort(port) != kInvalidSocket) {
        lastError_ = kErrorAddressInUse;
        return false;
    }
    s->port = port;
    return true;
}

bool FakeNetwork::allowBroadcast(SocketHandle socket) {
    Socket* s = find(socket);
    if (!s || failing(Op::AllowBroadcast)) return false;
    s->broadcast = true;
    return true;
}

bool FakeNetwork::sendTo(SocketHandle socket, std::span<const uint8_t> bytes, Ipv4Endpoint to) {
    Socket* s = find(socket);
    if (!s || failing(Op::SendTo)) return false;
    // As the kernel does: a broadcast needs the permission first.
    if (to.address == kBroadcastAddress && !s->broadcast) {
        lastError_ = kErrorAccess;
        return false;
    }
    // An unbound sender is bound on its first send, so replies and local receivers see a real
    // source port.
    if (!s->port) s->port = nextEphemeralPort_++;
    // Recorded before routing, so datagrams that reach nobody still show in sent().
    sent_.push_back({socket, {bytes.begin(), bytes.end()}, to});
    const bool broadcast = to.address == kBroadcastAddress;
    if (to.port != switchPort_) {
        // The program's own sockets hear what is sent to the host or to all.
        const SocketHandle target = socketOnPort(to.port);
        // Queued as if from the host, at the sender's port.
        if (target != kInvalidSocket && (broadcast || to.address == kHostAddress))
            enqueue(sockets_[target], {bytes.begin(), bytes.end()}, {kHostAddress, *s->port});
        return true;
    }

    for (sim::SimSwitch& sw : switches_) {
        // A broadcast goes to every switch; any other datagram only to switches whose address
        // matches, which may be several or none.
        if (!broadcast && sw.ipAddress != to.address) continue;
        auto reply = sw.handle(bytes, broadcast);
        // From the switch's address as it stands after the request: a switch
        // given a new address answers from it.
        if (reply) enqueue(*s, std::move(*reply), {sw.ipAddress, switchPort_});
    }
    return true;
}

int FakeNetwork::receiveFrom(SocketHandle socket, std::span<uint8_t> buffer, Ipv4Endpoint* from) {
    Socket* s = find(socket);
    if (!s || failing(Op::ReceiveFrom)) return -1;
    if (s->queue.empty()) {
        lastError_ = kErrorWouldBlock;
        return -1;
    }
    Queued datagram = std::move(s->queue.front());
    s->queue.pop_front();
    // A datagram longer than the buffer is cut to it and the rest is lost, since the whole
    // datagram leaves the queue.
    const size_t length = std::min(datagram.bytes.size(), buffer.size());
    std::copy_n(datagram.bytes.begin(), length, buffer.begin());
    if (from) *from = datagram.from;
    return static_cast<int>(length);
}

// Drops the socket with its queued datagrams and handler; an unknown handle is ignored without
// setting lastError.
void FakeNetwork::close(SocketHandle socket) { sockets_.erase(socket); }

void FakeNetwork::setReadyHandler(SocketHandle socket, std::function<void()> onReadable) {
    if (Socket* s = find(socket)) s->onReadable = std::move(onReadable);
}

sim::SimSwitch& FakeNetwork::addSwitch(sim::SimSwitch sw) { return switches_.emplace_back(std::move(sw)); }

void FakeNetwork::addFleet(size_t count, uint32_t firstAddress) {
    for (sim::SimSwitch& sw : sim::MakeFleet(count, firstAddress)) addSwitch(std::move(sw));
}

void FakeNetwork::enqueue(Socket& socket, std::vector<uint8_t> bytes, Ipv4Endpoint from) {
    // One serial counter for all sockets gives deliverOne a global arrival order.
    socket.queue.push_back({nextSerial_++, std::move(bytes), from});
}

void FakeNetwork::inject(SocketHandle socket, std::span<const uint8_t> bytes, Ipv4Endpoint from) {
    if (Socket* s = find(socket)) enqueue(*s, {bytes.begin(), bytes.end()}, from);
}

void FakeNetwork::injectTrap(size_t index, SocketHandle socket, std::string_view text) {
    const sim::SimSwitch& sw = switchAt(index);
    inject(socket, sw.makeTrap(sw.ipAddress, text), {sw.ipAddress, switchPort_});
}

bool FakeNetwork::deliverOne() {
    SocketHandle oldest = kInvalidSocket;
    uint64_t serial = std::numeric_limits<uint64_t>::max();
    for (const auto& [handle, socket] : sockets_) {
        // Sockets without a handler are skipped, so their datagrams wait for receiveFrom.
        if (socket.onReadable && !socket.queue.empty() && socket.queue.front().serial < serial) {
            oldest = handle;
            serial = socket.queue.front().serial;
        }
    }
    if (oldest == kInvalidSocket) return false;
    // A copy: the handler may close its socket or replace its own handler.
    const std::function<void()> handler = sockets_[oldest].onReadable;
    handler();
    const auto it = sockets_.find(oldest);
    // The same serial still at the front means the handler did not read it: it is dropped and
    // counted, so every call consumes the datagram it was made for.
    if (it != sockets_.end() && !it->second.queue.empty() && it->second.queue.front().serial == serial) {
        it->second.queue.pop_front();
        ++unreadNotifications_;
    }
    return true;
}

size_t FakeNetwork::deliverAll() {
    size_t calls = 0;
    while (deliverOne()) ++calls;
    return calls;
}

std::optional<uint16_t> FakeNetwork::boundPort(SocketHandle socket) const {
    const auto it = sockets_.find(socket);
    return it == sockets_.end() ? std::nullopt : it->second.port;
}

SocketHandle FakeNetwork::socketOnPort(uint16_t port) const {
    for (const auto& [handle, socket] : sockets_)
        if (socket.port == port) return handle;
    return kInvalidSocket;
}

bool FakeNetwork::broadcastAllowed(SocketHandle socket) const {
    const auto it = sockets_.find(socket);
    return it != sockets_.end() && it->second.broadcast;
}

size_t FakeNetwork::queued(SocketHandle socket) const {
    const auto it = sockets_.find(socket);
    return it == sockets_.end() ? 0 : it->second.queue.size();
}

}  // namespace tamblor::testing
