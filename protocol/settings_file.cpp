#include "protocol/settings_file.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <numeric>
#include <utility>

#include "platform/files.h"
#include "protocol/message.h"
#include "protocol/texts.h"

namespace tamblor {

namespace {

using Scrambling = SettingsScrambling;

// Inverse of a modulo m by the extended Euclidean algorithm.
constexpr int InverseModulo(int a, int m) {
    int oldR = m, r = a;
    int oldT = 0, t = 1;
    while (r != 0) {
        const int q = oldR / r;
        oldR = std::exchange(r, oldR - q * r);
        oldT = std::exchange(t, oldT - q * t);
    }
    return oldT < 0 ? oldT + m : oldT;
}

constexpr int kInverseMultiplier = InverseModulo(Scrambling::multiplier, Scrambling::modulus);

static_assert(std::gcd(int{Scrambling::multiplier}, int{Scrambling::modulus}) == 1,
              "the multiplier must be invertible modulo the modulus");
static_assert(kInverseMultiplier * Scrambling::multiplier % Scrambling::modulus == 1);
// Line breaks and NUL must pass unscrambled, and no scrambled code may become one.
static_assert(Scrambling::base > '\r' && Scrambling::base > '\n');

constexpr uint8_t Encode(uint8_t plain) {
    if (plain < Scrambling::base || plain >= 128) return plain;
    const int x = plain - Scrambling::base;
    return static_cast<uint8_t>(Scrambling::base + (Scrambling::multiplier * x + Scrambling::addend) % Scrambling::modulus);
}

// Balancing characters are stored codes from this range: printable, and
// neither "=" (which would move the first value) nor DEL once unscrambled.
constexpr uint8_t kBalanceLow = 46;
constexpr uint8_t kBalanceHigh = 125;
static_assert(Encode('=') < kBalanceLow || Encode('=') > kBalanceHigh);
static_assert(Encode(127) < kBalanceLow || Encode(127) > kBalanceHigh);
static_assert(kBalanceLow >= Scrambling::base && kBalanceHigh < 127);
// The sums of one to three such characters form one unbroken run, long
// enough to meet every residue modulo 255.
static_assert(2 * kBalanceLow <= kBalanceHigh + 1 && 3 * kBalanceLow <= 2 * kBalanceHigh + 1);
static_assert(3 * kBalanceHigh - kBalanceLow + 1 >= 255);

// The plain sum of the bytes, kept in 16 bits as the checksum defines it.
uint16_t ByteSum(std::span<const uint8_t> bytes) {
    uint16_t sum = 0;
    for (const uint8_t b : bytes) sum = static_cast<uint16_t>(sum + b);
    return sum;
}

// Folds the carries back twice: the 8-bit end-around-carry sum.
uint8_t FoldSum(uint16_t sum) {
    const unsigned folded = (sum & 0xFFu) + (sum >> 8u);
    return static_cast<uint8_t>((folded & 0xFFu) + (folded >> 8u));
}

using LoadBuffer = std::array<uint8_t, kMaxSettingsFileSize + 1>;

// Closes up every CR LF pair, clearing the byte freed at the end each time,
// then cuts the text four bytes short of the file: for the two CRLF-ended
// lines the file holds, exactly where the text ends (a single line loses its
// last two characters). The scan never sees a pair that a closing-up moved
// onto the current position, so an empty line leaves its pair in place.
// buffer[length] is always NUL, so the look-ahead stays inside the buffer.
void RemoveLineBreaks(LoadBuffer& buffer, size_t& length) {
    for (size_t p = 0; p < length; ++p) {
        if (buffer[p] == '\r' && buffer[p + 1] == '\n') {
            // A pair lies inside the file, so length >= 2 here.
            std::copy(buffer.begin() + static_cast<ptrdiff_t>(p + 2), buffer.begin() + static_cast<ptrdiff_t>(length),
                      buffer.begin() + static_cast<ptrdiff_t>(p));
            buffer[length - 2] = 0;
        }
    }
    // Files under four bytes leave an empty text rather than a cut before
    // the buffer.
    buffer[length >= 4 ? length - 4 : 0] = 0;
    length = length >= 2 ? length - 2 : 0;
}

}  // namespace

std::string SettingsDirectory(std::string_view programPath) {
    const size_t slash = programPath.rfind('/');
    if (slash == std::string_view::npos) return std::string(kSettingsFolderName);
    std::string directory(programPath.substr(0, slash + 1));
    directory += kSettingsFolderName;
    return directory;
}

uint8_t SettingsChecksum(std::span<const uint8_t> bytes) { return FoldSum(ByteSum(bytes)); }

uint8_t EncodeSettingsByte(uint8_t plain) { return Encode(plain); }

uint8_t DecodeSettingsByte(uint8_t stored) {
    if (stored < Scrambling::base || stored >= 128) return stored;
    const int y = stored - Scrambling::base;
    const int shifted = (y + Scrambling::modulus - Scrambling::addend % Scrambling::modulus) % Scrambling::modulus;
    return static_cast<uint8_t>(Scrambling::base + kInverseMultiplier * shifted % Scrambling::modulus);
}

bool ParseSettingsBytes(std::span<const uint8_t> file, NetworkSettings& settings) {
    if (file.size() > kMaxSettingsFileSize) return false;
    if (SettingsChecksum(file) != kSettingsChecksumGood) return false;

    LoadBuffer buffer{};
    std::copy(file.begin(), file.end(), buffer.begin());
    size_t length = file.size();
    RemoveLineBreaks(buffer, length);
    std::transform(buffer.begin(), buffer.begin() + static_cast<ptrdiff_t>(length), buffer.begin(), DecodeSettingsByte);

    // The last byte is never written, so a NUL is always found.
    const auto end = std::find(buffer.begin(), buffer.end(), uint8_t{0});
    const std::string_view text(reinterpret_cast<const char*>(buffer.data()),
                                static_cast<size_t>(end - buffer.begin()));

    // Without a first "=" both values are taken from the start of the text.
    const size_t firstEquals = text.find('=');
    const size_t idStart = firstEquals == std::string_view::npos ? 0 : firstEquals + 1;
    const size_t secondEquals = text.find('=', idStart);
    const size_t portStart = secondEquals == std::string_view::npos ? 0 : secondEquals + 1;

    // The outputs start zeroed, so a value that is not hexadecimal reads as 0
    // and missing digits leave the low bytes 0.
    std::array<uint8_t, 4> id{};
    std::array<uint8_t, 2> port{};
    static_cast<void>(HexTextToBytes(text.substr(idStart, 8), id));
    static_cast<void>(HexTextToBytes(text.substr(portStart, 4), port));

    settings.managerId = GetBe32(id.data());
    settings.setBasePort(GetBe16(port.data()));
    return true;
}

int LoadSettingsFile(const std::string& settingsDirectory, UiOps& ui, NetworkSettings& settings) {
    std::string path = settingsDirectory;
    path += '/';
    path += kSettingsFileName;
    // A missing, unreadable or over-long file is refused like a bad checksum:
    // start-up reports it and goes on with the settings at 0.
    const auto bytes = ReadFileBytes(path, kMaxSettingsFileSize);
    if (!bytes || !ParseSettingsBytes(*bytes, settings)) {
        ui.messageBox(text::kChecksumError, text::kCaptionFileError, MessageIcon::Error);
        return -1;
    }
    return 0;
}

std::vector<uint8_t> ScrambleSettingsText(std::string_view plainText) {
    std::vector<uint8_t> stored;
    stored.reserve(plainText.size() + 3);
    for (const char c : plainText) stored.push_back(Encode(static_cast<uint8_t>(c)));
    if (SettingsChecksum(stored) == kSettingsChecksumGood) return stored;

    const uint16_t sum = ByteSum(stored);
    const size_t at = std::min(plainText.find('='), plainText.size());
    // Fewest characters first, then the smallest sum of them, spread evenly.
    // Adding in 16 bits keeps the checksum's wrap-around.
    for (int count = 1; count <= 3; ++count) {
        for (int extra = count * kBalanceLow; extra <= count * kBalanceHigh; ++extra) {
            if (FoldSum(static_cast<uint16_t>(sum + extra)) != kSettingsChecksumGood) continue;
            for (int i = 0; i < count; ++i) {
                const int share = extra / count + (i < extra % count ? 1 : 0);
                stored.insert(stored.begin() + static_cast<ptrdiff_t>(at) + i, static_cast<uint8_t>(share));
            }
            return stored;
        }
    }
    return stored;  // unreachable: three characters reach every residue
}

std::vector<uint8_t> BuildSettingsFile(uint32_t managerId, uint16_t basePort) {
    char text[40];
    const int n = std::snprintf(text, sizeof text, "ManagerId=%08X\r\nBasePort=%04X\r\n", static_cast<unsigned>(managerId),
                                static_cast<unsigned>(basePort));
    return ScrambleSettingsText(std::string_view(text, static_cast<size_t>(n)));
}

}  // namespace tamblor
