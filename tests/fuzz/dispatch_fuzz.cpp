// Feeds arbitrary datagrams to the dispatcher. The input is a run of
// records [length high, length low, bytes...], each delivered as one
// datagram from an address taken from its first bytes, so that tables fill
// up across datagrams and the full-table paths are reached too.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

#include "app/device_rows.h"
#include "protocol/dispatcher.h"

namespace {

using namespace tamblor;

struct Datagram {
    std::vector<uint8_t> bytes;
    Ipv4Endpoint from;
};

class FuzzSockets final : public SocketOps {
public:
    std::deque<Datagram> queue;
    bool startup() override { return true; }
    void cleanup() override {}
    SocketHandle openUdp() override { return 3; }
    bool bind(SocketHandle, uint16_t) override { return true; }
    bool allowBroadcast(SocketHandle) override { return true; }
    bool sendTo(SocketHandle, std::span<const uint8_t>, Ipv4Endpoint) override { return true; }
    int receiveFrom(SocketHandle, std::span<uint8_t> buffer, Ipv4Endpoint* from) override {
        if (queue.empty()) return -1;
        Datagram d = std::move(queue.front());
        queue.pop_front();
        const size_t n = std::min(d.bytes.size(), buffer.size());
        if (n > 0) std::memcpy(buffer.data(), d.bytes.data(), n);
        *from = d.from;
        return static_cast<int>(n);
    }
    void close(SocketHandle) override {}
    int lastError() const override { return 0; }
    void setReadyHandler(SocketHandle, std::function<void()>) override {}
};

class SilentUi final : public UiOps {
public:
    MessageAnswer messageBox(std::string_view, std::string_view, MessageIcon, MessageButtons, BoxOwner) override {
        return MessageAnswer::Ok;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSockets sockets;
    SilentUi ui;
    NetworkSettings settings;
    settings.managerId = 0x5A524E01;
    settings.setBasePort(15000);
    Endpoints endpoints(sockets, ui, [](SocketHandle) {});
    auto lists = std::make_unique<DeviceLists>();
    InsertDiscoveryColumns(lists->discoveryView);
    InsertMonitorColumns(lists->monitorView);
    PendingOperations pending;
    Dispatcher dispatcher(sockets, ui, settings, endpoints, *lists, pending);
    size_t trapBytes = 0;
    dispatcher.setTrapHandler([&](std::span<const uint8_t> body, size_t) {
        for (uint8_t b : body) trapBytes += b;  // touch every byte the handler is given
    });
    // One watched switch, so monitor paths are reached.
    DeviceRecord watched{};
    SetFieldText(watched.ipText, "127.0.0.10");
    watched.ipAddress = 0x7F00000A;
    SetFieldText(watched.macText, "02000000000a");
    lists->monitor[0] = watched;
    RefreshMonitorRow(*lists, 0);
    lists->monitorView.setSelected(0, true);

    while (size >= 2) {
        size_t length = static_cast<size_t>(data[0]) << 8 | data[1];
        data += 2;
        size -= 2;
        length = std::min(length, size);
        Datagram d{std::vector<uint8_t>(data, data + length), {}};
        // Sources on 127.0.0.x, the last byte taken from the datagram.
        d.from = {0x7F000000u | (length > 5 ? data[5] : 10u), 15002};
        sockets.queue.push_back(std::move(d));
        data += length;
        size -= length;
        dispatcher.dispatchDatagram(3);
    }
    return 0;
}
