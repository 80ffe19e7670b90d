// tamblor-ecf: writes a define.ecf from a manager id and a base port, and
// shows what a given file holds, judged exactly as the program's loader does.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/files.h"
#include "protocol/settings_file.h"
#include "protocol/texts.h"

namespace {

using namespace tamblor;

constexpr std::string_view kUsage =
    "usage: tamblor-ecf write FILE MANAGER_ID_HEX BASE_PORT\n"
    "       tamblor-ecf show FILE\n"
    "BASE_PORT is decimal or 0x-prefixed hexadecimal.\n";

// Bad arguments give 2 before any file is touched; a file that cannot be written, or one that is
// refused, gives 1.
enum ExitCode { kExitOk = 0, kExitRefused = 1, kExitUsage = 2 };

// All digits of `text` in `base`, fitting in T; no sign, no blanks.
template <typename T>
bool ParseWhole(std::string_view text, int base, T& value) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size();
}

bool HasHexPrefix(std::string_view text) { return text.starts_with("0x") || text.starts_with("0X"); }

bool ParseManagerId(std::string_view text, uint32_t& id) {
    if (HasHexPrefix(text)) text.remove_prefix(2);
    // The cap counts digits, not value. "0x00000000FF" has ten digits and is refused even though
    // it fits in 32 bits. An empty rest after the prefix fails in ParseWhole.
    return text.size() <= 8 && ParseWhole(text, 16, id);
}

bool ParsePort(std::string_view text, uint16_t& port) {
    // "0x1F90" and "8080" both give 8080. Port 0 passes, as the error text allows.
    if (HasHexPrefix(text)) return ParseWhole(text.substr(2), 16, port);
    return ParseWhole(text, 10, port);
}

int Write(const std::string& path, std::string_view idText, std::string_view portText) {
    uint32_t id = 0;
    uint16_t port = 0;
    if (!ParseManagerId(idText, id)) {
        std::fprintf(stderr, "tamblor-ecf: manager id must be 1 to 8 hexadecimal digits: %.*s\n",
                     static_cast<int>(idText.size()), idText.data());
        return kExitUsage;
    }
    if (!ParsePort(portText, port)) {
        std::fprintf(stderr, "tamblor-ecf: base port must be 0 to 65535: %.*s\n", static_cast<int>(portText.size()),
                     portText.data());
        return kExitUsage;
    }
    // Both values are checked before the file is built, so bad input never creates or changes a
    // file.
    if (!WriteFileBytes(path, BuildSettingsFile(id, port))) {
        std::fprintf(stderr, "tamblor-ecf: cannot write %s\n", path.c_str());
        return kExitRefused;
    }
    return kExitOk;
}

int Show(const std::string& path) {
    // The loader refuses all of these alike; here the reason is worth telling.
    std::error_code error;
    // The error_code form does not throw. A missing file sets the error and falls through to the
    // read below, which reports it.
    const auto size = std::filesystem::file_size(path, error);
    if (!error && size > kMaxSettingsFileSize) {
        std::fprintf(stderr, "tamblor-ecf: %s refused: %ju bytes, at most %zu allowed\n", path.c_str(),
                     static_cast<uintmax_t>(size), kMaxSettingsFileSize);
        return kExitRefused;
    }
    const auto bytes = ReadFileBytes(path, kMaxSettingsFileSize);
    if (!bytes) {
        std::fprintf(stderr, "tamblor-ecf: %s refused: missing or unreadable\n", path.c_str());
        return kExitRefused;
    }
    NetworkSettings settings;
    // Every refusal by the parser is reported with the checksum text, next to the checksum the
    // bytes actually have and the value it must have.
    if (!ParseSettingsBytes(*bytes, settings)) {
        std::fprintf(stderr, "tamblor-ecf: %s refused: %.*s (checksum 0x%02X, must be 0x%02X)\n", path.c_str(),
                     static_cast<int>(text::kChecksumError.size()), text::kChecksumError.data(),
                     SettingsChecksum(*bytes), kSettingsChecksumGood);
        return kExitRefused;
    }
    std::printf("manager id: 0x%08X\n", static_cast<unsigned>(settings.managerId));
    std::printf("base port: %u\n", static_cast<unsigned>(settings.basePort));
    std::printf("unicast port: %u\n", static_cast<unsigned>(settings.unicastPort));
    std::printf("switch port: %u\n", static_cast<unsigned>(settings.switchPort));
    return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
    // Without a command, the empty view matches neither branch. A known command with too few or
    // too many arguments also gets the usage and 2.
    const std::string_view command = argc > 1 ? argv[1] : "";
    if (command == "write" && argc == 5) return Write(argv[2], argv[3], argv[4]);
    if (command == "show" && argc == 3) return Show(argv[2]);
    std::fputs(kUsage.data(), stderr);
    return kExitUsage;
}
