#pragma once
// The user interface operations on Qt: message boxes, the dialog host, file
// dialogs and the desktop's handlers.
#include <QPointer>
#include <QStringList>
#include <vector>

#include "platform/ui_ops.h"

class QWidget;

namespace tamblor {

class DialogHost;

// Qt name filters of a filter in the form "label|pattern|...|": a label that
// already names its patterns in parentheses stays as it is.
[[nodiscard]] QStringList QtNameFilters(std::string_view filter);

class QtUiOps final : public UiOps {
public:
    MessageAnswer messageBox(std::string_view text, std::string_view caption, MessageIcon icon,
                             MessageButtons buttons = MessageButtons::Ok,
                             BoxOwner owner = BoxOwner::MainWindow) override;
    int runModal(DialogLogic& logic, int templateId) override;
    void showModeless(std::unique_ptr<DialogLogic> logic, int templateId) override;
    [[nodiscard]] std::optional<std::string> chooseOpenFile(const FileDialogRequest& request) override;
    [[nodiscard]] std::optional<std::string> chooseSaveFile(const FileDialogRequest& request) override;
    [[nodiscard]] bool openUrl(std::string_view url) override;
    [[nodiscard]] bool openFile(std::string_view path) override;

    // Runs the application's top window (the main window) until it ends and
    // returns its result. Boxes owned by the main window belong to it.
    int runMainWindow(DialogLogic& logic, int templateId);

    [[nodiscard]] QWidget* mainWindow() const { return mainWindow_; }
    // The window that owns what opens now: the innermost modal dialog run
    // here, else the active dialog, else the main window (may be nullptr).
    [[nodiscard]] QWidget* activeWindow() const;

private:
    [[nodiscard]] std::optional<std::string> chooseFile(const FileDialogRequest& request, bool save);

    QPointer<QWidget> mainWindow_;
    std::vector<QPointer<QWidget>> modalStack_;
};

}  // namespace tamblor
