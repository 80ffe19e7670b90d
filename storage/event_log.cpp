/*
 * Builds the event log's path and the text of its lines, and appends raw bytes to the file,
 * opening and closing it within each append. The line builders return only what follows the time
 * stamp. EventLog::appendLine joins a time stamp with one of them and writes the result through
 * one append.
 */
#include "storage/event_log.h"

#include <cstdio>

#include "platform/files.h"
#include "protocol/texts.h"
#include "storage/texts.h"

namespace tamblor {

std::string FormatLogTime(const LocalTime& t) {
    char buffer[64];
    // With every field two digits and the year four, the text is the 19 characters of
    // kLogTimeLength.
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d", t.month, t.day, t.year, t.hour, t.minute,
                  t.second);
    return buffer;
}

std::string EventLogPath(std::string_view settingsDirectory) {
    std::string path(settingsDirectory);
    // An empty folder gives the bare file name; "logs" gives "logs/syslog.log".
    if (!path.empty()) path += '/';
    path += text::kEventLogFileName;
    return path;
}

int AppendEventLog(const std::string& settingsDirectory, UiOps& ui, std::string_view bytes) {
    const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    // Only a file that cannot be opened is reported; any other result counts as success and
    // returns 0.
    if (AppendFileBytes(EventLogPath(settingsDirectory), data) == AppendResult::NotOpened) {
        ui.messageBox(text::kEventLogNotExist, text::kCaptionError, MessageIcon::Error, MessageButtons::Ok,
                      BoxOwner::Application);
        return -1;
    }
    return 0;
}

void ViewEventLog(const std::string& settingsDirectory, UiOps& ui) {
    // A missing file is the viewer's business.
    static_cast<void>(ui.openFile(EventLogPath(settingsDirectory)));
}

void ClearEventLog(const std::string& settingsDirectory) {
    const std::string path = EventLogPath(settingsDirectory);
    // Removal comes first, so the creation that follows starts from no file at all.
    RemoveFile(path);
    CreateFileIfMissing(path);
}

std::string NotAliveLineRest(std::string_view ipText) {
    std::string rest = " ";
    rest += ipText;
    rest += text::kNotAliveEnd;
    return rest;
}

std::string TrapLineRest(std::string_view ipText, std::string_view trapText) {
    std::string rest = " ";
    rest += ipText;
    rest += ' ';
    rest += text::kTrapLinePrefix;
    rest += trapText;
    rest += "\r\n";
    return rest;
}

std::string UpgradeFailLineRest(std::string_view ipText, long sentBytes, long imageSize) {
    char event[96];
    // For 1024 of 4096 bytes sent, the event reads "Upgrade fail, translate 1024/4096 bytes", then
    // goes through the same framing and cut as a switch's own message.
    std::snprintf(event, sizeof event, text::kUpgradeFailFormat.data(), sentBytes, imageSize);
    return UpgradeErrorLineRest(ipText, event);
}

std::string UpgradeErrorLineRest(std::string_view ipText, std::string_view message) {
    std::string rest = " ";
    rest += ipText;
    rest += ' ';
    // substr leaves a message of 99 characters or fewer whole.
    rest += message.substr(0, kUpgradeErrorMessageMax);
    rest += " \r\n";
    return rest;
}

int EventLog::appendLine(std::string_view timeStamp, std::string_view rest) {
    std::string line(timeStamp);
    line += rest;
    // The joined line goes out in one append; after a failure, exactly one more append is made and
    // its result is returned.
    if (append(line) == 0) return 0;
    return append(line);
}

}  // namespace tamblor
