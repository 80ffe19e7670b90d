/*
 * Wraps POSIX UDP sockets for the Qt event loop. Addresses and ports go in and come out in host
 * order and are converted at the system call. Failures return false, -1 or kInvalidSocket and
 * leave errno in lastError_. Readiness is reported through one QSocketNotifier per socket. Every
 * socket opened here is registered in notifiers_, at first without a notifier, so the destructor
 * can close each one still open.
 */
#include "platform/qt/qt_socket_ops.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>

namespace tamblor {

namespace {
sockaddr_in ToSockaddr(uint32_t address, uint16_t port) {
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    // Host order in, network order in the structure: 0xC0A80001 becomes the bytes 192, 168, 0, 1.
    sa.sin_addr.s_addr = htonl(address);
    sa.sin_port = htons(port);
    return sa;
}
}  // namespace

QtSocketOps::QtSocketOps() = default;

// close erases the entry it is given, so the loop ends once every registered socket is closed.
QtSocketOps::~QtSocketOps() {
    while (!notifiers_.empty()) close(notifiers_.begin()->first);
}

SocketHandle QtSocketOps::openUdp() {
    // Non-blocking, so receiveFrom returns -1 with errno set instead of waiting when nothing is
    // queued; close-on-exec keeps the descriptor out of child programs.
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        lastError_ = errno;
        return kInvalidSocket;
    }
    // A discovery draws up to 256 answers at once; the default buffer can
    // drop some of them before the event loop reads them.
    const int bufferBytes = 1 << 20;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bufferBytes, sizeof bufferBytes);
    notifiers_[fd] = nullptr;
    return fd;
}

bool QtSocketOps::bind(SocketHandle socket, uint16_t port) {
    // Binds on every local interface; port 0 lets the system choose, which localPort then reports.
    const sockaddr_in sa = ToSockaddr(INADDR_ANY, port);
    if (::bind(socket, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0) {
        lastError_ = errno;
        return false;
    }
    return true;
}

bool QtSocketOps::allowBroadcast(SocketHandle socket) {
    const int on = 1;
    if (::setsockopt(socket, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
        lastError_ = errno;
        return false;
    }
    return true;
}

bool QtSocketOps::sendTo(SocketHandle socket, std::span<const uint8_t> bytes, Ipv4Endpoint to) {
    const sockaddr_in sa = ToSockaddr(to.address, to.port);
    const ssize_t sent =
        ::sendto(socket, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&sa), sizeof sa);
    // A partial send counts as failure and is recorded as EMSGSIZE, because errno is not set in
    // that case.
    if (sent != static_cast<ssize_t>(bytes.size())) {
        lastError_ = sent < 0 ? errno : EMSGSIZE;
        return false;
    }
    return true;
}

int QtSocketOps::receiveFrom(SocketHandle socket, std::span<uint8_t> buffer, Ipv4Endpoint* from) {
    sockaddr_in sa{};
    socklen_t length = sizeof sa;
    const ssize_t received =
        ::recvfrom(socket, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&sa), &length);
    if (received < 0) {
        lastError_ = errno;
        return -1;
    }
    // The sender is converted back to host order only when the caller asked for it.
    if (from) *from = {ntohl(sa.sin_addr.s_addr), ntohs(sa.sin_port)};
    return static_cast<int>(received);
}

void QtSocketOps::close(SocketHandle socket) {
    notifiers_.erase(socket);  // the notifier must go before its descriptor
    if (socket != kInvalidSocket) ::close(socket);
}

void QtSocketOps::setReadyHandler(SocketHandle socket, std::function<void()> onReadable) {
    // Replaces any earlier notifier of the socket, which the map then destroys.
    auto notifier = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated,
                     [handler = std::move(onReadable)] { handler(); });
    notifiers_[socket] = std::move(notifier);
}

uint16_t QtSocketOps::localPort(SocketHandle socket) const {
    sockaddr_in sa{};
    socklen_t length = sizeof sa;
    // 0 stands for an unknown port when the query fails.
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&sa), &length) != 0) return 0;
    return ntohs(sa.sin_port);
}

}  // namespace tamblor
