// tamblor-probe: one discovery without the window. Loads cfg/define.ecf
// beside the program, broadcasts a discovery request, lists what answers
// within the wait, and exits. Handy on a server without a desktop.
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/device_rows.h"
#include "app/program.h"
#include "platform/qt/qt_scheduler.h"
#include "platform/qt/qt_socket_ops.h"
#include "protocol/settings_file.h"

namespace {

class ConsoleUi final : public tamblor::UiOps {
public:
    // Every message box goes to stderr as "[caption] text" and is answered Ok at once, so nothing
    // waits for a person.
    tamblor::MessageAnswer messageBox(std::string_view text, std::string_view caption, tamblor::MessageIcon,
                                      tamblor::MessageButtons, tamblor::BoxOwner) override {
        std::fprintf(stderr, "[%.*s] %.*s\n", int(caption.size()), caption.data(), int(text.size()), text.data());
        return tamblor::MessageAnswer::Ok;
    }
};

// Each heading and cell is padded to 18 characters; longer text pushes the rest of its line to the
// right.
void PrintList(const tamblor::ListModel& view) {
    const auto& columns = view.columns();
    for (const auto& column : columns) std::printf("%-18s", column.heading.c_str());
    std::printf("\n");
    for (int row = 0; row < view.rowCount(); ++row) {
        for (size_t column = 0; column < columns.size(); ++column)
            std::printf("%-18s", view.cell(row, int(column)).c_str());
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int waitMs = 3000;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            // atoi gives 0 for text that is not a number, which makes the wait zero. --seconds
            // without a value, or any other argument, ends the run with 2.
            waitMs = std::atoi(argv[++i]) * 1000;
        } else {
            std::fprintf(stderr, "usage: tamblor-probe [--seconds N]\n");
            return 2;
        }
    }

    tamblor::QtSocketOps sockets;
    ConsoleUi ui;
    tamblor::QtScheduler scheduler;
    tamblor::Program program(sockets, ui, scheduler);
    const std::string folder =
        tamblor::SettingsDirectory(QCoreApplication::applicationFilePath().toStdString());
    // A nonzero result from loading ends the run with 1; any message it shows reaches stderr
    // through ConsoleUi.
    if (tamblor::LoadSettingsFile(folder, ui, program.settings) != 0) return 1;
    program.prepareLists();
    program.openEndpoints();
    program.discover();
    // The single-shot timer ends the event loop after the wait. The count and the list are read
    // only once exec returns and the endpoints are closed.
    QTimer::singleShot(waitMs, &app, &QCoreApplication::quit);
    app.exec();
    program.closeEndpoints();

    std::printf("%d switch(es) answered\n", program.lists->discoveryCount());
    PrintList(program.lists->discoveryView);
    return 0;
}
