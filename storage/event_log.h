#pragma once
// syslog.log in the settings folder: one line per notable event (a trap, a
// switch gone silent, a failed upgrade), each a local time stamp and the
// rest of the line. Nothing reads it back; the user views and clears it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/scheduler.h"
#include "platform/ui_ops.h"

namespace tamblor {

inline constexpr size_t kLogTimeLength = 19;

// "%02d/%02d/%04d %02d:%02d:%02d": month, day, four-digit year, hour,
// minute, second.
[[nodiscard]] std::string FormatLogTime(const LocalTime& time);

[[nodiscard]] std::string EventLogPath(std::string_view settingsDirectory);

// Appends the bytes, opening and closing the file within the call. 0, or -1
// after "syslog.log not exit" (owned by no window) when the file cannot be
// opened; the bytes are then lost. A failed write is not reported.
int AppendEventLog(const std::string& settingsDirectory, UiOps& ui, std::string_view bytes);
// The desktop's text viewer on the file; whether it started is not checked.
void ViewEventLog(const std::string& settingsDirectory, UiOps& ui);
// Leaves an empty file (deleted, then created again); nothing is reported.
void ClearEventLog(const std::string& settingsDirectory);

// What follows the time stamp on each kind of line. The address is the
// switch concerned, in dotted decimal.
[[nodiscard]] std::string NotAliveLineRest(std::string_view ipText);
[[nodiscard]] std::string TrapLineRest(std::string_view ipText, std::string_view trapText);
[[nodiscard]] std::string UpgradeFailLineRest(std::string_view ipText, long sentBytes, long imageSize);
// The switch's own error message, cut to 99 characters.
[[nodiscard]] std::string UpgradeErrorLineRest(std::string_view ipText, std::string_view message);
inline constexpr size_t kUpgradeErrorMessageMax = 99;

// The writer the program's parts share. It reads the settings folder at each
// call, so the folder may be set after construction.
class EventLog {
public:
    EventLog(const std::string& settingsDirectory, UiOps& ui) : settingsDirectory_(settingsDirectory), ui_(ui) {}

    int append(std::string_view bytes) { return AppendEventLog(settingsDirectory_, ui_, bytes); }
    // One line given in two pieces, written whole with one opening so that
    // no other line can come between them. The pieces used to be two appends,
    // so a file that cannot be opened gets a second attempt with its own box,
    // as before; no piece is ever written without the other.
    int appendLine(std::string_view timeStamp, std::string_view rest);
    void view() { ViewEventLog(settingsDirectory_, ui_); }
    void clear() { ClearEventLog(settingsDirectory_); }
    [[nodiscard]] std::string path() const { return EventLogPath(settingsDirectory_); }

private:
    const std::string& settingsDirectory_;
    UiOps& ui_;
};

}  // namespace tamblor
