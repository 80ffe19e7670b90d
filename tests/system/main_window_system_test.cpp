// The real program's main window (offscreen) against simulated switches:
// clicks on its buttons and rows, real sockets, real dialogs.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/device_rows.h"
#include "app/program.h"
#include "platform/qt/dialog_host.h"
#include "platform/qt/host_list_view.h"
#include "platform/qt/ipv4_address_edit.h"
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

// Written into the settings file below, so the program starts with this manager id.
constexpr uint32_t kManagerId = 0x5A524E01;
constexpr uint16_t kBasePort = 16000;  // apart from the other system tests
constexpr int kFleet = 30;

// Clicks the centre of the row's column 1 through the viewport; Control as modifier extends the
// selection instead of replacing it.
void ClickRow(HostListView* view, int row, Qt::KeyboardModifiers modifiers) {
    // visualRect is in viewport coordinates, which is why the click is sent to viewport() rather
    // than the view.
    const QRect rect = view->visualRect(view->model()->index(row, 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, rect.center());
}

// Starts the real program on a settings file, discovers 30 switches, moves three to the monitor
// list by mouse, then adds a fourth by typing its address.
TEST(MainWindowSystem, DiscoverAddThreeAndTypeOne) {
    TAMBLOR_REQUIRE_ISOLATED_NETWORK();
    TempDir folder;
    // The settings file must exist before RunProgram starts the program, so it picks up this
    // manager id and base port.
    folder.writeFile("define.ecf", BuildSettingsFile(kManagerId, kBasePort));
    SwitchSim sim({"--count", QString::number(kFleet), "--base-port", QString::number(kBasePort), "--loader", "1"});
    ASSERT_TRUE(sim.ready()) << sim.errors().toStdString();

    bool scenarioDone = false;
    const int result = RunProgram(folder.path(), [&](Program& program, DialogHost& window) {
        DialogHost* host = &window;
        DeviceLists& lists = *program.lists;
        auto* discoveryView = qobject_cast<HostListView*>(host->control(res::kDiscoveryList));
        ASSERT_NE(discoveryView, nullptr);

        QTest::mouseClick(host->control(res::kDiscoveryButton), Qt::LeftButton);
        // All 30 are filed because, unlike the discovery test, no switch is watched in advance.
        ASSERT_TRUE(RunUntil([&] { return lists.discoveryCount() == kFleet; })) << lists.discoveryCount();
        ASSERT_EQ(discoveryView->model()->rowCount(), kFleet);
        testing::RunFor(100);
        // The screenshot is saved into the build folder and checks nothing.
        host->grab().save(QStringLiteral(TAMBLOR_BUILD_DIR "/main-window.png"));

        // Three rows selected by mouse, then moved to the monitor list.
        const std::string macs[3] = {lists.discoveryView.cell(2, kDisMac), lists.discoveryView.cell(5, kDisMac),
                                     lists.discoveryView.cell(9, kDisMac)};
        ClickRow(discoveryView, 2, Qt::NoModifier);
        ClickRow(discoveryView, 5, Qt::ControlModifier);
        ClickRow(discoveryView, 9, Qt::ControlModifier);
        // The two Control-clicks extend the plain click's selection to rows 2, 5 and 9.
        ASSERT_EQ(lists.discoveryView.selectedRows(), (std::vector<int>{2, 5, 9}));
        QTest::mouseClick(host->control(res::kAddToMonitorButton), Qt::LeftButton);
        ASSERT_EQ(lists.monitorCount(), 3);
        EXPECT_EQ(lists.discoveryCount(), kFleet - 3);
        // Monitor rows follow the order of the selected discovery rows.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(lists.monitorView.cell(i, kMonMac), macs[i]);
        EXPECT_EQ(qobject_cast<HostListView*>(host->control(res::kMonitorList))->model()->rowCount(), 3);

        // "Add item": the Remote IP dialog opens modally; type and apply.
        bool typed = false;
        // The dialog runs a modal loop inside the click below, which returns only when it closes;
        // this zero-delay timer runs inside that loop and drives the dialog.
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(RunUntil([] { return QApplication::activeModalWidget() != nullptr; }));
            DialogHost* remote = HostOf(QApplication::activeModalWidget(), res::kRemoteIpDialog);
            ASSERT_NE(remote, nullptr);
            // Closed by Apply, or by Cancel when a check below fails.
            struct Close {
                DialogHost* dialog;
                ~Close() {
                    if (!dialog->ended()) QTest::mouseClick(dialog->control(kIdCancel), Qt::LeftButton);
                }
            } close{remote};
            auto* edit = qobject_cast<Ipv4AddressEdit*>(remote->control(res::kRemoteIpAddress));
            ASSERT_NE(edit, nullptr);
            const char* parts[4] = {"10", "0", "0", "1"};
            // Each octet is typed into its own field.
            for (int i = 0; i < 4; ++i) QTest::keyClicks(edit->field(i), parts[i]);
            ASSERT_EQ(edit->address(), 0x0A000001u);
            QTest::mouseClick(remote->control(kIdOk), Qt::LeftButton);
            typed = true;
        });
        QTest::mouseClick(host->control(res::kAddItemButton), Qt::LeftButton);
        // Checked after mouseClick returns, which is after the modal dialog has closed.
        EXPECT_TRUE(typed);
        ASSERT_EQ(lists.monitorCount(), 4);
        EXPECT_EQ(lists.monitorView.cell(3, kMonIp), "10.0.0.1");
        // A record added by address has no reply yet, so its version reads as zeros.
        EXPECT_EQ(lists.monitorView.cell(3, kMonVersion), "0.000.000");
        scenarioDone = true;
    });
    // False here means the scenario was left early by a failed ASSERT; Exit was clicked anyway.
    EXPECT_TRUE(scenarioDone);
    EXPECT_EQ(result, kIdOk) << "ended by its Exit button";
}

}  // namespace
}  // namespace tamblor
