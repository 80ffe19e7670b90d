// switchsim: a fleet of simulated switches on real UDP sockets, for trying
// the program and for its system tests. It only ever runs where loopback is
// the sole interface (inside isolated-net), and it only ever sends to
// loopback addresses.
#include <arpa/inet.h>
#include <fcntl.h>
#include <getopt.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/socket_ops.h"
#include "protocol/message.h"
#include "tools/switchsim/switch_model.h"

namespace {

using tamblor::DottedText;
using tamblor::ParseDottedAddress;
using tamblor::sim::SimSwitch;

// Exit statuses: 2 for bad options, 3 when an interface other than loopback exists, 4 when the
// signal descriptor or a socket cannot be had.
constexpr int kExitUsage = 2;
constexpr int kExitNotIsolated = 3;
constexpr int kExitSocket = 4;
constexpr size_t kMaxCount = 1000;  // one socket each; stays below the usual descriptor limit
constexpr int kMaxDelayMs = 60000;
constexpr uint32_t kLoopbackNet = 0x7F000000;
constexpr uint32_t kLoopbackMask = 0xFF000000;
constexpr uint32_t kLoopbackBroadcast = 0x7FFFFFFF;

constexpr const char* kUsage = R"(usage: switchsim --base-port P [options]

Simulated ZRN4810XK-2B switches. Refuses to run (exit 3) unless loopback is
the only network interface: start it inside isolated-net.

Each switch listens on its own address, port P+2, and answers from there to
the sender's address and port; one more socket on all addresses, port P+2,
takes the broadcasts. Switch i (counted from 0) has the address
first-address + i, the MAC 02:00:00:00:hh:ll with hhll = i + 1, the system
name "switch-NNN" with NNN = i + 1, location "lab", product "ZRN4810XK-2B".

Options:
  --base-port P         the program's base port (required)
  --count N             number of switches, 1 to 1000 (default 10)
  --first-address A     address of switch 0, in 127.0.0.0/8 (default 127.0.0.10)
  --manager-id HEX      every reply and trap carries this manager id; without
                        it replies echo the request's id and traps carry the
                        last id seen in any request (0 before the first)
  --loader K            the LAST K switches run their loader (answer with
                        command 12, header only)
  --protocol3 K         the FIRST K switches answer with protocol version 3
  --password TEXT       password of every switch (default "admin")
  --delay-ms D          send each reply D ms after its request (default 0)
  --loss PCT            drop each reply with probability PCT percent
  --seed S              seed of the loss draw (default 1)
  --silent LIST         these switches never answer; LIST like 0,3,5-7
  --trap-to ADDR:PORT   where traps go (default 127.0.0.1:P)
  --ignore-stdin        run until SIGTERM instead of reading commands (implied
                        when stdin is /dev/null, as for a background job)
  --verbose             log every datagram on stderr
  --help                this text

Once every socket is bound, "ready" is printed on stdout. Commands on stdin,
one a line; each is answered on stdout with "ok <command>" or
"error <command>: <reason>":
  trap I TEXT               switch I sends a trap about its own address
  trap-about I ADDR TEXT    switch I sends a trap about ADDR
  silence I                 switch I stops answering
  wake I                    switch I answers again
  quit                      end (so do stdin EOF, SIGTERM and SIGINT)
)";

// The parsed command line, with defaults as in the usage text.
struct Options {
    size_t count = 10;
    uint32_t firstAddress = tamblor::sim::kDefaultFirstAddress;
    uint16_t basePort = 0;
    std::optional<uint32_t> managerId;
    // loader counts switches from the end of the fleet and protocol3 from its start. Both are
    // checked against count only after all options are read, since --count may come later.
    size_t loader = 0;
    size_t protocol3 = 0;
    std::string password{tamblor::sim::kDefaultPassword};
    int delayMs = 0;
    int lossPercent = 0;
    uint32_t seed = 1;
    std::set<size_t> silent;
    std::optional<tamblor::Ipv4Endpoint> trapTo;
    bool ignoreStdin = false;
    bool verbose = false;
};

template <typename T>
bool ParseNumber(std::string_view text, T& value, int base = 10) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return ec == std::errc() && end == text.data() + text.size();
}

// Adds indices to out, so repeated --silent options accumulate. "0,3,5-7" gives {0,3,5,6,7}; "7-5"
// and "0,,3" fail; a trailing comma ends the loop with success. A range may span at most
// kMaxCount, which bounds the inserting loop. Single indices are not bounded here but are checked
// against the fleet size afterwards.
bool ParseIndexList(std::string_view text, std::set<size_t>& out) {
    while (!text.empty()) {
        const size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        const size_t dash = item.find('-');
        size_t first = 0;
        size_t last = 0;
        if (dash == std::string_view::npos) {
            if (!ParseNumber(item, first)) return false;
            last = first;
        } else if (!ParseNumber(item.substr(0, dash), first) || !ParseNumber(item.substr(dash + 1), last) ||
                   last < first || last - first > kMaxCount) {
            return false;
        }
        for (size_t i = first; i <= last; ++i) out.insert(i);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return true;
}

bool ParseEndpoint(std::string_view text, tamblor::Ipv4Endpoint& out) {
    const size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) return false;
    return ParseDottedAddress(text.substr(0, colon), &out.address) && ParseNumber(text.substr(colon + 1), out.port) &&
           out.port != 0;
}

// True for any address whose top byte is 127.
bool IsLoopback(uint32_t address) { return (address & kLoopbackMask) == kLoopbackNet; }

// 0 to run, otherwise the exit status.
int ParseOptions(int argc, char** argv, Options& options) {
    // Values start at 1000 so that none equals a character getopt_long could return for a short
    // option, or the '?' it returns for an unknown one.
    enum : int {
        kCount = 1000, kFirst, kBasePort, kManagerId, kLoader, kProtocol3, kPassword, kDelay, kLoss, kSeed,
        kSilent, kTrapTo, kIgnoreStdin, kVerbose,
    };
    static const option longOptions[] = {
        {"count", required_argument, nullptr, kCount},
        {"first-address", required_argument, nullptr, kFirst},
        {"base-port", required_argument, nullptr, kBasePort},
        {"manager-id", required_argument, nullptr, kManagerId},
        {"loader", required_argument, nullptr, kLoader},
        {"protocol3", required_argument, nullptr, kProtocol3},
        {"password", required_argument, nullptr, kPassword},
        {"delay-ms", required_argument, nullptr, kDelay},
        {"loss", required_argument, nullptr, kLoss},
        {"seed", required_argument, nullptr, kSeed},
        {"silent", required_argument, nullptr, kSilent},
        {"trap-to", required_argument, nullptr, kTrapTo},
        {"ignore-stdin", no_argument, nullptr, kIgnoreStdin},
        {"verbose", no_argument, nullptr, kVerbose},
        {nullptr, 0, nullptr, 0},
    };
    const auto bad = [](const char* what, const char* value) {
        std::fprintf(stderr, "switchsim: bad %s: %s\n", what, value);
        return kExitUsage;
    };
    // With opterr set, getopt_long prints its own message for an unknown option or a missing
    // argument and returns '?', which reaches the default case and the usage.
    opterr = 1;
    int c = 0;
    while ((c = getopt_long(argc, argv, "", longOptions, nullptr)) != -1) {
        // optarg is null for the two options that take no argument.
        const std::string_view arg = optarg ? optarg : "";
        switch (c) {
        case kCount:
            if (!ParseNumber(arg, options.count) || options.count == 0 || options.count > kMaxCount)
                return bad("--count (1 to 1000)", optarg);
            break;
        case kFirst:
            if (!ParseDottedAddress(arg, &options.firstAddress) || !IsLoopback(options.firstAddress))
                return bad("--first-address (127.0.0.0/8)", optarg);
            break;
        case kBasePort:
            // Capped at 65533 so that the switch port P+2 still fits in 16 bits.
            if (!ParseNumber(arg, options.basePort) || options.basePort == 0 || options.basePort > 65533)
                return bad("--base-port (1 to 65533)", optarg);
            break;
        case kManagerId: {
            std::string_view hex = arg;
            // The 0x prefix is optional; from_chars refuses any value beyond 32 bits.
            if (hex.starts_with("0x") || hex.starts_with("0X")) hex.remove_prefix(2);
            uint32_t id = 0;
            if (!ParseNumber(hex, id, 16)) return bad("--manager-id (hexadecimal)", optarg);
            options.managerId = id;
            break;
        }
        case kLoader:
            if (!ParseNumber(arg, options.loader)) return bad("--loader", optarg);
            break;
        case kProtocol3:
            if (!ParseNumber(arg, options.protocol3)) return bad("--protocol3", optarg);
            break;
        case kPassword:
            if (arg.empty() || arg.size() > tamblor::sim::kMaxShortText) return bad("--password (1 to 20)", optarg);
            options.password = arg;
            break;
        case kDelay:
            if (!ParseNumber(arg, options.delayMs) || options.delayMs < 0 || options.delayMs > kMaxDelayMs)
                return bad("--delay-ms (0 to 60000)", optarg);
            break;
        case kLoss:
            if (!ParseNumber(arg, options.lossPercent) || options.lossPercent < 0 || options.lossPercent > 100)
                return bad("--loss (0 to 100)", optarg);
            break;
        case kSeed:
            if (!ParseNumber(arg, options.seed)) return bad("--seed", optarg);
            break;
        case kSilent:
            if (!ParseIndexList(arg, options.silent)) return bad("--silent", optarg);
            break;
        case kTrapTo: {
            tamblor::Ipv4Endpoint to;
            if (!ParseEndpoint(arg, to) || !IsLoopback(to.address)) return bad("--trap-to (127.x.x.x:port)", optarg);
            options.trapTo = to;
            break;
        }
        case kIgnoreStdin: options.ignoreStdin = true; break;
        case kVerbose: options.verbose = true; break;
        default: std::fputs(kUsage, stderr); return kExitUsage;
        }
    }
    if (optind != argc) {
        std::fprintf(stderr, "switchsim: unexpected argument: %s\n", argv[optind]);
        return kExitUsage;
    }
    if (options.basePort == 0) {
        std::fputs("switchsim: --base-port is required\n", stderr);
        return kExitUsage;
    }
    const uint64_t last = uint64_t{options.firstAddress} + options.count - 1;
    if (last >= kLoopbackBroadcast) {
        std::fputs("switchsim: the fleet runs past 127.255.255.254\n", stderr);
        return kExitUsage;
    }
    // The set is ordered, so its last element is the highest index named.
    if (!options.silent.empty() && *options.silent.rbegin() >= options.count) {
        std::fprintf(stderr, "switchsim: --silent names switch %zu of %zu\n", *options.silent.rbegin(),
                     options.count);
        return kExitUsage;
    }
    // The two groups may overlap: a switch can be both a loader and a version-3 switch.
    if (options.loader > options.count || options.protocol3 > options.count) {
        std::fputs("switchsim: --loader and --protocol3 may not exceed --count\n", stderr);
        return kExitUsage;
    }
    return 0;
}

// A background job's stdin is /dev/null: its immediate EOF is no request
// to end.
bool StdinIsNullDevice() {
    struct stat info {};
    // A terminal is a character device too, so the isatty test keeps an interactive stdin in use.
    return fstat(STDIN_FILENO, &info) == 0 && S_ISCHR(info.st_mode) && !isatty(STDIN_FILENO);
}

// The safety net: with any interface but loopback present, datagrams could
// leave the machine.
bool OnlyLoopbackPresent() {
    ifaddrs* list = nullptr;
    // If the list cannot be read the answer is false, and the program refuses to run. Each entry
    // is one address of an interface, so lo appears several times; any other name clears the flag.
    if (getifaddrs(&list) != 0) return false;
    bool onlyLoopback = true;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_name || std::strcmp(entry->ifa_name, "lo") != 0) onlyLoopback = false;
    }
    freeifaddrs(list);
    return onlyLoopback;
}

// Converts a host-order address and port to network order.
sockaddr_in ToSockaddr(tamblor::Ipv4Endpoint endpoint) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(endpoint.address);
    address.sin_port = htons(endpoint.port);
    return address;
}

// Monotonic milliseconds, so reply due times do not jump when the wall clock changes.
int64_t NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

// One queued reply: when it is due, which switch sends it (from that switch's socket at send
// time), and the requester's endpoint.
struct PendingReply {
    int64_t dueMs = 0;
    size_t switchIndex = 0;
    std::vector<uint8_t> bytes;
    tamblor::Ipv4Endpoint to;
};

class Simulator {
public:
    explicit Simulator(const Options& options) : options_(options), random_(options.seed) {
        switches_ = tamblor::sim::MakeFleet(options.count, options.firstAddress, options.password);
        for (size_t i = 0; i < switches_.size(); ++i) {
            SimSwitch& sw = switches_[i];
            sw.answerManagerId = options.managerId;
            sw.silent = options.silent.count(i) != 0;
            // Example: count 10 with loader 3 makes switches 7, 8 and 9 loaders; protocol3 2 gives
            // switches 0 and 1 version 3.
            sw.loaderMode = i >= options.count - options.loader;
            if (i < options.protocol3) sw.protocolVersion = 3;
        }
        // -1 marks a switch without a socket; poll ignores such entries and the destructor skips
        // them.
        sockets_.assign(switches_.size(), -1);
    }

    // Closes whatever openSockets obtained, so a partial failure there is also cleaned up.
    ~Simulator() {
        for (int fd : sockets_)
            if (fd >= 0) ::close(fd);
        if (wildcard_ >= 0) ::close(wildcard_);
    }

    [[nodiscard]] bool openSockets() {
        // SO_REUSEADDR on this socket and on every switch socket lets a wildcard bind and
        // address-specific binds share port P+2. Linux hands a unicast to the most specific bind
        // and broadcasts to the wildcard. IP_PKTINFO makes receive report each datagram's
        // destination address.
        wildcard_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        const int on = 1;
        if (wildcard_ < 0 || setsockopt(wildcard_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
            setsockopt(wildcard_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0 ||
            setsockopt(wildcard_, IPPROTO_IP, IP_PKTINFO, &on, sizeof on) != 0) {
            std::fprintf(stderr, "switchsim: broadcast socket: %s\n", std::strerror(errno));
            return false;
        }
        const sockaddr_in any = ToSockaddr({INADDR_ANY, switchPort()});
        if (::bind(wildcard_, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0) {
            std::fprintf(stderr, "switchsim: bind 0.0.0.0:%u: %s\n", switchPort(), std::strerror(errno));
            return false;
        }
        // Stops at the first failure; sockets already opened stay in sockets_ until the
        // destructor.
        for (size_t i = 0; i < switches_.size(); ++i) {
            sockets_[i] = openSwitchSocket(switches_[i].ipAddress);
            if (sockets_[i] < 0) return false;
        }
        return true;
    }

    // Runs until quit, stdin EOF or a termination signal.
    int run(int signalFd) {
        bool readStdin = !options_.ignoreStdin;
        std::string input;
        std::vector<pollfd> fds;
        for (;;) {
            // The descriptor list is rebuilt on each turn because rebind can replace or drop a
            // switch socket. Layout: 0 signals, 1 stdin (or -1 when ignored), 2 the wildcard
            // socket, and 3 + i for switch i.
            fds.clear();
            fds.push_back({signalFd, POLLIN, 0});
            fds.push_back({readStdin ? STDIN_FILENO : -1, POLLIN, 0});
            fds.push_back({wildcard_, POLLIN, 0});
            for (int fd : sockets_) fds.push_back({fd, POLLIN, 0});

            int timeout = -1;
            // Sleeps only until the oldest reply is due. A reply due at 1050 with now at 1020
            // gives 30 ms, and an overdue one gives 0. With nothing queued, poll waits
            // indefinitely.
            if (!pending_.empty()) timeout = static_cast<int>(std::max<int64_t>(0, pending_.front().dueMs - NowMs()));
            const int ready = ::poll(fds.data(), fds.size(), timeout);
            // An interrupted poll is not a failure; the loop goes on to send due replies.
            if (ready < 0 && errno != EINTR) {
                std::fprintf(stderr, "switchsim: poll: %s\n", std::strerror(errno));
                return 1;
            }
            if (ready > 0) {
                // A pending termination signal ends the run at once with 0, and queued replies are
                // not sent.
                if (fds[0].revents & POLLIN) return 0;
                // Hang-up and error are read too, so the read sees end of input and the run ends.
                if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
                    if (!readInput(input)) return 0;
                }
                if (fds[2].revents & POLLIN) drainWildcard();
                for (size_t i = 0; i < sockets_.size(); ++i) {
                    if (fds[3 + i].revents & POLLIN) drainSwitch(i);
                }
            }
            // Runs on every turn, including after a timeout with nothing ready.
            sendDueReplies();
            if (quit_) return 0;
        }
    }

private:
    [[nodiscard]] uint16_t switchPort() const { return static_cast<uint16_t>(options_.basePort + 2); }

    int openSwitchSocket(uint32_t address) const {
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        const int on = 1;
        const sockaddr_in local = ToSockaddr({address, switchPort()});
        if (fd < 0 || setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
            ::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
            std::fprintf(stderr, "switchsim: bind %s:%u: %s\n", DottedText(address).c_str(), switchPort(),
                         std::strerror(errno));
            if (fd >= 0) ::close(fd);
            return -1;
        }
        return fd;
    }

    // One datagram, with the address it was sent to when asked for.
    ssize_t receive(int fd, std::vector<uint8_t>& buffer, tamblor::Ipv4Endpoint& from, uint32_t* to) {
        buffer.resize(tamblor::kMaxDatagram);
        sockaddr_in source{};
        iovec io{buffer.data(), buffer.size()};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))];
        msghdr message{};
        message.msg_name = &source;
        message.msg_namelen = sizeof source;
        message.msg_iov = &io;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t length = ::recvmsg(fd, &message, MSG_DONTWAIT);
        if (length < 0) return length;
        buffer.resize(static_cast<size_t>(length));
        from = {ntohl(source.sin_addr.s_addr), ntohs(source.sin_port)};
        if (to) {
            *to = 0;
            for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
                if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
                    in_pktinfo info{};
                    std::memcpy(&info, CMSG_DATA(c), sizeof info);
                    *to = ntohl(info.ipi_addr.s_addr);
                }
            }
        }
        return length;
    }

    void drainWildcard() {
        std::vector<uint8_t> bytes;
        tamblor::Ipv4Endpoint from;
        uint32_t to = 0;
        while (receive(wildcard_, bytes, from, &to) >= 0) {
            // A broadcast reaches every switch with the broadcast flag set, so each switch may
            // queue its own reply to the same sender.
            if (to == tamblor::kBroadcastAddress || to == kLoopbackBroadcast) {
                log("broadcast", from, bytes.size());
                for (size_t i = 0; i < switches_.size(); ++i) handle(i, bytes, from, true);
                continue;
            }
            // A unicast that no switch socket took: only a switch whose
            // socket could not follow it to a new address is heard here.
            log("stray unicast", from, bytes.size());
            for (size_t i = 0; i < switches_.size(); ++i) {
                if (switches_[i].ipAddress == to) handle(i, bytes, from, false);
            }
        }
    }

    void drainSwitch(size_t index) {
        std::vector<uint8_t> bytes;
        tamblor::Ipv4Endpoint from;
        // The socket is checked on each turn because handle can rebind this switch. The loop then
        // continues on the new socket, or stops if none could be opened.
        while (sockets_[index] >= 0 && receive(sockets_[index], bytes, from, nullptr) >= 0) {
            log("unicast", from, bytes.size());
            handle(index, bytes, from, false);
        }
    }

    void handle(size_t index, const std::vector<uint8_t>& request, tamblor::Ipv4Endpoint from, bool broadcast) {
        SimSwitch& sw = switches_[index];
        const uint32_t before = sw.ipAddress;
        auto reply = sw.handle(request, broadcast);
        // Only a switch that replied and holds a nonzero id updates the fleet-wide id that traps
        // may later take.
        if (reply && sw.lastManagerId != 0) lastManagerId_ = sw.lastManagerId;
        // Rebinding happens even when no reply follows, so the next datagram finds the switch at
        // its new address.
        if (sw.ipAddress != before) rebind(index);
        if (!reply) return;
        // Each reply draws one number from 0 to 99 and is dropped when that number is below the
        // percentage. 30 drops 30 of the 100 values and 100 drops all of them. At 0 no number is
        // drawn.
        if (options_.lossPercent > 0 && std::uniform_int_distribution<int>(0, 99)(random_) < options_.lossPercent) {
            if (options_.verbose) std::fprintf(stderr, "switchsim: switch %zu: reply lost\n", index);
            return;
        }
        // The reply goes back to the sender's address and port after the common delay, leaving
        // from the switch's socket as it stands at send time.
        pending_.push_back({NowMs() + options_.delayMs, index, std::move(*reply), from});
    }

    // After a new address is set the switch answers from that address only.
    void rebind(size_t index) {
        // On failure the slot stays -1. The switch then sends nothing, and unicasts to its new
        // address can only arrive through the wildcard socket.
        if (sockets_[index] >= 0) ::close(sockets_[index]);
        sockets_[index] = openSwitchSocket(switches_[index].ipAddress);
        std::fprintf(stderr, "switchsim: switch %zu now at %s%s\n", index,
                     DottedText(switches_[index].ipAddress).c_str(),
                     sockets_[index] < 0 ? " (not reachable: the address is not on loopback)" : "");
    }

    void sendDueReplies() {
        const int64_t now = NowMs();
        // Sends from the front while replies are due and stops at the first that is not, leaving
        // the rest for a later turn.
        while (!pending_.empty() && pending_.front().dueMs <= now) {
            // The front is read by reference and popped only after it is sent.
            const PendingReply& reply = pending_.front();
            send(reply.switchIndex, reply.bytes, reply.to);
            pending_.pop_front();
        }
    }

    bool send(size_t index, const std::vector<uint8_t>& bytes, tamblor::Ipv4Endpoint to) {
        // Never anything but loopback, whatever a request or a setting says.
        if (!IsLoopback(to.address)) {
            std::fprintf(stderr, "switchsim: switch %zu: not sending to %s\n", index, DottedText(to.address).c_str());
            return false;
        }
        // A switch whose socket could not be rebound cannot send. A refused or failed send is not
        // retried.
        if (sockets_[index] < 0) return false;
        const sockaddr_in destination = ToSockaddr(to);
        const ssize_t sent = ::sendto(sockets_[index], bytes.data(), bytes.size(), 0,
                                      reinterpret_cast<const sockaddr*>(&destination), sizeof destination);
        if (sent < 0) {
            std::fprintf(stderr, "switchsim: switch %zu: send to %s:%u: %s\n", index, DottedText(to.address).c_str(),
                         to.port, std::strerror(errno));
            return false;
        }
        if (options_.verbose)
            std::fprintf(stderr, "switchsim: switch %zu: sent %zu bytes to %s:%u\n", index, bytes.size(),
                         DottedText(to.address).c_str(), to.port);
        return true;
    }

    void log(const char* kind, tamblor::Ipv4Endpoint from, size_t length) const {
        if (options_.verbose)
            std::fprintf(stderr, "switchsim: %s of %zu bytes from %s:%u\n", kind, length,
                         DottedText(from.address).c_str(), from.port);
    }

    // False at end of input.
    bool readInput(std::string& input) {
        // Reads at most 512 bytes; a line split across reads stays in input until its newline
        // arrives. EINTR and EAGAIN keep the run going, while other read errors end it like EOF.
        // After quit, no further line is handled.
        char chunk[512];
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n < 0) return errno == EINTR || errno == EAGAIN;
        if (n == 0) return false;
        input.append(chunk, static_cast<size_t>(n));
        size_t end = 0;
        while ((end = input.find('\n')) != std::string::npos && !quit_) {
            std::string line = input.substr(0, end);
            input.erase(0, end + 1);
            // A trailing carriage return is dropped, and empty lines are skipped without an
            // answer.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) command(line);
        }
        return true;
    }

    // Splits on spaces only, skipping runs of them. "trap 2 link down" gives "trap", then "2", and
    // leaves "link down" as the rest, which becomes the trap text.
    static std::string_view NextWord(std::string_view& rest) {
        const size_t start = rest.find_first_not_of(' ');
        if (start == std::string_view::npos) {
            rest = {};
            return {};
        }
        rest.remove_prefix(start);
        const size_t end = rest.find(' ');
        const std::string_view word = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        return word;
    }

    void command(std::string_view line) {
        std::string_view rest = line;
        const std::string_view verb = NextWord(rest);
        const std::string_view indexText = NextWord(rest);
        size_t index = 0;
        // The index is parsed for every verb; for all verbs but quit it must name an existing
        // switch.
        const bool hasIndex = ParseNumber(indexText, index) && index < switches_.size();
        // Each command gets one line that echoes it in full, flushed at once for a reader on a
        // pipe.
        const auto answer = [&](const char* error) {
            if (error)
                std::printf("error %.*s: %s\n", static_cast<int>(line.size()), line.data(), error);
            else
                std::printf("ok %.*s\n", static_cast<int>(line.size()), line.data());
            std::fflush(stdout);
        };

        if (verb == "quit") {
            quit_ = true;
            return answer(nullptr);
        }
        if (verb != "trap" && verb != "trap-about" && verb != "silence" && verb != "wake")
            return answer("unknown command");
        if (!hasIndex) return answer("no such switch");
        SimSwitch& sw = switches_[index];
        if (verb == "silence" || verb == "wake") {
            sw.silent = verb == "silence";
            return answer(nullptr);
        }
        uint32_t about = sw.ipAddress;
        // trap-about takes the address from the next word; the text after it is the trap text.
        if (verb == "trap-about" && !ParseDottedAddress(NextWord(rest), &about)) return answer("bad address");
        // A switch with no id of its own takes the last one any switch replied with, and keeps it.
        if (sw.lastManagerId == 0) sw.lastManagerId = lastManagerId_;
        const tamblor::Ipv4Endpoint to = options_.trapTo.value_or(tamblor::Ipv4Endpoint{0x7F000001, options_.basePort});
        // Traps are sent at once, without the reply delay or the loss draw.
        answer(send(index, sw.makeTrap(about, rest), to) ? nullptr : "send failed");
    }

    // A reference, so the Options in main must outlive the Simulator.
    const Options& options_;
    std::vector<SimSwitch> switches_;
    std::vector<int> sockets_;
    int wildcard_ = -1;
    std::deque<PendingReply> pending_;  // one delay for all, so due order is arrival order
    std::mt19937 random_;
    // The last nonzero manager id from any switch that replied; 0 until then.
    uint32_t lastManagerId_ = 0;
    bool quit_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    // --help is found before anything else, so it works outside isolated-net too, whatever other
    // options stand beside it.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    // First of all, whatever the options say.
    if (!OnlyLoopbackPresent()) {
        std::fputs("switchsim: refusing to run: an interface other than loopback is present "
                   "(run it inside isolated-net)\n",
                   stderr);
        return kExitNotIsolated;
    }
    Options options;
    if (const int parsed = ParseOptions(argc, argv, options); parsed != 0) return parsed;
    // Applied after parsing; it can only switch stdin reading off, never on.
    if (StdinIsNullDevice()) options.ignoreStdin = true;

    // SIGTERM and SIGINT are blocked before the signal descriptor is made, so they arrive only
    // through it and run sees them in poll. SIGPIPE is ignored.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    const int signalFd = signalfd(-1, &signals, SFD_CLOEXEC);
    signal(SIGPIPE, SIG_IGN);

    Simulator simulator(options);
    // A failed signalfd is checked only here, after the switches are built; either failure exits
    // with 4.
    if (signalFd < 0 || !simulator.openSockets()) return kExitSocket;
    // Printed only after every socket is bound, and flushed because stdout may be a pipe.
    std::puts("ready");
    std::fflush(stdout);
    const int status = simulator.run(signalFd);
    ::close(signalFd);
    return status;
}
