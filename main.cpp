// tamblor: the program. The main window runs until one of its exits ends
// it; everything else happens on this thread's event loop.
#include <QApplication>
#include <QWidget>

#include "app/main_dialog.h"
#include "app/program.h"
#include "app/texts.h"
#include "platform/qt/qt_images.h"
#include "platform/qt/qt_scheduler.h"
#include "platform/qt/qt_socket_ops.h"
#include "platform/qt/qt_ui_ops.h"
#include "protocol/settings_file.h"
#include "resources/resource_ids.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(tamblor::kApplicationName.data(),
                                                        int(tamblor::kApplicationName.size())));
    QApplication::setWindowIcon(tamblor::ResourceIcon(tamblor::res::kProgramIcon));
    tamblor::QtSocketOps sockets;
    tamblor::QtScheduler scheduler;
    tamblor::QtUiOps ui;
    tamblor::Program program(sockets, ui, scheduler);
    program.settingsDirectory =
        tamblor::SettingsDirectory(QCoreApplication::applicationFilePath().toStdString());
    tamblor::MainDialog mainDialog(program);
    ui.runMainWindow(mainDialog, tamblor::res::kMainDialog);
    program.closeEndpoints();
    return 0;
}
