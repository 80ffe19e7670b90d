#pragma once
// A dialog's logic sees its window only through DialogView, by control id,
// so that it can be driven by the Qt host or by a test's fake view alike.
#include <cstdint>
#include <string>
#include <string_view>

namespace tamblor {

class ListModel;

// Results and command ids of the dialog manager.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

class DialogView {
public:
    virtual ~DialogView() = default;

    // Texts of edits, labels, buttons and group boxes. Texts are single-byte:
    // one character is one byte, and a text set is read back unchanged.
    [[nodiscard]] virtual std::string text(int id) const = 0;
    virtual void setText(int id, std::string_view text) = 0;

    // IPv4 address controls: host order, first field in the highest byte,
    // empty fields read as 0.
    [[nodiscard]] virtual uint32_t address(int id) const = 0;
    virtual void setAddress(int id, uint32_t hostOrderAddress) = 0;

    // Shows `model` in list view `id` until the dialog ends; the model must
    // outlive the dialog. The view's selection and the model's selected
    // flags follow each other.
    virtual void bindList(int id, ListModel& model) = 0;

    // Picture controls show a bitmap resource (129, 130, 131).
    virtual void setPicture(int id, int bitmapId) = 0;

    virtual void setEnabled(int id, bool enabled) = 0;

    // Check mark of a menu item of the dialog's menu, by command id.
    virtual void setMenuChecked(int commandId, bool checked) = 0;
    [[nodiscard]] virtual bool menuChecked(int commandId) const = 0;

    // Ends the dialog; the run that showed it returns `result`.
    virtual void endDialog(int result) = 0;
};

struct ListNotify {
    enum class Kind { Click, DoubleClick, ColumnClick };
    Kind kind = Kind::Click;
    int row = -1;     // Click, DoubleClick: the row under the mouse, -1 for none
    int column = -1;  // ColumnClick: the heading clicked
};

// Who gets Enter and Escape. Dialogs that edit a switch keep both keys from
// the dialog manager, so that neither presses a button nor closes the window.
enum class KeyRule { DialogManager, KeepEnterEscape };

// The behaviour of one dialog. The plain dialog (this base) ends with OK or
// Cancel and treats its close box like Cancel.
class DialogLogic {
public:
    virtual ~DialogLogic() = default;

    // By the host: before init, and with nullptr once the dialog is gone.
    void attach(DialogView* view) { view_ = view; }

    // The controls exist and the dialog is not shown yet.
    virtual void init(DialogView& /*view*/) {}
    // A button or menu command; also Enter (the default button) and Escape
    // (Cancel) under KeyRule::DialogManager.
    virtual void command(int id) {
        if (view_ && (id == kIdOk || id == kIdCancel)) view_->endDialog(id);
    }
    virtual void listNotify(int /*listId*/, const ListNotify& /*notify*/) {}
    // The close box: the platform turns it into Cancel.
    virtual void closeRequested() { command(kIdCancel); }
    [[nodiscard]] virtual KeyRule keyRule() const { return KeyRule::DialogManager; }

protected:
    [[nodiscard]] DialogView* view() const { return view_; }

private:
    DialogView* view_ = nullptr;
};

}  // namespace tamblor
