// The event log: time stamps, the exact bytes of each kind of line, the
// writer's failures and the two menu commands.
#include "storage/event_log.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/main_dialog.h"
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

using testing::FakeDialogView;
using testing::FakeNetwork;
using testing::RecordedBox;
using testing::RecordingUi;
using testing::TempDir;
using testing::VirtualScheduler;

// Expected box for a missing log folder: error caption and icon, an Ok button, owned by the
// application.
const RecordedBox kNotExistBox{std::string(text::kEventLogNotExist), std::string(text::kCaptionError),
                               MessageIcon::Error, MessageButtons::Ok, BoxOwner::Application};

// Turns file bytes into a string so mismatches print readably.
std::string Text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Month/day/year and a 24-hour time, each field zero-padded, so every stamp has the fixed length
// kLogTimeLength (19 characters here).
TEST(FormatLogTime, MonthDayYearThenTwentyFourHourClock) {
    struct Case {
        LocalTime time;
        const char* expected;
    };
    for (const Case& c : {Case{{2006, 1, 1, 0, 0, 0}, "01/01/2006 00:00:00"},
                          Case{{2026, 12, 15, 9, 30, 5}, "12/15/2026 09:30:05"},
                          Case{{1999, 10, 31, 23, 59, 59}, "10/31/1999 23:59:59"}}) {
        const std::string stamp = FormatLogTime(c.time);
        EXPECT_EQ(stamp, c.expected);
        EXPECT_EQ(stamp.size(), kLogTimeLength);
    }
}

// Each rest starts with a space and the address and ends in CR LF. Not-alive, upgrade-fail and
// upgrade-error lines keep a space before CR LF, and trap lines do not. An upgrade error text of
// 120 characters is cut to 99.
TEST(EventLogLines, RestOfEachKindOfLine) {
    struct Case {
        const char* name;
        std::string rest;
        std::string expected;
    };
    const std::string longMessage(120, 'm');
    for (const Case& c :
         {Case{"NotAlive", NotAliveLineRest("192.168.1.20"), " 192.168.1.20 Not alive \r\n"},
          Case{"Trap", TrapLineRest("10.0.0.7", "Port 3 link down"), " 10.0.0.7 Trap :Port 3 link down\r\n"},
          Case{"TrapEmptyText", TrapLineRest("10.0.0.7", ""), " 10.0.0.7 Trap :\r\n"},
          Case{"UpgradeFail", UpgradeFailLineRest("10.0.0.8", 5120, 1048576),
               " 10.0.0.8 Upgrade fail, translate 5120/1048576 bytes \r\n"},
          Case{"UpgradeError", UpgradeErrorLineRest("10.0.0.8", "File not found"), " 10.0.0.8 File not found \r\n"},
          Case{"UpgradeErrorCut", UpgradeErrorLineRest("10.0.0.8", longMessage),
               " 10.0.0.8 " + std::string(99, 'm') + " \r\n"}}) {
        EXPECT_EQ(c.rest, c.expected) << c.name;
    }
}

// The log is built over directory, and the tests later point directory at another folder; the log
// then writes there, so it takes the folder at each call.
class EventLogTest : public ::testing::Test {
protected:
    TempDir folder;
    std::string directory = folder.path();
    RecordingUi ui;
    EventLog log{directory, ui};

    [[nodiscard]] bool exists() const { return std::filesystem::exists(log.path()); }
    [[nodiscard]] std::string content() const { return Text(folder.readFile(text::kEventLogFileName)); }
};

// The file is syslog.log in the folder. appendLine writes the stamp and then the rest, which
// brings its own leading space, so the two pieces join without a separator.
TEST_F(EventLogTest, AppendsCreateTheFileAndAddAtItsEnd) {
    EXPECT_EQ(log.path(), folder.filePath("syslog.log"));
    EXPECT_EQ(log.append("01/01/2006 00:00:00 10.0.0.1 Not alive \r\n"), 0);
    EXPECT_EQ(log.appendLine("01/01/2006 00:00:05", " 10.0.0.1 Trap :up\r\n"), 0);
    const std::vector<uint8_t> golden = {
        '0', '1', '/', '0', '1', '/', '2', '0', '0', '6', ' ', '0', '0', ':', '0', '0', ':', '0', '0', ' ',
        '1', '0', '.', '0', '.', '0', '.', '1', ' ', 'N', 'o', 't', ' ', 'a', 'l', 'i', 'v', 'e', ' ', 0x0D, 0x0A,
        '0', '1', '/', '0', '1', '/', '2', '0', '0', '6', ' ', '0', '0', ':', '0', '0', ':', '0', '5', ' ',
        '1', '0', '.', '0', '.', '0', '.', '1', ' ', 'T', 'r', 'a', 'p', ' ', ':', 'u', 'p', 0x0D, 0x0A};
    EXPECT_EQ(folder.readFile(text::kEventLogFileName), golden);
    EXPECT_TRUE(ui.boxes().empty());
}

// Each failing write returns -1 and shows the box. appendLine writes two pieces, so it shows two
// boxes, and the missing folder is never created.
TEST_F(EventLogTest, MissingFolderShowsTheBoxOncePerAppendAndTwicePerTwoPieceLine) {
    directory = folder.filePath("gone");
    EXPECT_EQ(log.append("x"), -1);
    EXPECT_EQ(ui.boxes(), std::vector<RecordedBox>{kNotExistBox});
    ui.clear();
    EXPECT_EQ(log.appendLine("01/01/2006 00:00:00", " 10.0.0.1 Trap :x\r\n"), -1);
    EXPECT_EQ(ui.boxes(), (std::vector<RecordedBox>{kNotExistBox, kNotExistBox}));
    EXPECT_FALSE(std::filesystem::exists(directory));
}

// The folder appears while the first box is open, and appendLine then writes the whole line with a
// single box, so the stamp is not written on its own first.
TEST_F(EventLogTest, LineWrittenWholeWhenTheFolderAppearsDuringTheFirstBox) {
    directory = folder.filePath("late");
    ui.whileBoxOpen([&](const RecordedBox&) { std::filesystem::create_directory(directory); });
    EXPECT_EQ(log.appendLine("01/01/2006 00:00:00", " 10.0.0.1 Trap :x\r\n"), 0);
    EXPECT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(Text(folder.readFile("late/syslog.log")), "01/01/2006 00:00:00 10.0.0.1 Trap :x\r\n")
        << "never the rest of a line without its time stamp";
}

// Clear creates a missing file and empties an existing one. Repeating it is harmless and shows no
// box.
TEST_F(EventLogTest, ClearLeavesAnEmptyFileWhateverWasThere) {
    log.clear();
    EXPECT_TRUE(exists()) << "a missing file is created";
    EXPECT_EQ(content(), "");
    ASSERT_EQ(log.append("line\r\n"), 0);
    log.clear();
    log.clear();
    EXPECT_EQ(content(), "");
    EXPECT_TRUE(ui.boxes().empty());
}

// With the folder missing, clear and view stay silent. view still asks the desktop to open the
// file path even though opening fails.
TEST_F(EventLogTest, ClearAndViewReportNothingWithoutTheFolder) {
    directory = folder.filePath("gone");
    log.clear();
    ui.desktopOpens = false;
    log.view();
    EXPECT_TRUE(ui.boxes().empty());
    EXPECT_EQ(ui.opened, std::vector<std::string>{folder.filePath("gone/syslog.log")});
}

// The two menu commands of the main window.
class EventLogMenuTest : public ::testing::Test {
protected:
    TempDir folder;
    FakeNetwork net{15002};
    RecordingUi ui;
    VirtualScheduler clock;
    Program program{net, ui, clock};
    FakeDialogView view;
    MainDialog dialog{program};

    // The settings file is written and the settings directory set before the dialog attaches and
    // initializes; the log commands then work on syslog.log in that same folder.
    void SetUp() override {
        folder.writeFile("define.ecf", BuildSettingsFile(0x5A524E01, 15000));
        program.settingsDirectory = folder.path();
        dialog.attach(&view);
        dialog.init(view);
    }
};

// Both menu commands go through dialog.command: view opens the file's path, and clear leaves it
// empty.
TEST_F(EventLogMenuTest, ViewLogOpensTheFileAndClearLogEmptiesIt) {
    folder.writeFile("syslog.log", "12/15/2026 09:30:00 10.0.0.1 Not alive \r\n");
    dialog.command(res::kMenuViewLog);
    EXPECT_EQ(ui.opened, std::vector<std::string>{folder.filePath("syslog.log")});
    dialog.command(res::kMenuClearLog);
    EXPECT_TRUE(folder.readFile("syslog.log").empty());
    EXPECT_TRUE(ui.boxes().empty());
}

}  // namespace
}  // namespace tamblor
