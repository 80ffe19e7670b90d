/*
 * Records each message box, modal dialog, file dialog and desktop open the program asks for, and
 * answers each from its own queue, falling back to Ok, the dialog's close box or Cancel when that
 * queue is empty. The Name and Visible helpers let PrintTo show a RecordedBox in test failure
 * messages, with line breaks written out as escapes.
 */
#include "tests/support/recording_ui.h"

namespace tamblor::testing {

namespace {

const char* Name(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::None: return "None";
        case MessageIcon::Error: return "Error";
        case MessageIcon::Warning: return "Warning";
        case MessageIcon::Information: return "Information";
    }
    return "?";
}

// Any value but Ok prints as OkCancel.
const char* Name(MessageButtons buttons) { return buttons == MessageButtons::Ok ? "Ok" : "OkCancel"; }

const char* Name(BoxOwner owner) {
    switch (owner) {
        case BoxOwner::MainWindow: return "MainWindow";
        case BoxOwner::ActiveDialog: return "ActiveDialog";
        case BoxOwner::Application: return "Application";
    }
    return "?";
}

// Line breaks and blanks matter in these texts, so show them.
std::string Visible(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

}  // namespace

void PrintTo(const RecordedBox& box, std::ostream* out) {
    *out << "{\"" << Visible(box.text) << "\", caption \"" << Visible(box.caption) << "\", icon " << Name(box.icon)
         << ", buttons " << Name(box.buttons) << ", owner " << Name(box.owner) << "}";
}

MessageAnswer RecordingUi::messageBox(std::string_view text, std::string_view caption, MessageIcon icon,
                                      MessageButtons buttons, BoxOwner owner) {
    // Recorded before the action runs, so boxes the action opens follow this one in boxes().
    boxes_.push_back(RecordedBox{std::string(text), std::string(caption), icon, buttons, owner});
    // Copied: the action may show further boxes, which would move the vector.
    const RecordedBox shown = boxes_.back();
    // inAction_ keeps boxes opened by the action from starting it again.
    if (whileOpen_ && !inAction_) {
        inAction_ = true;
        whileOpen_(shown);
        inAction_ = false;
    }
    // The answer is taken after the action, so a box opened inside it takes from the script first:
    // with Cancel then Ok scripted, the inner box gets Cancel and the outer one Ok.
    if (answers_.empty()) return MessageAnswer::Ok;
    const MessageAnswer answer = answers_.front();
    answers_.pop_front();
    return answer;
}

void RecordingUi::scriptAnswers(std::initializer_list<MessageAnswer> answers) {
    answers_.insert(answers_.end(), answers.begin(), answers.end());
}

int RecordingUi::runModal(DialogLogic& logic, int templateId) {
    dialogsRun_.push_back(templateId);
    FakeDialogView view;
    logic.attach(&view);
    logic.init(view);
    // A scripted action is used only when init left the dialog open.
    if (!view.endedWith && !dialogActions_.empty()) {
        const DialogAction action = std::move(dialogActions_.front());
        dialogActions_.pop_front();
        action(logic, view);
    }
    if (!view.endedWith) logic.closeRequested();
    // Detached because the view is local and ends with this call.
    logic.attach(nullptr);
    return view.endedWith.value_or(kIdCancel);
}

std::optional<std::string> RecordingUi::chooseFile(bool save, const FileDialogRequest& request) {
    // Recorded before the script is consulted, so a cancelled dialog still shows in fileDialogs().
    fileDialogs_.push_back({save, std::string(request.filter), std::string(request.fileName),
                            std::string(request.defaultExtension)});
    if (fileChoices_.empty()) return std::nullopt;
    std::optional<std::string> choice = std::move(fileChoices_.front());
    fileChoices_.pop_front();
    return choice;
}

std::optional<std::string> RecordingUi::chooseOpenFile(const FileDialogRequest& request) {
    return chooseFile(false, request);
}

std::optional<std::string> RecordingUi::chooseSaveFile(const FileDialogRequest& request) {
    return chooseFile(true, request);
}

bool RecordingUi::openUrl(std::string_view url) {
    opened.emplace_back(url);
    // The target is recorded even when desktopOpens makes the open fail.
    return desktopOpens;
}

bool RecordingUi::openFile(std::string_view path) {
    opened.emplace_back(path);
    return desktopOpens;
}

}  // namespace tamblor::testing
