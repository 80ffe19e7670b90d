// Feeds arbitrary bytes to the trap handler as a trap body, about a watched
// switch whenever the first four bytes say 127.0.0.10. The log folder does
// not exist, so nothing is written and every append takes its failure path.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "app/device_rows.h"
#include "protocol/traps.h"

namespace {

using namespace tamblor;

class SilentUi final : public UiOps {
public:
    MessageAnswer messageBox(std::string_view, std::string_view, MessageIcon, MessageButtons, BoxOwner) override {
        return MessageAnswer::Ok;
    }
};

class StillClock final : public Scheduler {
public:
    TimerId startTimer(int64_t, bool, std::function<void()>) override { return kNoTimer; }
    void stopTimer(TimerId) override {}
    int64_t nowMs() const override { return 0; }
    LocalTime localTime() const override { return {2006, 1, 1, 0, 0, 0}; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto lists = [] {
        auto l = std::make_unique<DeviceLists>();
        InsertMonitorColumns(l->monitorView);
        DeviceRecord watched{};
        SetFieldText(watched.ipText, "127.0.0.10");
        watched.ipAddress = 0x7F00000A;
        l->monitor[0] = watched;
        RefreshMonitorRow(*l, 0);
        return l;
    }();
    // Kept across inputs, so that the table rolls over now and then.
    static auto traps = std::make_unique<TrapTable>();
    static const std::string folder = "/nonexistent-tamblor-fuzz";
    SilentUi ui;
    StillClock clock;
    EventLog log(folder, ui);
    TrapReceiver receiver(*lists, *traps, log, clock);
    receiver.handleTrap(std::span(data, size), size + 40);
    return 0;
}
