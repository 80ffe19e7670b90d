#pragma once
// define.ecf: the manager id and base port that tie this copy of the program
// to its switches. The file is checksummed and its printable characters are
// scrambled by an affine map, so that it is not edited by hand by accident.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui_ops.h"
#include "protocol/endpoints.h"

namespace tamblor {

inline constexpr std::string_view kSettingsFolderName = "cfg";
inline constexpr std::string_view kSettingsFileName = "define.ecf";
// The loader reads into a 256-byte buffer that must keep a NUL at its end.
inline constexpr size_t kMaxSettingsFileSize = 255;
// The end-around-carry sum an accepted file has.
inline constexpr uint8_t kSettingsChecksumGood = 0xFF;

// Codes base..127 are stored as base + ((multiplier * x + addend) mod modulus)
// for x = code - base. Every reader and writer of settings files must agree on
// these, so they live here only.
struct SettingsScrambling {
    static constexpr uint8_t base = 33;
    static constexpr uint8_t multiplier = 29;
    static constexpr uint8_t addend = 41;
    static constexpr uint8_t modulus = 128 - base;
};

// The folder of the program file followed by "/cfg", without a trailing
// separator. A bare program name gives the relative folder "cfg".
[[nodiscard]] std::string SettingsDirectory(std::string_view programPath);

// 8-bit end-around-carry sum of the bytes (sum kept in 16 bits, folded twice).
[[nodiscard]] uint8_t SettingsChecksum(std::span<const uint8_t> bytes);

// The scrambling map and its inverse; codes below the base and 128..255 map
// to themselves.
[[nodiscard]] uint8_t EncodeSettingsByte(uint8_t plain);
[[nodiscard]] uint8_t DecodeSettingsByte(uint8_t stored);

// The loader's work on the file's bytes: false, with `settings` untouched,
// when the file is longer than kMaxSettingsFileSize or its checksum is not
// 255. Otherwise picks the two values out and returns true; a value that is
// not hexadecimal reads as 0.
[[nodiscard]] bool ParseSettingsBytes(std::span<const uint8_t> file, NetworkSettings& settings);

// Reads settingsDirectory/define.ecf. 0 on success; -1 after showing the
// checksum error when the file fails the checksum or is missing, unreadable
// or too long. On -1 `settings` is untouched.
[[nodiscard]] int LoadSettingsFile(const std::string& settingsDirectory, UiOps& ui, NetworkSettings& settings);

// Scrambles a plain text (line breaks included) and balances its checksum to
// 255 with up to three characters inserted just before the first "=", where
// the loader does not look (at the end when there is no "=").
[[nodiscard]] std::vector<uint8_t> ScrambleSettingsText(std::string_view plainText);

// A complete define.ecf: "ManagerId=XXXXXXXX\r\nBasePort=XXXX\r\n", upper-case
// hexadecimal, scrambled and balanced.
[[nodiscard]] std::vector<uint8_t> BuildSettingsFile(uint32_t managerId, uint16_t basePort);

}  // namespace tamblor
