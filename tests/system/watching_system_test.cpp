// Watching and keeping with the real program (offscreen) and simulated
// switches: a silent switch is declared not alive and recovers, a trap
// lights the indicator, is logged and listed, and a saved monitor list
// comes back at the next start. Real timers: this test takes a while.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/device_rows.h"
#include "app/program.h"
#include "platform/qt/dialog_host.h"
#include "platform/qt/host_list_view.h"
#include "platform/qt/qt_images.h"
#include "protocol/settings_file.h"
#include "resources/resource_ids.h"
#include "tests/support/temp_dir.h"
#include "tests/system/system_support.h"

namespace tamblor {
namespace {

using testing::HostOf;
using testing::RunProgram;
using testing::RunUntil;
using testing::SwitchSim;
using testing::TempDir;

// Written into the settings file, so the program filters replies by this manager id.
constexpr uint32_t kManagerId = 0x5A524E01;
constexpr uint16_t kBasePort = 17000;  // apart from the other system tests
// Addresses of the first two simulated switches: switch 0 is silenced, switch 1 sends the trap.
const std::string kSilentIp = "127.0.0.10";
const std::string kTrapIp = "127.0.0.11";

// The indicator label's pixmap and the resource bitmap are compared as images; a missing or
// non-label control gives false.
bool ShowsBitmap(DialogHost* host, int bitmapId) {
    auto* label = qobject_cast<QLabel*>(host->control(res::kTrapIndicator));
    return label && label->pixmap().toImage() == BitmapPixmap(bitmapId).toImage();
}

// The whole log file is read on each call, so each check sees the lines written so far.
std::string Log(const TempDir& folder) {
    const std::vector<uint8_t> bytes = folder.readFile("syslog.log");
    return std::string(bytes.begin(), bytes.end());
}

// The row whose IP cell equals ip, or -1 when none does.
int RowOf(const ListModel& view, const std::string& ip) {
    for (int row = 0; row < view.rowCount(); ++row)
        if (view.cell(row, kMonIp) == ip) return row;
    return -1;
}

// Runs the program twice on the same folder: the first run covers liveness, traps and saving, the
// second the reload.
TEST(WatchingSystem, NotAliveRecoveryTrapAndRestart) {
    TAMBLOR_REQUIRE_ISOLATED_NETWORK();
    TempDir folder;
    folder.writeFile("define.ecf", BuildSettingsFile(kManagerId, kBasePort));
    SwitchSim sim({"--count", "3", "--base-port", QString::number(kBasePort)});
    ASSERT_TRUE(sim.ready()) << sim.errors().toStdString();

    const int result = RunProgram(folder.path(), [&](Program& program, DialogHost& window) {
        DialogHost* host = &window;
        DeviceLists& lists = *program.lists;
        const auto discover = [&] { QTest::mouseClick(host->control(res::kDiscoveryButton), Qt::LeftButton); };
        discover();
        // The fleet has three switches, and all three must be filed.
        ASSERT_TRUE(RunUntil([&] { return lists.discoveryCount() == 3; }));
        // The first two switches go under watch.
        auto* discoveryView = qobject_cast<HostListView*>(host->control(res::kDiscoveryList));
        for (int row : {0, 1}) {
            // A plain click on row 0, then a Control-click on row 1, selects both.
            QTest::mouseClick(discoveryView->viewport(), Qt::LeftButton, row ? Qt::ControlModifier : Qt::NoModifier,
                              discoveryView->visualRect(discoveryView->model()->index(row, 1)).center());
        }
        QTest::mouseClick(host->control(res::kAddToMonitorButton), Qt::LeftButton);
        ASSERT_EQ(lists.monitorCount(), 2);

        // Silenced, it misses the broadcasts that count as poll cycles,
        // then the re-polls of the liveness ticks.
        sim.command("silence 0");
        // The two clicks add missed broadcasts at once; the rest of the count comes from the
        // program's own ticks, hence the 60 s limit.
        discover();
        discover();
        ASSERT_TRUE(RunUntil([&] { return lists.monitorView.image(RowOf(lists.monitorView, kSilentIp)) == 1; }, 60000))
            << "never declared not alive";
        EXPECT_NE(Log(folder).find(" " + kSilentIp + " Not alive \r\n"), std::string::npos) << Log(folder);
        // -1 is the image of a row with no status image.
        EXPECT_EQ(lists.monitorView.image(RowOf(lists.monitorView, kTrapIp)), -1) << "the other one answers";

        sim.command("wake 0");
        // After waking, one discovery round is enough for its answer to clear the image.
        discover();
        ASSERT_TRUE(RunUntil([&] { return lists.monitorView.image(RowOf(lists.monitorView, kSilentIp)) == -1; }, 20000))
            << "the answer did not take the image away";

        // A trap from the other switch.
        ASSERT_TRUE(ShowsBitmap(host, res::kTrapIdleBitmap));
        // Asks the simulator to send switch 1's trap with the text "port 4 link down".
        sim.command("trap 1 port 4 link down");
        ASSERT_TRUE(RunUntil([&] { return ShowsBitmap(host, res::kTrapArrivedBitmap); }));
        // A trap line puts "Trap :" between the address and the text and ends with CR LF.
        EXPECT_NE(Log(folder).find(" " + kTrapIp + " Trap :port 4 link down\r\n"), std::string::npos) << Log(folder);

        int listed = -1;
        std::string event;
        // The trap dialog is modal, so it is driven from a zero-delay timer that runs inside its
        // loop.
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(RunUntil([] { return QApplication::activeModalWidget() != nullptr; }));
            DialogHost* window = HostOf(QApplication::activeModalWidget(), res::kTrapInfoDialog);
            ASSERT_NE(window, nullptr);
            auto* list = qobject_cast<HostListView*>(window->control(res::kTrapList));
            listed = list->model()->rowCount();
            // Column 3 of the trap list holds the event text.
            if (listed > 0) event = list->model()->index(0, 3).data().toString().toStdString();
            // OK is clicked whatever the row count, so the dialog closes and the click below
            // returns.
            QTest::mouseClick(window->control(kIdOk), Qt::LeftButton);
        });
        QTest::mouseClick(host->control(res::kViewTrapButton), Qt::LeftButton);
        EXPECT_EQ(listed, 1);
        EXPECT_EQ(event, "port 4 link down");
        // Viewing the traps resets the indicator to idle.
        EXPECT_TRUE(ShowsBitmap(host, res::kTrapIdleBitmap));

        // Saves the monitor list to monitor.cfg before Exit, for the second run to load.
        host->menuAction(res::kMenuMonitorSave)->trigger();
    });
    // kIdOk is the result when the window ends by its Exit button.
    EXPECT_EQ(result, kIdOk);

    // Two 292-byte records, one per watched switch.
    EXPECT_EQ(folder.readFile("monitor.cfg").size(), 2u * 292u);
    // Second run on the same folder: the saved monitor list is loaded at start.
    RunProgram(folder.path(), [&](Program& program, DialogHost&) {
        const ListModel& view = program.lists->monitorView;
        ASSERT_EQ(view.rowCount(), 2);
        EXPECT_EQ(view.cell(0, kMonIp), kSilentIp);
        EXPECT_EQ(view.cell(1, kMonIp), kTrapIp);
        // The system name survives the save and reload.
        EXPECT_EQ(view.cell(1, kMonSystem), "switch-002");
    });
}

}  // namespace
}  // namespace tamblor
