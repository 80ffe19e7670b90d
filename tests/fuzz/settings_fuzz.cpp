// Arbitrary bytes as define.ecf: the parser must stay inside its buffers,
// refuse without touching the settings, and a file built from values taken
// from the input must always give those values back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "protocol/message.h"
#include "protocol/settings_file.h"

namespace {

using namespace tamblor;

bool SameSettings(const NetworkSettings& a, const NetworkSettings& b) {
    return a.managerId == b.managerId && a.basePort == b.basePort && a.unicastPort == b.unicastPort &&
           a.switchPort == b.switchPort;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> file(data, size);

    NetworkSettings before;
    before.managerId = 0xA5A5A5A5;
    before.setBasePort(0x1234);
    NetworkSettings settings = before;
    const bool accepted = ParseSettingsBytes(file, settings);

    const bool shouldAccept = size <= kMaxSettingsFileSize && SettingsChecksum(file) == kSettingsChecksumGood;
    if (accepted != shouldAccept) std::abort();
    if (!accepted && !SameSettings(settings, before)) std::abort();
    if (accepted && (settings.unicastPort != static_cast<uint16_t>(settings.basePort + 1) ||
                     settings.switchPort != static_cast<uint16_t>(settings.basePort + 2)))
        std::abort();

    if (size >= 6) {
        const uint32_t id = GetBe32(data);
        const uint16_t port = GetBe16(data + 4);
        NetworkSettings back;
        if (!ParseSettingsBytes(BuildSettingsFile(id, port), back) || back.managerId != id || back.basePort != port)
            std::abort();
    }
    return 0;
}
