#pragma once
// A UiOps that records every message box and answers from a script.
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialog_view.h"
#include "platform/ui_ops.h"
#include "tests/support/fake_dialog_view.h"

namespace tamblor::testing {

struct RecordedBox {
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    BoxOwner owner = BoxOwner::MainWindow;
    bool operator==(const RecordedBox&) const = default;
};

void PrintTo(const RecordedBox& box, std::ostream* out);

// A file-open or file-save dialog as it was asked for.
struct RecordedFileDialog {
    bool save = false;
    std::string filter;
    std::string fileName;
    std::string defaultExtension;
    bool operator==(const RecordedFileDialog&) const = default;
};

class RecordingUi : public UiOps {
public:
    MessageAnswer messageBox(std::string_view text, std::string_view caption, MessageIcon icon,
                             MessageButtons buttons = MessageButtons::Ok,
                             BoxOwner owner = BoxOwner::MainWindow) override;

    // Answers for the coming boxes in the order they close (a box opened
    // while another is open closes first); once used up, boxes answer Ok.
    void scriptAnswers(std::initializer_list<MessageAnswer> answers);
    // Runs while a box is open, after it is recorded: where a test plays the
    // events a real box's nested event loop would deliver. Boxes opened by
    // the action itself do not run it again.
    void whileBoxOpen(std::function<void(const RecordedBox&)> action) { whileOpen_ = std::move(action); }

    // Modal dialogs run on a FakeDialogView: after init, the next scripted
    // action plays the user's part (types, presses buttons). A dialog the
    // action leaves open is closed by its close box.
    using DialogAction = std::function<void(DialogLogic&, FakeDialogView&)>;
    int runModal(DialogLogic& logic, int templateId) override;
    void scriptDialog(DialogAction action) { dialogActions_.push_back(std::move(action)); }
    [[nodiscard]] const std::vector<int>& dialogsRun() const { return dialogsRun_; }

    // The desktop's handlers: what was opened, and whether opening works.
    bool openUrl(std::string_view url) override;
    bool openFile(std::string_view path) override;
    bool desktopOpens = true;
    std::vector<std::string> opened;

    // File dialogs answer from a script in the order they open: a path, or
    // nullopt for Cancel; once used up they are cancelled.
    std::optional<std::string> chooseOpenFile(const FileDialogRequest& request) override;
    std::optional<std::string> chooseSaveFile(const FileDialogRequest& request) override;
    void scriptFileChoice(std::optional<std::string> path) { fileChoices_.push_back(std::move(path)); }
    [[nodiscard]] const std::vector<RecordedFileDialog>& fileDialogs() const { return fileDialogs_; }

    [[nodiscard]] const std::vector<RecordedBox>& boxes() const { return boxes_; }
    [[nodiscard]] size_t unusedAnswers() const { return answers_.size(); }
    void clear() { boxes_.clear(); }

private:
    std::optional<std::string> chooseFile(bool save, const FileDialogRequest& request);

    std::vector<RecordedBox> boxes_;
    std::deque<MessageAnswer> answers_;
    std::function<void(const RecordedBox&)> whileOpen_;
    std::deque<DialogAction> dialogActions_;
    std::vector<int> dialogsRun_;
    std::deque<std::optional<std::string>> fileChoices_;
    std::vector<RecordedFileDialog> fileDialogs_;
    bool inAction_ = false;
};

}  // namespace tamblor::testing
