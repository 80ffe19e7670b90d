// tamblor: the program. The application object runs the main window until
// one of its exits ends it; everything happens on this thread's event loop.
#include <QApplication>
#include <QWidget>

#include "app/main_dialog.h"
#include "app/program.h"
#include "platform/qt/qt_images.h"
#include "platform/qt/qt_scheduler.h"
#include "platform/qt/qt_socket_ops.h"
#include "platform/qt/qt_ui_ops.h"
#include "protocol/settings_file.h"
#include "resources/resource_ids.h"

namespace tamblor {

class UtilityApp final : public QApplication {
public:
    UtilityApp(int& argc, char** argv) : QApplication(argc, argv) {
        setApplicationName(QString::fromLatin1(kApplicationName.data(), int(kApplicationName.size())));
        setWindowIcon(ResourceIcon(res::kProgramIcon));
    }

    // Runs the main window; when it ends, the program ends. Nothing is saved
    // on the way out.
    int initInstance() {
        QtSocketOps sockets;
        QtScheduler scheduler;
        QtUiOps ui;
        Program program(sockets, ui, scheduler);
        program.settingsDirectory = SettingsDirectory(applicationFilePath().toStdString());
        MainDialog mainDialog(program);
        ui.runMainWindow(mainDialog, res::kMainDialog);
        program.closeEndpoints();
        return 0;
    }
};

}  // namespace tamblor

int main(int argc, char** argv) {
    tamblor::UtilityApp app(argc, argv);
    return app.initInstance();
}
