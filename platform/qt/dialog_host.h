#pragma once
// The one generic window host: builds a real dialog from a template, shows
// its controls to a DialogLogic by id, routes buttons, menu commands, list
// notifications, the close box and the keys to it.
#include <QDialog>
#include <QFont>
#include <QRect>
#include <map>
#include <memory>
#include <vector>

#include "platform/dialog_view.h"
#include "resources/templates.h"

class QAction;
class QMenuBar;

namespace tamblor {

class HostListView;

// Pixels per dialog unit come from the dialog's font, as the platform the
// templates were made for computes them: the average width of the letters
// A-Z and a-z over 4 horizontally, the font's height over 8 vertically.
struct DialogBaseUnits {
    int x = 0;  // average character width, pixels
    int y = 0;  // font height, pixels

    [[nodiscard]] int toPixelsX(int dialogUnits) const;
    [[nodiscard]] int toPixelsY(int dialogUnits) const;
    [[nodiscard]] QRect toPixels(int x, int y, int width, int height) const;
};

// The template's font, with a metric-compatible stand-in where the named
// face is not installed ("Arial" and "MS Sans Serif": Liberation Sans).
[[nodiscard]] QFont TemplateFont(const DialogTemplate& dialogTemplate);
[[nodiscard]] DialogBaseUnits BaseUnitsOf(const QFont& font);

class DialogHost final : public QDialog, public DialogView {
    Q_OBJECT
public:
    // `logic` must outlive the host unless handed over with adoptLogic.
    DialogHost(const DialogTemplate& dialogTemplate, DialogLogic& logic, QWidget* owner = nullptr);
    ~DialogHost() override;

    // The host deletes the logic when it is deleted itself.
    void adoptLogic(std::unique_ptr<DialogLogic> logic);

    // Runs the logic's init; false when it ended the dialog already.
    [[nodiscard]] bool start();
    // Modal run: start, then the dialog's own event loop; the result.
    int runModal();
    // The application's top window: shown without modality, so that
    // modeless dialogs stay usable; returns the result once it ends.
    int runTopLevel();
    [[nodiscard]] bool ended() const { return ended_; }
    [[nodiscard]] int endResult() const { return endResult_; }

    // DialogView
    [[nodiscard]] std::string text(int id) const override;
    void setText(int id, std::string_view text) override;
    [[nodiscard]] uint32_t address(int id) const override;
    void setAddress(int id, uint32_t hostOrderAddress) override;
    void bindList(int id, ListModel& model) override;
    void setPicture(int id, int bitmapId) override;
    using QWidget::setEnabled;
    void setEnabled(int id, bool enabled) override;
    void setMenuChecked(int commandId, bool checked) override;
    [[nodiscard]] bool menuChecked(int commandId) const override;
    void endDialog(int result) override;

    // The widget of control `id` (nullptr for none), the client area that
    // holds the controls, the menu bar (nullptr without menu), the action
    // of a menu command.
    [[nodiscard]] QWidget* control(int id) const;
    [[nodiscard]] QWidget* client() const { return client_; }
    [[nodiscard]] QMenuBar* menuBar() const { return menuBar_; }
    [[nodiscard]] QAction* menuAction(int commandId) const;
    [[nodiscard]] const DialogTemplate& dialogTemplate() const { return template_; }
    [[nodiscard]] DialogBaseUnits baseUnits() const { return units_; }
    // Every control in template order, those without id included.
    [[nodiscard]] const std::vector<QWidget*>& controls() const { return controls_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* createControl(const ControlTemplate& control);
    void buildMenu(const MenuTemplate& menu);
    void dispatchCommand(int id);
    void focusFirstTabStop();
    [[nodiscard]] bool keepsKeys() const;

    const DialogTemplate& template_;
    DialogLogic* logic_;
    std::unique_ptr<DialogLogic> ownedLogic_;
    DialogBaseUnits units_;
    QWidget* client_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    std::vector<QWidget*> controls_;
    std::map<int, QWidget*> byId_;
    std::map<int, QAction*> actions_;
    std::map<int, bool> menuChecks_;
    std::vector<HostListView*> lists_;
    bool ended_ = false;
    int endResult_ = 0;
};

}  // namespace tamblor
