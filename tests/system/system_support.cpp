/*
 * Support for system tests: a check that loopback is the only network interface, a wrapper that
 * runs the switch simulator as a child process and writes commands to its standard input, loops
 * that pump the Qt event queue until a condition holds or a deadline passes, a runner that shows
 * the real main window and plays a scenario inside its loop, and a UDP sender with a chosen
 * loopback source address. Waiting always pumps events, so the program's sockets and timers keep
 * working while a test waits.
 */
#include "tests/system/system_support.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <cstring>

#include "app/main_dialog.h"
#include "app/program.h"
#include "platform/qt/dialog_host.h"
#include "platform/qt/qt_scheduler.h"
#include "platform/qt/qt_socket_ops.h"
#include "platform/qt/qt_ui_ops.h"
#include "resources/resource_ids.h"

namespace tamblor::testing {

bool OnlyLoopback() {
    ifaddrs* list = nullptr;
    // If the interfaces cannot be listed the answer is false, so the caller skips or fails rather
    // than running.
    if (getifaddrs(&list) != 0) return false;
    bool onlyLo = true;
    // Every entry is checked by name; lo listed several times, once per address, still counts as
    // loopback only.
    for (ifaddrs* it = list; it; it = it->ifa_next)
        if (std::strcmp(it->ifa_name, "lo") != 0) onlyLo = false;
    freeifaddrs(list);
    return onlyLo;
}

SwitchSim::SwitchSim(const QStringList& arguments) : process_(std::make_unique<QProcess>()) {
    process_->setProgram(SWITCHSIM_PATH);
    process_->setArguments(arguments);
    process_->start();
    // A process that does not start within 10 s leaves ready_ false.
    if (!process_->waitForStarted(10000)) return;
    // One line is read per check for up to 20 s; lines other than "ready" are consumed and
    // dropped.
    ready_ = RunUntil([&] {
        return process_->canReadLine() && process_->readLine().trimmed() == "ready";
    }, 20000);
}

SwitchSim::~SwitchSim() {
    if (process_->state() == QProcess::NotRunning) return;
    process_->closeWriteChannel();  // end of input ends it
    // Killed only if it has not exited within 5 s of losing its input.
    if (!process_->waitForFinished(5000)) {
        process_->kill();
        process_->waitForFinished(5000);
    }
}

void SwitchSim::command(const QString& line) {
    process_->write((line + "\n").toUtf8());
    // Waits until the line is written, so the simulator receives the command before the test goes
    // on.
    process_->waitForBytesWritten(2000);
}

QString SwitchSim::errors() const { return QString::fromUtf8(process_->readAllStandardError()); }

bool RunUntil(const std::function<bool()>& done, int limitMs) {
    QDeadlineTimer deadline(limitMs);
    while (!done()) {
        // done is asked once more after the deadline, so a condition met during the last pump
        // still counts.
        if (deadline.hasExpired()) return done();
        // WaitForMoreEvents blocks up to 50 ms when the queue is idle, so the loop does not spin.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

void RunFor(int ms) {
    // Without WaitForMoreEvents each call returns as soon as the queue is empty, so this loop
    // keeps polling until the deadline.
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

DialogHost* HostOf(QWidget* widget, int templateId) {
    auto* host = dynamic_cast<DialogHost*>(widget);
    // dynamic_cast gives nullptr for a widget that is not a DialogHost, and the template id check
    // rejects any other dialog.
    return host && host->dialogTemplate().id == templateId ? host : nullptr;
}

int RunProgram(const std::string& settingsFolder, const std::function<void(Program&, DialogHost&)>& scenario) {
    QtSocketOps sockets;
    QtScheduler scheduler;
    QtUiOps ui;
    Program program(sockets, ui, scheduler);
    program.settingsDirectory = settingsFolder;
    MainDialog mainDialog(program);
    // Queued before runMainWindow, so it runs once the main window's event loop is running.
    QTimer::singleShot(0, [&] {
        DialogHost* host = HostOf(ui.mainWindow(), res::kMainDialog);
        // Without a main window the scenario is not run.
        if (!host) return;
        struct Exit {
            DialogHost* host;
            // The click sits in a destructor, so it also happens when a failed ASSERT returns from
            // scenario early.
            ~Exit() { QTest::mouseClick(host->control(res::kExitButton), Qt::LeftButton); }
        } exit{host};
        scenario(program, *host);
    });
    return ui.runMainWindow(mainDialog, res::kMainDialog);
}

bool SendDatagram(const std::vector<uint8_t>& bytes, uint8_t fromLastByte, uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return false;
    sockaddr_in from{};
    from.sin_family = AF_INET;
    // The socket is bound to 127.0.0.x, so the receiver sees that address as the sender.
    from.sin_addr.s_addr = htonl(0x7F000000u | fromLastByte);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(port);
    // True only if bind succeeds and the whole datagram is sent; the socket is closed either way.
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) == 0 &&
                    ::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) ==
                        static_cast<ssize_t>(bytes.size());
    ::close(fd);
    return ok;
}

}  // namespace tamblor::testing
