// The real main window's logic in the real host (offscreen), on the
// in-memory network: keys, clicks in both lists, a box it shows.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "app/device_rows.h"
#include "app/main_dialog.h"
#include "app/program.h"
#include "app/texts.h"
#include "platform/qt/dialog_host.h"
#include "platform/qt/host_list_view.h"
#include "platform/qt/qt_ui_ops.h"
#include "protocol/settings_file.h"
#include "resources/resource_ids.h"
#include "tests/support/fake_network.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_scheduler.h"

namespace tamblor {
namespace {

using testing::FakeNetwork;
using testing::TempDir;
using testing::VirtualScheduler;

// Members are built in declaration order, so program is built from net, ui and clock, logic from
// program, and lists binds to the object behind program.lists; reordering these fields would hand
// references to objects not yet constructed.
class MainWindowTest : public ::testing::Test {
protected:
    TempDir folder;
    FakeNetwork net{15002};
    VirtualScheduler clock;
    QtUiOps ui;
    Program program{net, ui, clock};
    MainDialog logic{program};
    std::unique_ptr<DialogHost> host;
    DeviceLists& lists = *program.lists;

    // Writes the settings file and points the program at its folder before the host starts, then
    // shows the window and fills three rows in each list.
    void SetUp() override {
        folder.writeFile("define.ecf", BuildSettingsFile(0x5A524E01, 15000));
        program.settingsDirectory = folder.path();
        host = std::make_unique<DialogHost>(*FindTemplate(res::kMainDialog), logic);
        ASSERT_TRUE(host->start());
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        for (int i = 0; i < 3; ++i) {
            DeviceRecord r{};
            SetFieldText(r.macText, "02000000000" + std::to_string(i));
            SetFieldText(r.ipText, "127.0.0." + std::to_string(10 + i));
            r.ipAddress = 0x7F00000A + i;
            lists.discovery[i] = r;
            RefreshDiscoveryRow(lists, i);
            SetFieldText(r.ipText, "127.0.1." + std::to_string(10 + i));
            r.ipAddress = 0x7F00010A + i;
            lists.monitor[i] = r;
            RefreshMonitorRow(lists, i);
        }
    }
    // Closes the window only if it has not already ended, so a test that ends it is not closed a
    // second time.
    void TearDown() override {
        if (!host->ended()) logic.closeRequested();
    }
    HostListView* listView(int id) { return qobject_cast<HostListView*>(host->control(id)); }
    // Clicks the centre of column 1 of the row on the viewport, which is where Qt item views take
    // mouse events; passing Qt::ControlModifier adds the row to the selection instead of replacing
    // it.
    void clickRow(int listId, int row, Qt::KeyboardModifiers modifiers = {}) {
        HostListView* view = listView(listId);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers,
                          view->visualRect(view->model()->index(row, 1)).center());
    }
};

// Return, Escape and Enter are sent to a button, a list and the exit button; none of them may
// close the window or send anything on the network.
TEST_F(MainWindowTest, EnterAndEscapeLeaveTheWindowOpen) {
    for (int id : {res::kDiscoveryButton, res::kMonitorList, res::kExitButton}) {
        host->control(id)->setFocus();
        QTest::keyClick(host->control(id), Qt::Key_Return);
        QTest::keyClick(host->control(id), Qt::Key_Escape);
        QTest::keyClick(host->control(id), Qt::Key_Enter);
    }
    EXPECT_FALSE(host->ended());
    EXPECT_TRUE(host->isVisible());
    EXPECT_EQ(net.sent().size(), 0u) << "Enter on the Discovery button pressed nothing";
}

// Checks both the lists' own selection state and the Qt selection models, so the model and the
// view must agree after each click.
TEST_F(MainWindowTest, ARowClickedInOneListClearsTheOtherListsSelection) {
    clickRow(res::kDiscoveryList, 0);
    clickRow(res::kDiscoveryList, 2, Qt::ControlModifier);
    ASSERT_EQ(lists.discoveryView.selectedRows(), (std::vector<int>{0, 2}));
    clickRow(res::kMonitorList, 1);
    EXPECT_EQ(lists.monitorView.selectedRows(), std::vector<int>{1});
    EXPECT_EQ(lists.discoveryView.selectedCount(), 0);
    EXPECT_TRUE(listView(res::kDiscoveryList)->selectionModel()->selectedRows().isEmpty()) << "the view follows";
    clickRow(res::kDiscoveryList, 1);
    EXPECT_EQ(lists.monitorView.selectedCount(), 0);
    EXPECT_EQ(listView(res::kMonitorList)->selectionModel()->selectedRows().size(), 0);
}

// The delete button opens a warning box and blocks in its event loop, so the answer is queued
// before the click; the zero-delay timer fires inside that loop, reads the box and presses Cancel,
// which leaves all three monitor rows in place.
TEST_F(MainWindowTest, AModalBoxOfTheWindowAppearsAndIsAnswered) {
    clickRow(res::kMonitorList, 0);
    QString seen;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = box->text();
        EXPECT_EQ(box->windowTitle(), QString::fromLatin1(text::kCaptionWarning.data(), int(text::kCaptionWarning.size())));
        box->button(QMessageBox::Cancel)->click();
    });
    QTest::mouseClick(host->control(res::kDeleteItemButton), Qt::LeftButton);
    EXPECT_EQ(seen.toStdString(), text::kConfirmDelete);
    EXPECT_EQ(lists.monitorCount(), 3) << "answered Cancel";
}

}  // namespace
}  // namespace tamblor
