#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dialog_view.h"

namespace tamblor {

// The caption of boxes that belong to the application rather than a window.
inline constexpr std::string_view kApplicationName = "tamblor";

enum class MessageIcon { None, Error, Warning, Information };
enum class MessageButtons { Ok, OkCancel };
enum class MessageAnswer { Ok, Cancel };

// Which window a message box belongs to. Application boxes have no owner; an
// empty caption stands for the application's name.
enum class BoxOwner { MainWindow, ActiveDialog, Application };

// A file dialog as the switches' tool asks for it.
struct FileDialogRequest {
    // Pairs of label and pattern, each ended by '|', the list by one more:
    // "config File (*.cfg)|*.cfg||".
    std::string_view filter;
    // Proposed file name; a pattern such as "*.img" proposes none.
    std::string_view fileName;
    // Appended to a name typed without one, e.g. "cfg"; empty for none.
    std::string_view defaultExtension;
};

// What the engine asks of the user interface. Message boxes and modal
// dialogs run a nested event loop: callers must tolerate re-entry while one
// is open.
//
// Besides message boxes everything has a default for a user interface
// without windows: every dialog is cancelled and nothing can be opened.
class UiOps {
public:
    virtual ~UiOps() = default;
    virtual MessageAnswer messageBox(std::string_view text, std::string_view caption, MessageIcon icon,
                                     MessageButtons buttons = MessageButtons::Ok,
                                     BoxOwner owner = BoxOwner::MainWindow) = 0;

    // Runs dialog template `templateId` with `logic`, owned by the window
    // that is active now; returns the result the logic ended it with.
    virtual int runModal(DialogLogic& /*logic*/, int /*templateId*/) { return kIdCancel; }
    // Shows template `templateId` without owner and returns at once; the main
    // window stays usable. The dialog keeps `logic` until it ends.
    virtual void showModeless(std::unique_ptr<DialogLogic> /*logic*/, int /*templateId*/) {}

    // The full path chosen, or nothing when the user cancels. The open
    // dialog accepts only an existing file; the save dialog asks before an
    // existing file is replaced.
    [[nodiscard]] virtual std::optional<std::string> chooseOpenFile(const FileDialogRequest& /*request*/) {
        return std::nullopt;
    }
    [[nodiscard]] virtual std::optional<std::string> chooseSaveFile(const FileDialogRequest& /*request*/) {
        return std::nullopt;
    }

    // The desktop's web browser at `url`, its text viewer on the file at
    // `path`; false when the desktop could not start one.
    [[nodiscard]] virtual bool openUrl(std::string_view /*url*/) { return false; }
    [[nodiscard]] virtual bool openFile(std::string_view /*path*/) { return false; }
};

}  // namespace tamblor
