#pragma once
// Running simulated switches as a separate process, and waiting on the real
// event loop without sleeping blindly.
#include <QProcess>
#include <QtGlobal>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace tamblor {
class DialogHost;
class Program;
}  // namespace tamblor

namespace tamblor::testing {

// True when loopback is the only interface: inside isolated-net.
[[nodiscard]] bool OnlyLoopback();

// Outside a private namespace a system test skips, except in CI, where a
// skip would hide that it never ran.
#define TAMBLOR_REQUIRE_ISOLATED_NETWORK()                                                     \
    do {                                                                                       \
        if (!::tamblor::testing::OnlyLoopback()) {                                             \
            if (qEnvironmentVariable("CI") == "true") FAIL() << "CI must run inside isolated-net"; \
            GTEST_SKIP() << "needs a private network namespace: run inside isolated-net";     \
        }                                                                                      \
    } while (0)

class SwitchSim {
public:
    // Starts switchsim with `arguments` and waits for its "ready" line.
    explicit SwitchSim(const QStringList& arguments);
    ~SwitchSim();
    [[nodiscard]] bool ready() const { return ready_; }
    // One command line on its standard input ("trap 0 text", "silence 1", ...).
    void command(const QString& line);
    [[nodiscard]] QString errors() const;

private:
    std::unique_ptr<QProcess> process_;
    bool ready_ = false;
};

// Runs the event loop until `done` holds or `limitMs` passes; the result of
// `done` at the end. The limit only bounds a failing test.
bool RunUntil(const std::function<bool()>& done, int limitMs = 10000);
// Runs the event loop for `ms` (to let late datagrams arrive).
void RunFor(int ms);

// The host of `widget` when it shows template `templateId`, else nullptr.
[[nodiscard]] DialogHost* HostOf(QWidget* widget, int templateId);

// Runs the real program's main window (real sockets, timers and dialogs)
// with its settings folder at `settingsFolder`, playing `scenario` inside
// its event loop; when the scenario returns, however it returns, its Exit
// button is clicked. Returns the window's result.
int RunProgram(const std::string& settingsFolder, const std::function<void(Program&, DialogHost&)>& scenario);

// Sends one datagram from 127.0.0.x (x = `fromLastByte`) to 127.0.0.1:port.
bool SendDatagram(const std::vector<uint8_t>& bytes, uint8_t fromLastByte, uint16_t port);

}  // namespace tamblor::testing
