// The monitor list file: its bytes, restoring at start, loading on demand,
// saving without ever losing the previous file, and the main window's use.
#include "storage/monitor_file.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/device_rows.h"
#include "app/main_dialog.h"
#include "app/texts.h"
#include "platform/files.h"
#include "protocol/message.h"
#include "protocol/settings_file.h"
#include "protocol/texts.h"
#include "resources/resource_ids.h"
#include "storage/texts.h"
#include "tests/support/fake_dialog_view.h"
#include "tests/support/fake_network.h"
#include "tests/support/recording_ui.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_scheduler.h"

namespace tamblor {
namespace {

using testing::RecordedBox;
using testing::RecordedFileDialog;
using testing::RecordingUi;
using testing::TempDir;

using Bytes = std::vector<uint8_t>;

// The switch at 192.168.1.20 as "Monitor save" writes it after it was
// declared not alive: managerId 5A524E01, names, the four texts and numbers
// of its addresses, zero password fields (its record holds passwords),
// rowState 2, missedPolls 3, statusImage 1, replied 0, last command 8,
// version 2.001.001. All integers little-endian: ipAddress at 248 is 14 01 A8 C0.
constexpr std::string_view kGoldenHex =
    "014E525A303031326366386133623031000000005A524E34383130584B2D3242"  // 0
    "0000000000000000000000000000000000000000000000000000000000000000"  // 32
    "0000000000000000000000000000000000636F72652D73770000000000000000"  // 64
    "0000000000007261636B20340000000000000000000000000000003139322E31"  // 96
    "36382E312E323000000000000000003139322E3136382E312E32000000000000"  // 128
    "0000003235352E3235352E3235352E30000000000000003139322E3136382E31"  // 160
    "2E31000000000000000000000000000000000000000000000000000000000000"  // 192
    "0000000000000000000000000000000000000000000000001401A8C00201A8C0"  // 224
    "00FFFFFF0101A8C0020000000300000001000000000000000800020001000100"  // 256
    "00000000";                                                         // 288

// The golden hex is exactly 2 × kDeviceRecordSize digits and decodes into one 292-byte record.
Bytes GoldenBytes() {
    EXPECT_EQ(kGoldenHex.size(), 2 * kDeviceRecordSize);
    Bytes bytes(kDeviceRecordSize);
    EXPECT_EQ(HexTextToBytes(kGoldenHex, bytes), 0);
    return bytes;
}

// Sets the record that the golden bytes encode, including passwords, so the tests can show that
// saving drops them while the in-memory record keeps them.
DeviceRecord GoldenSwitch() {
    DeviceRecord r{};
    r.managerId = 0x5A524E01;
    SetFieldText(r.macText, "0012cf8a3b01");
    SetFieldText(r.productName, "ZRN4810XK-2B");
    SetFieldText(r.systemName, "core-sw");
    SetFieldText(r.location, "rack 4");
    SetFieldText(r.ipText, "192.168.1.20");
    SetFieldText(r.trapIpText, "192.168.1.2");
    SetFieldText(r.subnetMaskText, "255.255.255.0");
    SetFieldText(r.gatewayText, "192.168.1.1");
    SetFieldText(r.password, "secret");
    SetFieldText(r.newPassword, "n3w-secret");
    r.ipAddress = 0xC0A80114;
    r.trapIp = 0xC0A80102;
    r.subnetMask = 0xFFFFFF00;
    r.gateway = 0xC0A80101;
    r.rowState = kRowNotAlive;
    r.missedPolls = 3;
    r.statusImage = kNotAliveImage;
    r.replied = 0;
    r.lastCommand = 8;
    r.protocolVersion = 2;
    r.interfaceVersion = 1;
    r.direction = 1;
    return r;
}

// Gives a minimal shown, replied row whose numeric address is parsed from its text. An empty MAC
// stands for a switch with no MAC text.
DeviceRecord Switch(const std::string& ip, const std::string& mac = "") {
    DeviceRecord r{};
    SetFieldText(r.ipText, ip);
    SetFieldText(r.macText, mac);
    EXPECT_TRUE(ParseDottedAddress(ip, &r.ipAddress)) << ip;
    r.rowState = kRowShown;
    r.statusImage = kNoStatusImage;
    r.replied = 1;
    return r;
}

// Distinct switches 10.0.x.y for the size cases.
DeviceRecord Numbered(int i) { return Switch("10.0." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1)); }

// Concatenates serialized records with no header or padding, so a file's size is always its record
// count times kDeviceRecordSize.
Bytes FileOf(const std::vector<DeviceRecord>& records) {
    Bytes bytes(records.size() * kDeviceRecordSize);
    for (size_t i = 0; i < records.size(); ++i)
        SerializeRecord(records[i], std::span<uint8_t, kDeviceRecordSize>(bytes.data() + i * kDeviceRecordSize,
                                                                          kDeviceRecordSize));
    return bytes;
}

RecordedBox Box(std::string_view message, std::string_view caption, MessageIcon icon) {
    return {std::string(message), std::string(caption), icon};
}
const RecordedBox kConfigError = Box(text::kConfigFileError, text::kCaptionError, MessageIcon::Error);
const RecordedBox kDuplicateIp = Box(text::kDuplicateIpInMonitorList, text::kCaptionWarning, MessageIcon::Warning);
const RecordedBox kDuplicateDevice =
    Box(text::kDuplicateDeviceInMonitorList, text::kCaptionWarning, MessageIcon::Warning);
const RecordedBox kListFull = Box(text::kMonitorListFull, text::kCaptionError, MessageIcon::Error);

// Compares raw bytes against a value-initialised record, so any leftover byte in a slot counts.
bool IsZero(const DeviceRecord& record) {
    const DeviceRecord zero{};
    return std::memcmp(&record, &zero, sizeof zero) == 0;
}

class MonitorFileTest : public ::testing::Test {
protected:
    TempDir folder;
    RecordingUi ui;
    // The lists live on the heap; lists is a reference to them for the tests' use.
    std::unique_ptr<DeviceLists> owned = std::make_unique<DeviceLists>();
    DeviceLists& lists = *owned;

    // Creates the monitor view's columns before any row is refreshed, so kMonIp cells exist for
    // rowIps.
    void SetUp() override { InsertMonitorColumns(lists.monitorView); }

    // Places the record in the first slot past the counted rows and marks it kRowNew before
    // refreshing that row. A test that needs another state must set it afterwards.
    void watch(const DeviceRecord& record) {
        const int slot = lists.monitorCount();
        lists.monitor[static_cast<size_t>(slot)] = record;
        lists.monitor[static_cast<size_t>(slot)].rowState = kRowNew;
        RefreshMonitorRow(lists, slot);
    }
    // Writes the bytes to chosen.cfg and scripts the file dialog to return that path, so
    // MonitorLoad reads it without a real dialog.
    void load(const Bytes& bytes) {
        ui.scriptFileChoice(folder.writeFile("chosen.cfg", bytes));
        MonitorLoad(lists, ui);
    }
    std::vector<std::string> rowIps() const {
        std::vector<std::string> out;
        for (int row = 0; row < lists.monitorCount(); ++row) out.push_back(lists.monitorView.cell(row, kMonIp));
        return out;
    }
    // Rows and records agree, slot by slot, and the slots beyond are empty.
    void expectTableMatchesRows() const {
        for (int slot = 0; slot < kTableSlots; ++slot) {
            const DeviceRecord& record = lists.monitor[static_cast<size_t>(slot)];
            // Slots past the count must be all-zero bytes, so skipped or compacted records must
            // leave nothing behind.
            if (slot < lists.monitorCount())
                EXPECT_EQ(FieldText(record.ipText), lists.monitorView.cell(slot, kMonIp)) << slot;
            else
                EXPECT_TRUE(IsZero(record)) << slot;
        }
    }
};

TEST_F(MonitorFileTest, SaveWritesTheRecordBytesWithoutPasswords) {
    watch(Switch("10.1.1.1", "0012cf000001"));
    watch(GoldenSwitch());
    // watch forced kRowNew, so this sets back the state the golden bytes record.
    lists.monitor[1].rowState = kRowNotAlive;  // declared not alive since
    ASSERT_TRUE(MonitorSave(lists, folder.path()));

    const Bytes file = folder.readFile(text::kMonitorFileName);
    ASSERT_EQ(file.size(), 2 * kDeviceRecordSize);
    // Records are written in slot order, so the golden switch is the second 292-byte block.
    EXPECT_EQ(Bytes(file.begin() + kDeviceRecordSize, file.end()), GoldenBytes());
    EXPECT_EQ(FieldText(lists.monitor[1].password), "secret");  // only the file lacks it
    // The save goes through a temporary sibling file, which must not remain after success.
    EXPECT_FALSE(std::filesystem::exists(folder.filePath("monitor.cfg.tmp")));
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(MonitorFileTest, SavingAnEmptyListLeavesAnEmptyFile) {
    folder.writeFile(text::kMonitorFileName, GoldenBytes());
    // Left by a save that was cut short.
    folder.writeFile(std::string(text::kMonitorFileName) + std::string(kReplacingSuffix), GoldenBytes());
    ASSERT_TRUE(MonitorSave(lists, folder.path()));
    EXPECT_TRUE(folder.readFile(text::kMonitorFileName).empty());
}

// After restore, the record matches the file except for the runtime state. Passwords are zero
// because the file holds none, the row is kRowNew, missedPolls is 0, and replied is 1. The
// not-alive status image survives.
TEST_F(MonitorFileTest, RestoreOfTheGoldenFileGivesTheSwitchFreshlyAnsweredAndStillNotAlive) {
    folder.writeFile(text::kMonitorFileName, GoldenBytes());
    MonitorRestore(lists, ui, folder.path());
    ASSERT_EQ(lists.monitorCount(), 1);
    DeviceRecord expected = GoldenSwitch();
    std::memset(expected.password, 0, sizeof expected.password);
    std::memset(expected.newPassword, 0, sizeof expected.newPassword);
    expected.rowState = kRowNew;
    expected.missedPolls = 0;
    expected.replied = 1;
    EXPECT_EQ(std::memcmp(&lists.monitor[0], &expected, sizeof expected), 0);
    EXPECT_EQ(lists.monitorView.image(0), kNotAliveImage);
    EXPECT_EQ(rowIps(), std::vector<std::string>{"192.168.1.20"});
    EXPECT_TRUE(ui.boxes().empty());
}

// Restore keeps kNotAliveImage and turns any other value, such as 0 or 7, into kNoStatusImage.
// Loading the same file into fresh lists keeps all four values unchanged.
TEST_F(MonitorFileTest, StatusImageNormalisedOnRestoreButKeptOnLoad) {
    std::vector<DeviceRecord> records;
    for (int32_t image : {kNotAliveImage, 0, kNoStatusImage, 7}) {
        records.push_back(Numbered(static_cast<int>(records.size())));
        records.back().statusImage = image;
    }
    folder.writeFile(text::kMonitorFileName, FileOf(records));
    MonitorRestore(lists, ui, folder.path());
    std::vector<int> images;
    for (int slot = 0; slot < 4; ++slot) images.push_back(lists.monitor[static_cast<size_t>(slot)].statusImage);
    EXPECT_EQ(images, (std::vector<int>{kNotAliveImage, kNoStatusImage, kNoStatusImage, kNoStatusImage}));

    auto other = std::make_unique<DeviceLists>();
    InsertMonitorColumns(other->monitorView);
    ui.scriptFileChoice(folder.filePath(text::kMonitorFileName));
    MonitorLoad(*other, ui);
    images.clear();
    for (int slot = 0; slot < 4; ++slot) images.push_back(other->monitor[static_cast<size_t>(slot)].statusImage);
    EXPECT_EQ(images, (std::vector<int>{kNotAliveImage, 0, kNoStatusImage, 7}));
    EXPECT_TRUE(ui.boxes().empty());
}

// An all-zero record and one with ipAddress 0 are skipped on restore. The survivors fill slots 0
// and 1 with no gap.
TEST_F(MonitorFileTest, RestoreLeavesOutRecordsThatCouldNeverBePolled) {
    DeviceRecord noAddress = Switch("10.1.1.3");
    noAddress.ipAddress = 0;
    folder.writeFile(text::kMonitorFileName,
                     FileOf({DeviceRecord{}, Switch("10.1.1.2"), noAddress, Switch("10.1.1.4")}));
    MonitorRestore(lists, ui, folder.path());
    EXPECT_EQ(rowIps(), (std::vector<std::string>{"10.1.1.2", "10.1.1.4"}));
    expectTableMatchesRows();
    EXPECT_TRUE(ui.boxes().empty());
}

// Each case gives a file size, the rows expected, and whether the config-error box appears.
// Restore and load must agree on every case.
struct SizeCase {
    const char* name;
    size_t bytes;  // whole records of distinct switches, or a bare size
    int rows;
    bool configError;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class FileSizes : public MonitorFileTest, public ::testing::WithParamInterface<SizeCase> {};

// Builds enough distinct records to cover the size, then truncates or pads. For example, 291 is
// one record cut short, and 293 is two records cut to 293 bytes.
Bytes FileOfSize(size_t size) {
    std::vector<DeviceRecord> records;
    for (size_t i = 0; i * kDeviceRecordSize < size; ++i) records.push_back(Numbered(static_cast<int>(i)));
    Bytes bytes = FileOf(records);
    bytes.resize(size);
    return bytes;
}

// A size that is not a multiple of 292 gives one config-error box and no rows. At most 256 records
// are taken, in file order, and the 257th raises no box on either path.
TEST_P(FileSizes, RestoreAndLoadReadWholeRecordsOnly) {
    const SizeCase& c = GetParam();
    folder.writeFile(text::kMonitorFileName, FileOfSize(c.bytes));
    const std::vector<RecordedBox> boxes = c.configError ? std::vector{kConfigError} : std::vector<RecordedBox>{};

    MonitorRestore(lists, ui, folder.path());
    EXPECT_EQ(lists.monitorCount(), c.rows);
    EXPECT_EQ(ui.boxes(), boxes);
    expectTableMatchesRows();
    if (c.rows > 0) {
        EXPECT_EQ(lists.monitorView.cell(c.rows - 1, kMonIp), FieldText(Numbered(c.rows - 1).ipText));
    }

    RecordingUi loadUi;
    auto other = std::make_unique<DeviceLists>();
    InsertMonitorColumns(other->monitorView);
    loadUi.scriptFileChoice(folder.filePath(text::kMonitorFileName));
    MonitorLoad(*other, loadUi);
    EXPECT_EQ(other->monitorCount(), c.rows);
    EXPECT_EQ(loadUi.boxes(), boxes);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FileSizes,
    ::testing::Values(SizeCase{"Empty", 0, 0, false}, SizeCase{"OneByteShort", 291, 0, true},
                      SizeCase{"OneRecord", 292, 1, false}, SizeCase{"OneByteOver", 293, 0, true},
                      SizeCase{"FullTable", 292 * 256, 256, false},
                      SizeCase{"OneRecordBeyondTheTable", 292 * 257, 256, false}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

// A missing file, or a directory in its place, restores nothing and raises no box.
TEST_F(MonitorFileTest, RestoreWithoutFileIsSilentAndAWrongSizeEmptiesTheTable) {
    MonitorRestore(lists, ui, folder.path());
    EXPECT_EQ(lists.monitorCount(), 0);
    EXPECT_TRUE(ui.boxes().empty());

    // A folder where the file should be reads as nothing, too.
    std::filesystem::create_directory(folder.filePath(text::kMonitorFileName));
    MonitorRestore(lists, ui, folder.path());
    EXPECT_TRUE(ui.boxes().empty());
}

// With no scripted choice, the dialog is cancelled. It was asked to open an existing .cfg file
// with "monitor.cfg" proposed and no default extension.
TEST_F(MonitorFileTest, LoadAsksForAnExistingCfgAndCancelChangesNothing) {
    watch(Switch("10.1.1.1"));
    MonitorLoad(lists, ui);
    EXPECT_EQ(ui.fileDialogs(), (std::vector<RecordedFileDialog>{
                                    {false, "config File (*.cfg)|*.cfg||", "monitor.cfg", ""}}));
    EXPECT_EQ(rowIps(), std::vector<std::string>{"10.1.1.1"});
    EXPECT_TRUE(ui.boxes().empty());
}

// A folder or a missing path as the chosen file leaves the list unchanged, and no box appears.
TEST_F(MonitorFileTest, LoadOfAnUnreadableFileDoesNothing) {
    watch(Switch("10.1.1.1"));
    ui.scriptFileChoice(folder.path());
    MonitorLoad(lists, ui);
    ui.scriptFileChoice(folder.filePath("gone.cfg"));
    MonitorLoad(lists, ui);
    EXPECT_EQ(rowIps(), std::vector<std::string>{"10.1.1.1"});
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(MonitorFileTest, LoadOfAWrongSizeKeepsTheList) {
    watch(Switch("10.1.1.1", "0012cf000001"));
    watch(Switch("10.1.1.2"));
    // A byte copy of the whole table taken before the load shows that a rejected file alters no
    // slot.
    const auto before = std::make_unique<DeviceTable>(lists.monitor);
    Bytes bytes = FileOf({Switch("10.2.2.2")});
    bytes.push_back(0);
    load(bytes);
    EXPECT_EQ(ui.boxes(), std::vector{kConfigError});
    EXPECT_EQ(std::memcmp(lists.monitor.data(), before->data(), sizeof(DeviceTable)), 0);
    EXPECT_EQ(rowIps(), (std::vector<std::string>{"10.1.1.1", "10.1.1.2"}));
}

// On the second load every record matches a watched address. Each raises its own duplicate-IP box,
// and no row is added.
TEST_F(MonitorFileTest, LoadingTheSameFileTwiceAddsNothingAndWarnsOncePerRecord) {
    const Bytes file =
        FileOf({Switch("10.1.1.1", "0012cf000001"), Switch("10.1.1.2"), Switch("10.1.1.3", "0012cf000003")});
    load(file);
    EXPECT_TRUE(ui.boxes().empty());
    load(file);
    EXPECT_EQ(ui.boxes(), (std::vector{kDuplicateIp, kDuplicateIp, kDuplicateIp}));
    EXPECT_EQ(rowIps(), (std::vector<std::string>{"10.1.1.1", "10.1.1.2", "10.1.1.3"}));
    expectTableMatchesRows();
}

struct LoadCase {
    const char* name;
    std::vector<DeviceRecord> watched;
    std::vector<DeviceRecord> file;
    std::vector<std::string> rows;
    std::vector<RecordedBox> boxes;
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class Duplicates : public MonitorFileTest, public ::testing::WithParamInterface<LoadCase> {};

// Whatever the file says, every loaded row starts with replied 1 and missedPolls 0.
TEST_P(Duplicates, SkippedWithOneWarningEach) {
    const LoadCase& c = GetParam();
    for (const DeviceRecord& record : c.watched) watch(record);
    load(FileOf(c.file));
    EXPECT_EQ(rowIps(), c.rows);
    EXPECT_EQ(ui.boxes(), c.boxes);
    expectTableMatchesRows();
    for (int slot = 0; slot < lists.monitorCount(); ++slot) {
        const DeviceRecord& record = lists.monitor[static_cast<size_t>(slot)];
        EXPECT_EQ(record.replied, 1);
        EXPECT_EQ(record.missedPolls, 0);
    }
}

// Gives a record the marks of a switch that stopped answering, so the test can check that loading
// resets them.
DeviceRecord Stale(DeviceRecord record) {
    record.rowState = kRowNotAlive;
    record.missedPolls = 9;
    record.replied = 0;
    return record;
}

// Duplicates are caught against both watched rows and earlier records of the same file. The
// address is checked before the MAC, so one box names the address match. Records with no MAC never
// match by MAC, and records with no address are skipped silently.
INSTANTIATE_TEST_SUITE_P(
    Load, Duplicates,
    ::testing::Values(
        LoadCase{"SameIpTwiceInTheFile",
                 {},
                 {Stale(Switch("10.1.1.1", "0012cf000001")), Switch("10.1.1.1", "0012cf000002")},
                 {"10.1.1.1"},
                 {kDuplicateIp}},
        LoadCase{"SameMacTwiceInTheFile", {}, {Switch("10.1.1.1", "0012cf000001"), Switch("10.1.1.2", "0012cf000001")},
                 {"10.1.1.1"}, {kDuplicateDevice}},
        LoadCase{"MonitoredMacUnderANewAddress", {Switch("10.1.1.1", "0012cf000001")},
                 {Switch("10.9.9.9", "0012cf000001"), Stale(Switch("10.1.1.3", "0012cf000003"))},
                 {"10.1.1.1", "10.1.1.3"}, {kDuplicateDevice}},
        LoadCase{"AddressCheckedBeforeMac", {Switch("10.1.1.1", "0012cf000001")}, {Switch("10.1.1.1", "0012cf000001")},
                 {"10.1.1.1"}, {kDuplicateIp}},
        LoadCase{"MacLessRecordsAreNeverTheSameDevice", {Switch("10.1.1.1")}, {Switch("10.1.1.2"), Switch("10.1.1.3")},
                 {"10.1.1.1", "10.1.1.2", "10.1.1.3"}, {}},
        LoadCase{"RecordsWithoutAddressAreSkipped", {}, {DeviceRecord{}, Switch("10.1.1.2", "0012cf000002")},
                 {"10.1.1.2"}, {}}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

// With 250 watched, only 6 of the 12 new records fit, ending with Numbered(255). The duplicate box
// comes first, then a single list-full box.
TEST_F(MonitorFileTest, LoadNeverGrowsTheListPast256AndSaysSoOnce) {
    for (int i = 0; i < 250; ++i) watch(Numbered(i));
    std::vector<DeviceRecord> file = {Numbered(0)};  // a duplicate is still reported
    for (int i = 250; i < 262; ++i) file.push_back(Numbered(i));
    load(FileOf(file));
    EXPECT_EQ(lists.monitorCount(), kTableSlots);
    EXPECT_EQ(ui.boxes(), (std::vector{kDuplicateIp, kListFull}));
    EXPECT_EQ(lists.monitorView.cell(kTableSlots - 1, kMonIp), FieldText(Numbered(255).ipText));
    expectTableMatchesRows();
}

// The first call finds no scripted choice and returns false. Both calls request a save dialog
// proposing "Default.cfg" with extension "cfg", and the default monitor file is never written.
TEST_F(MonitorFileTest, SaveAsProposesDefaultCfgAndWritesTheChosenFile) {
    watch(GoldenSwitch());
    ASSERT_FALSE(MonitorSaveAs(lists, ui));  // cancelled
    const std::string chosen = folder.filePath("site-a.cfg");
    ui.scriptFileChoice(chosen);
    ASSERT_TRUE(MonitorSaveAs(lists, ui));
    const RecordedFileDialog request{true, "config File (*.cfg)|*.cfg||", "Default.cfg", "cfg"};
    EXPECT_EQ(ui.fileDialogs(), (std::vector{request, request}));
    EXPECT_EQ(folder.readFile("site-a.cfg").size(), kDeviceRecordSize);
    EXPECT_FALSE(std::filesystem::exists(folder.filePath(text::kMonitorFileName)));
    EXPECT_TRUE(ui.boxes().empty());
}

enum class Obstacle { FolderAtTemporary, FolderAtTarget, MissingFolder };
struct FailCase {
    const char* name;
    Obstacle obstacle;
};
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class FailingSave : public MonitorFileTest, public ::testing::WithParamInterface<FailCase> {};

// Each obstacle makes the save fail. MonitorSave reports failure only through its result, with no
// box, and leaves no regular temporary file.
TEST_P(FailingSave, LeavesThePreviousFileAsItWas) {
    watch(Switch("10.1.1.1"));
    const std::string target = folder.filePath("keep/monitor.cfg");
    folder.writeFile("keep/monitor.cfg", GoldenBytes());
    // MonitorSave is given the folder, not the file path; the file name inside it is fixed.
    std::string directory = folder.filePath("keep");  // the settings folder
    switch (GetParam().obstacle) {
    case Obstacle::FolderAtTemporary:
        std::filesystem::create_directory(target + std::string(kReplacingSuffix));
        break;
    case Obstacle::FolderAtTarget:
        std::filesystem::remove(target);
        std::filesystem::create_directory(target);
        break;
    case Obstacle::MissingFolder: directory = folder.filePath("nowhere"); break;
    }
    EXPECT_FALSE(MonitorSave(lists, directory));
    // When the target path is a folder, there is no previous file to compare.
    if (GetParam().obstacle != Obstacle::FolderAtTarget) {
        EXPECT_EQ(folder.readFile("keep/monitor.cfg"), GoldenBytes());
    }
    EXPECT_FALSE(std::filesystem::is_regular_file(target + std::string(kReplacingSuffix)));
    EXPECT_TRUE(ui.boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Obstacles, FailingSave,
                         ::testing::Values(FailCase{"FolderAtTheTemporaryPath", Obstacle::FolderAtTemporary},
                                           FailCase{"FolderAtTheFilePath", Obstacle::FolderAtTarget},
                                           FailCase{"SettingsFolderMissing", Obstacle::MissingFolder}),
                         [](const ::testing::TestParamInfo<FailCase>& info) { return std::string(info.param.name); });

// The main window restores at start, before the endpoints open, and routes
// the three menu commands.
class MainWindowMonitorFile : public ::testing::Test {
protected:
    TempDir folder;
    testing::FakeNetwork net{15002};
    RecordingUi ui;
    testing::VirtualScheduler clock;
    // Members are built in declaration order, so the network, UI and clock exist before program,
    // and program exists before dialog and the lists reference.
    Program program{net, ui, clock};
    testing::FakeDialogView view;
    MainDialog dialog{program};
    DeviceLists& lists = *program.lists;

    // The settings folder must be set before init, because init reads both the settings file and
    // the monitor file from it.
    void start() {
        folder.writeFile("define.ecf", BuildSettingsFile(0x5A524E01, 15000));
        program.settingsDirectory = folder.path();
        dialog.attach(&view);
        dialog.init(view);
    }
};

TEST_F(MainWindowMonitorFile, StartUpRestoresTheSavedListBeforeOpeningTheEndpoints) {
    folder.writeFile(text::kMonitorFileName, FileOf({Switch("10.1.1.1"), Switch("10.1.1.2")}));
    start();
    EXPECT_EQ(lists.monitorCount(), 2);
    EXPECT_TRUE(ui.boxes().empty());
    EXPECT_NE(program.endpoints.unicastSocket(), kInvalidSocket);
}

// The box hook records socket state at the moment the config error is shown. Both sockets are then
// still closed, and they open once the box returns.
TEST_F(MainWindowMonitorFile, AWrongSizeIsReportedWhileNoEndpointIsOpenYet) {
    folder.writeFile(text::kMonitorFileName, Bytes(291));
    bool endpointsClosed = false;
    ui.whileBoxOpen([&](const RecordedBox&) {
        endpointsClosed = program.endpoints.broadcastSocket() == kInvalidSocket &&
                          program.endpoints.unicastSocket() == kInvalidSocket;
    });
    start();
    EXPECT_EQ(ui.boxes(), std::vector{kConfigError});
    EXPECT_TRUE(endpointsClosed);
    EXPECT_EQ(lists.monitorCount(), 0);
    EXPECT_NE(program.endpoints.broadcastSocket(), kInvalidSocket);
}

TEST_F(MainWindowMonitorFile, MenuCommandsSaveSaveAsAndLoad) {
    start();
    lists.monitor[0] = Switch("10.1.1.1");
    lists.monitor[0].rowState = kRowNew;
    RefreshMonitorRow(lists, 0);

    dialog.command(res::kMenuMonitorSave);
    EXPECT_EQ(folder.readFile(text::kMonitorFileName).size(), kDeviceRecordSize);

    ui.scriptFileChoice(folder.filePath("copy.cfg"));
    dialog.command(res::kMenuMonitorSaveAs);
    EXPECT_EQ(folder.readFile("copy.cfg"), folder.readFile(text::kMonitorFileName));

    folder.writeFile("more.cfg", FileOf({Switch("10.1.1.1"), Switch("10.1.1.5")}));
    ui.scriptFileChoice(folder.filePath("more.cfg"));
    dialog.command(res::kMenuMonitorLoad);
    EXPECT_EQ(lists.monitorCount(), 2);
    EXPECT_EQ(ui.boxes(), std::vector{kDuplicateIp});
    EXPECT_EQ(ui.fileDialogs().size(), 2u);
    EXPECT_FALSE(view.endedWith);
}

}  // namespace
}  // namespace tamblor
