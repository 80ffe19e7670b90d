/*
 * Tests the scrambled two-line settings file: its checksum, the per-byte scrambling, where the
 * settings folder lies, the writer, and the loader and parser. Golden bytes and a sweep of built
 * files parsed back tie the writer and the parser together. Loader tests write a file into a temp
 * folder, then check the return code, any message box and the resulting values. Every refused file
 * must leave the settings exactly as Untouched() set them, so any partial write by the loader
 * shows up.
 */
#include "protocol/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "protocol/texts.h"
#include "tests/support/recording_ui.h"
#include "tests/support/temp_dir.h"

namespace tamblor {
namespace {

using testing::RecordedBox;
using testing::RecordingUi;
using testing::TempDir;
using Bytes = std::vector<uint8_t>;

// Copies the text's bytes unchanged, with no scrambling or balancing.
Bytes Raw(std::string_view text) { return Bytes(text.begin(), text.end()); }

// ManagerId=5A524E01 and BasePort=3A98 (15000), scrambled with B=33, K=29,
// A=41; the stored "=" is 0x7E. The 0x3B before the first "=" brings the sum
// from 2746 to 2805 = 11 * 255.
const Bytes kGoldenFile = {
    0x73, 0x7D, 0x7A, 0x7D, 0x6D, 0x33, 0x30, 0x5E, 0x75,  // ManagerId
    0x3B,                                                  // balance
    0x7E, 0x54, 0x34, 0x54, 0x5C, 0x37, 0x49, 0x22, 0x3F,  // =5A524E01
    0x0D, 0x0A,                                            //
    0x51, 0x7D, 0x4D, 0x33, 0x6B, 0x38, 0x30, 0x6A,        // BasePort
    0x7E, 0x79, 0x34, 0x69, 0x4C,                          // =3A98
    0x0D, 0x0A,
};

// The one box every refusal must show: checksum error text, an error icon, owned by the main
// window.
RecordedBox ChecksumErrorBox() {
    return {std::string(text::kChecksumError), std::string(text::kCaptionFileError), MessageIcon::Error,
            MessageButtons::Ok, BoxOwner::MainWindow};
}

// Values the loader must leave alone when it refuses a file.
NetworkSettings Untouched() {
    // Nonzero, distinctive values that a parse must overwrite and a refusal must keep.
    NetworkSettings settings;
    settings.managerId = 0xA5A5A5A5;
    // setBasePort is used, not a plain field write, so the derived ports are set as well, which
    // ExpectSettings checks.
    settings.setBasePort(0x1234);
    return settings;
}

void ExpectSettings(const NetworkSettings& actual, uint32_t managerId, uint16_t basePort) {
    EXPECT_EQ(actual.managerId, managerId);
    EXPECT_EQ(actual.basePort, basePort);
    // The derived ports wrap in 16 bits: a base of 0xFFFF gives unicast 0 and switch 1.
    EXPECT_EQ(actual.unicastPort, static_cast<uint16_t>(basePort + 1));
    EXPECT_EQ(actual.switchPort, static_cast<uint16_t>(basePort + 2));
}

template <typename Row>
std::string RowName(const ::testing::TestParamInfo<Row>& info) {
    return info.param.name;
}

// Rows print as their names in failure reports and test listings.
#define TAMBLOR_PRINT_ROW_AS_NAME(Row) \
    [[maybe_unused]] void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

// ---- Checksum, scrambling, folder ----

struct ChecksumRow {
    std::string name;
    Bytes bytes;
    uint8_t checksum;
};
TAMBLOR_PRINT_ROW_AS_NAME(ChecksumRow)

class SettingsChecksumTest : public ::testing::TestWithParam<ChecksumRow> {};

// The bytes are added and each carry above 8 bits is folded back in. For example, "abc" gives 0x61
// + 0x62 + 0x63 = 0x126, which folds to 0x26 + 1 = 0x27.
TEST_P(SettingsChecksumTest, EndAroundCarrySum) {
    EXPECT_EQ(SettingsChecksum(GetParam().bytes), GetParam().checksum);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, SettingsChecksumTest,
    ::testing::Values(ChecksumRow{"Abc", Raw("abc"), 0x27},  //
                      ChecksumRow{"AbcWithBalance", Raw("abc\xD8"), 0xFF}, ChecksumRow{"Empty", {}, 0x00},
                      ChecksumRow{"CarryFoldsBack", {0xFF, 0x01}, 0x01},
                      // 0xFE01 folds to 0xFF.
                      ChecksumRow{"LargestFile", Bytes(255, 0xFF), 0xFF},
                      // 258 * 255 = 65790 wraps to 254 in 16 bits.
                      ChecksumRow{"SumKeptIn16Bits", Bytes(258, 0xFF), 0xFE}),
    RowName<ChecksumRow>);

// Every byte must survive encode-then-decode and decode-then-encode. Codes below the base and from
// 128 up must pass through unchanged, and the rest must map into [base, 128).
TEST(SettingsScramblingTest, DecodeUndoesEncodeAndOnlyCodes33To127Move) {
    int moved = 0;
    for (int code = 0; code < 256; ++code) {
        const auto b = static_cast<uint8_t>(code);
        EXPECT_EQ(DecodeSettingsByte(EncodeSettingsByte(b)), b) << code;
        EXPECT_EQ(EncodeSettingsByte(DecodeSettingsByte(b)), b) << code;
        if (code < SettingsScrambling::base || code >= 128) {
            EXPECT_EQ(EncodeSettingsByte(b), b) << code;
            EXPECT_EQ(DecodeSettingsByte(b), b) << code;
        } else {
            EXPECT_GE(EncodeSettingsByte(b), SettingsScrambling::base) << code;
            EXPECT_LT(EncodeSettingsByte(b), 128) << code;
            moved += EncodeSettingsByte(b) != b;
        }
    }
    // An affine map with a nonzero addend fixes at most one code.
    EXPECT_GE(moved, SettingsScrambling::modulus - 1);
}

struct DirectoryRow {
    std::string name;
    std::string programPath;
    std::string directory;
};
TAMBLOR_PRINT_ROW_AS_NAME(DirectoryRow)

class SettingsDirectoryTest : public ::testing::TestWithParam<DirectoryRow> {};

// The folder is the program's own folder with "cfg" added; a bare program name gives the relative
// "cfg".
TEST_P(SettingsDirectoryTest, FolderOfProgramPlusCfg) {
    EXPECT_EQ(SettingsDirectory(GetParam().programPath), GetParam().directory);
}

INSTANTIATE_TEST_SUITE_P(Examples, SettingsDirectoryTest,
                         ::testing::Values(DirectoryRow{"Absolute", "/opt/tamblor/bin/tamblor", "/opt/tamblor/bin/cfg"},
                                           DirectoryRow{"AtRoot", "/tamblor", "/cfg"},
                                           DirectoryRow{"Relative", "./tamblor", "./cfg"},
                                           DirectoryRow{"BlanksAndDots", "/home/a b/v1.2/tam blor", "/home/a b/v1.2/cfg"},
                                           DirectoryRow{"BareName", "tamblor", "cfg"}),
                         RowName<DirectoryRow>);

// ---- Writer ----

TEST(BuildSettingsFileTest, GoldenBytes) { EXPECT_EQ(BuildSettingsFile(0x5A524E01, 15000), kGoldenFile); }

// Every residue of the sum needs its own balance (none, or one to three
// characters); a sweep of values meets them all, and every file must load
// back, stay printable and keep its two CRLF-ended lines.
TEST(BuildSettingsFileTest, SweepRoundTripsThroughTheParser) {
    // Counts how many built files have each length, to show that every balance length occurs.
    std::map<size_t, int> sizes;
    uint32_t state = 12345;
    for (int i = 0; i < 3000; ++i) {
        // A fixed linear congruential sequence makes the sweep the same on every run.
        state = state * 1664525u + 1013904223u;
        // The first two cases are the extremes: all zero bits, then all one bits.
        const uint32_t id = i < 2 ? (i == 0 ? 0u : 0xFFFFFFFFu) : state;
        // The port comes from the state's upper bits (shifted down by 7, then cut to 16 bits).
        const auto port = static_cast<uint16_t>(i < 2 ? (i == 0 ? 0 : 0xFFFF) : state >> 7);
        const Bytes file = BuildSettingsFile(id, port);
        ++sizes[file.size()];

        // The parse starts from Untouched(), so a parse that sets nothing would fail the value
        // checks.
        NetworkSettings settings = Untouched();
        ASSERT_TRUE(ParseSettingsBytes(file, settings)) << std::hex << id << " " << port;
        ASSERT_EQ(settings.managerId, id);
        ASSERT_EQ(settings.basePort, port);

        int lineBreaks = 0;
        // Each CR must be followed by an LF and counts as one line break; every other byte must be
        // printable ASCII and not a space.
        for (size_t k = 0; k < file.size(); ++k) {
            if (file[k] == '\r') {
                ASSERT_LT(k + 1, file.size());
                ASSERT_EQ(file[k + 1], '\n');
                ++lineBreaks;
                ++k;
            } else {
                ASSERT_TRUE(file[k] > ' ' && file[k] < 127) << "byte " << k << " of " << std::hex << id;
            }
        }
        ASSERT_EQ(lineBreaks, 2);
        // The file must end with its second CRLF.
        ASSERT_EQ(file[file.size() - 2], '\r');
    }
    // 35 plain characters plus 0, 1, 2 or 3 balancing ones.
    EXPECT_EQ(sizes.size(), 4u);
    EXPECT_TRUE(sizes.count(35) && sizes.count(36) && sizes.count(37) && sizes.count(38));
}

// ---- Loader ----

class SettingsLoadTest : public ::testing::Test {
protected:
    // Writes the bytes under the settings file name into the temp folder.
    void write(const Bytes& file) { dir_.writeFile(kSettingsFileName, file); }
    // Returns 0 when the file is accepted and -1 when it is refused, as the tests below expect.
    int load() { return LoadSettingsFile(dir_.path(), ui_, settings_); }

    TempDir dir_;
    RecordingUi ui_;
    NetworkSettings settings_ = Untouched();
};

struct RoundTripRow {
    std::string name;
    uint32_t managerId;
    uint16_t basePort;
};
TAMBLOR_PRINT_ROW_AS_NAME(RoundTripRow)

class SettingsRoundTripTest : public SettingsLoadTest, public ::testing::WithParamInterface<RoundTripRow> {};

TEST_P(SettingsRoundTripTest, WrittenFileLoadsBack) {
    write(BuildSettingsFile(GetParam().managerId, GetParam().basePort));
    ASSERT_EQ(load(), 0);
    EXPECT_TRUE(ui_.boxes().empty());
    ExpectSettings(settings_, GetParam().managerId, GetParam().basePort);
}

INSTANTIATE_TEST_SUITE_P(Values, SettingsRoundTripTest,
                         ::testing::Values(RoundTripRow{"Zero", 0, 0},  //
                                           RoundTripRow{"Default", 0x5A524E01, 15000},
                                           RoundTripRow{"LargestPortsWrap", 0xFFFFFFFF, 0xFFFF},
                                           RoundTripRow{"PortBelowWrap", 0x00000001, 0xFFFE},
                                           RoundTripRow{"HighBitsOnly", 0x80000000, 0x8000},
                                           RoundTripRow{"EveryDigit", 0x01234567, 0x89AB},
                                           RoundTripRow{"LetterDigits", 0xFEDCBA98, 0xCDEF}),
                         RowName<RoundTripRow>);

// Files the loader accepts, built from their plain text (balanced just before
// the first "=") or given byte for byte.
struct AcceptedRow {
    std::string name;
    Bytes file;
    uint32_t managerId;
    uint16_t basePort;
};
TAMBLOR_PRINT_ROW_AS_NAME(AcceptedRow)

AcceptedRow Plain(std::string name, std::string_view text, uint32_t managerId, uint16_t basePort) {
    // Scrambles the plain text and adds the balancing characters, so the file sums to 0xFF.
    return {std::move(name), ScrambleSettingsText(text), managerId, basePort};
}

// Pads the golden file to kMaxSettingsFileSize, the largest length the loader accepts; one byte
// more is refused further down.
Bytes Longest() {
    Bytes file = kGoldenFile;
    file.resize(kMaxSettingsFileSize, 0xFF);  // each 0xFF adds 0 modulo 255
    return file;
}

class SettingsAcceptedTest : public SettingsLoadTest, public ::testing::WithParamInterface<AcceptedRow> {};

TEST_P(SettingsAcceptedTest, LoadsValues) {
    // A sum of 0xFF is what an accepted file must have, so this checks the row's own bytes, not
    // the loader.
    ASSERT_EQ(SettingsChecksum(GetParam().file), 0xFF) << "the case itself is wrong";
    write(GetParam().file);
    ASSERT_EQ(load(), 0);
    EXPECT_TRUE(ui_.boxes().empty());
    ExpectSettings(settings_, GetParam().managerId, GetParam().basePort);
}

// These rows show how digits are read: two hex digits per byte, high byte first. Missing bytes
// read as zero, an unpaired last digit is dropped, and any non-hex character makes the whole value
// zero. For example, "3A" gives 0x3A00.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsAcceptedTest,
    ::testing::Values(
        Plain("UpperCaseHex", "ManagerId=5A524E01\r\nBasePort=3A98\r\n", 0x5A524E01, 0x3A98),
        Plain("LowerCaseHex", "ManagerId=5a524e01\r\nBasePort=3a98\r\n", 0x5A524E01, 0x3A98),
        Plain("NonHexManagerIdReadsZero", "ManagerId=5A52G401\r\nBasePort=3A98\r\n", 0, 0x3A98),
        Plain("NonHexBasePortReadsZero", "ManagerId=5A524E01\r\nBasePort=3A9g\r\n", 0x5A524E01, 0),
        Plain("FewerPortDigitsFillHighByte", "ManagerId=5A524E01\r\nBasePort=3A\r\n", 0x5A524E01, 0x3A00),
        Plain("UnpairedPortDigitIgnored", "ManagerId=5A524E01\r\nBasePort=3A9\r\n", 0x5A524E01, 0x3A00),
        // Without a second "=" the port is the text's first four characters.
        Plain("FewerIdDigitsAndNoSecondEquals", "ManagerId\r\n=5A52\r\n", 0x5A520000, 0),
        Plain("MissingSecondEqualsTakesTextStart", "12AB=5A524E01\r\nBasePort:3A98\r\n", 0x5A524E01, 0x12AB),
        Plain("ExtraLinesIgnored", "ManagerId=5A524E01\r\nBasePort=3A98\r\nTrapPort=FFFF\r\n=0\r\n", 0x5A524E01, 0x3A98),
        Plain("NamesNotInterpreted", "x=00000001\r\n=0002\r\n", 1, 2),
        Plain("SingleLineLosesLastTwoCharacters", "ManagerId=5A524E01\r\n", 0x5A524E00, 0),
        // The text is always cut four short of the file, meant for two line breaks.
        Plain("NoLineBreaksLosesLastFourCharacters", "ManagerId=5A524E01BasePort=3A98", 0x5A524E01, 0),
        AcceptedRow{"LongestFile", Longest(), 0x5A524E01, 0x3A98},
        // Files too short to hold anything must not make the loader reach
        // outside its buffer.
        AcceptedRow{"OneByte", {0xFF}, 0, 0}, AcceptedRow{"TwoBytesNoLineBreak", {0x7F, 0x80}, 0, 0},
        AcceptedRow{"LineBreakAndOneByte", {'\r', '\n', 0xE8}, 0, 0},
        AcceptedRow{"LineBreakFirstOfFour", {'\r', '\n', 0x7F, 0x69}, 0, 0}),
    RowName<AcceptedRow>);

// Refusals: one checksum error box, -1, settings as they were.
struct RefusedRow {
    std::string name;
    // Prepares the temp folder for one refusal case: writes a file, writes nothing, or changes the
    // folder itself.
    std::function<void(const TempDir&)> setUp;
};
TAMBLOR_PRINT_ROW_AS_NAME(RefusedRow)

void WriteSettings(const TempDir& dir, const Bytes& file) {
    // Writes the file under the settings file name.
    dir.writeFile(kSettingsFileName, file);
}

// Lowers one byte by one, so the checksum drops from 0xFF to 0xFE.
Bytes ChecksumOneShort() {
    Bytes file = kGoldenFile;
    --file[17];
    return file;
}

class SettingsRefusedTest : public SettingsLoadTest, public ::testing::WithParamInterface<RefusedRow> {};

// A missing file, a folder in its place and a missing settings folder are all reported with the
// same checksum error box.
TEST_P(SettingsRefusedTest, ShowsChecksumErrorAndKeepsSettings) {
    GetParam().setUp(dir_);
    EXPECT_EQ(load(), -1);
    EXPECT_EQ(ui_.boxes(), std::vector<RecordedBox>{ChecksumErrorBox()});
    ExpectSettings(settings_, Untouched().managerId, Untouched().basePort);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsRefusedTest,
    ::testing::Values(
        RefusedRow{"Checksum254",
                   [](const TempDir& dir) {
                       ASSERT_EQ(SettingsChecksum(ChecksumOneShort()), 0xFE);
                       WriteSettings(dir, ChecksumOneShort());
                   }},
        RefusedRow{"Empty", [](const TempDir& dir) { WriteSettings(dir, {}); }},
        // The sum still gives 255: only the length refuses it.
        RefusedRow{"OneByteTooLong",
                   [](const TempDir& dir) {
                       Bytes file = Longest();
                       file.push_back(0xFF);
                       ASSERT_EQ(SettingsChecksum(file), 0xFF);
                       WriteSettings(dir, file);
                   }},
        RefusedRow{"Missing", [](const TempDir&) {}},
        RefusedRow{"FolderInstead",
                   [](const TempDir& dir) { std::filesystem::create_directory(dir.filePath(kSettingsFileName)); }},
        RefusedRow{"SettingsFolderMissing",
                   [](const TempDir& dir) { std::filesystem::remove(dir.path()); }}),
    RowName<RefusedRow>);

// The parser guards its buffer itself: callers other than the loader (the
// fuzzer, the ecf tool) hand it whatever they read.
TEST(ParseSettingsBytesTest, RefusesMoreThan255BytesWhateverTheSum) {
    // One 0xFF more than Longest() keeps the sum at 0xFF, so only the length can refuse this file.
    Bytes file = Longest();
    file.push_back(0xFF);
    ASSERT_EQ(SettingsChecksum(file), 0xFF);
    NetworkSettings settings = Untouched();
    EXPECT_FALSE(ParseSettingsBytes(file, settings));
    ExpectSettings(settings, Untouched().managerId, Untouched().basePort);
}

}  // namespace
}  // namespace tamblor
