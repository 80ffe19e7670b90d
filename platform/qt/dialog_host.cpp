/*
 * Builds a Qt dialog window from a DialogTemplate and acts as the DialogView of a DialogLogic. The
 * constructor converts the template's dialog units to pixels, using base units measured from the
 * template font. It then creates the menu bar if the template names one, and the controls,
 * recording each control that has an id so the view methods can find it. Clicks, menu commands and
 * list notices reach the logic's command or listNotify only until endDialog marks the dialog
 * ended. start attaches the logic and runs its init before anything is shown, so a logic that ends
 * inside init never shows the window, and the run methods return the recorded result.
 */
#include "platform/qt/dialog_host.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <functional>

#include "platform/qt/host_list_view.h"
#include "platform/qt/ipv4_address_edit.h"
#include "platform/qt/qt_images.h"
#include "platform/qt/qt_text.h"

namespace tamblor {

namespace {

// a * b / c rounded half away from zero, for non-negative a and positive b, c.
int MulDiv(int a, int b, int c) { return static_cast<int>((static_cast<int64_t>(a) * b + c / 2) / c); }

// CustomizeWindowHint turns off Qt's default title bar buttons, so only the buttons that the
// template's style asks for appear.
Qt::WindowFlags WindowFlagsOf(const DialogTemplate& dialogTemplate, QWidget* owner) {
    // A window without owner gets a task bar button of its own.
    Qt::WindowFlags flags = (owner ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (HasStyle(dialogTemplate.style, DialogStyle::SystemMenu))
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (HasStyle(dialogTemplate.style, DialogStyle::MinimizeBox)) flags |= Qt::WindowMinimizeButtonHint;
    return flags;
}

}  // namespace

// One horizontal base unit spans 4 dialog units. With x = 7, 10 dialog units give (70 + 2) / 4 =
// 18 pixels.
int DialogBaseUnits::toPixelsX(int dialogUnits) const { return MulDiv(dialogUnits, x, 4); }

// One vertical base unit spans 8 dialog units. With y = 16, 10 dialog units give (160 + 4) / 8 =
// 20 pixels.
int DialogBaseUnits::toPixelsY(int dialogUnits) const { return MulDiv(dialogUnits, y, 8); }

QRect DialogBaseUnits::toPixels(int left, int top, int width, int height) const {
    return {toPixelsX(left), toPixelsY(top), toPixelsX(width), toPixelsY(height)};
}

QFont TemplateFont(const DialogTemplate& dialogTemplate) {
    // The font uses the first family in this list that the system has, and the sans-serif families
    // come after the template's own.
    QStringList families{ToQString(dialogTemplate.fontName)};
    if (dialogTemplate.fontName == "MS Sans Serif") families << QStringLiteral("Microsoft Sans Serif");
    families << QStringLiteral("Liberation Sans") << QStringLiteral("Arimo");
    QFont font;
    font.setFamilies(families);
    // Points become whole pixels at the screen's logical resolution, as the
    // platform of the templates rounds them.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int dpi = screen ? qRound(screen->logicalDotsPerInchY()) : 96;
    // For example, 8 points at 96 dpi give (768 + 36) / 72 = 11 pixels.
    font.setPixelSize(MulDiv(dialogTemplate.fontPointSize, dpi, 72));
    return font;
}

DialogBaseUnits BaseUnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // letters / 26 is twice the average letter width, and the + 1 before halving rounds it half
    // up. For example, 312 pixels gives 12, then (12 + 1) / 2 = 6.
    return {(letters / 26 + 1) / 2, metrics.height()};
}

DialogHost::DialogHost(const DialogTemplate& dialogTemplate, DialogLogic& logic, QWidget* owner)
    : QDialog(owner, WindowFlagsOf(dialogTemplate, owner)), template_(dialogTemplate), logic_(&logic) {
    setWindowTitle(ToQString(dialogTemplate.caption));
    setWindowIcon(ResourceIcon(res::kProgramIcon));
    const QFont font = TemplateFont(dialogTemplate);
    units_ = BaseUnitsOf(font);
    const int width = units_.toPixelsX(dialogTemplate.width);
    const int height = units_.toPixelsY(dialogTemplate.height);

    // The template's size is the client area; the menu bar comes on top.
    int menuHeight = 0;
    // A zero menuId means no menu. An id that FindMenu does not know also leaves menuHeight at 0.
    if (const MenuTemplate* menu = dialogTemplate.menuId ? FindMenu(dialogTemplate.menuId) : nullptr) {
        buildMenu(*menu);
        menuHeight = menuBar_->sizeHint().height();
        menuBar_->setGeometry(0, 0, width, menuHeight);
    }
    // Controls are children of client_, so template coordinates count from the client area's
    // corner below the menu bar.
    client_ = new QWidget(this);
    client_->setFont(font);
    client_->setGeometry(0, menuHeight, width, height);

    // controls_ holds one entry per template control, pictures included, and stays parallel to
    // template_.controls; focusFirstTabStop relies on this. Controls with kNoId stay out of byId_,
    // so no view call can reach them.
    for (const ControlTemplate& control : dialogTemplate.controls) {
        QWidget* widget = createControl(control);
        controls_.push_back(widget);
        if (control.id != res::kNoId) byId_.emplace(control.id, widget);
    }
    // Group boxes only frame their neighbours: behind them and never in the
    // way of their clicks, whatever their place in the template.
    for (QWidget* widget : controls_)
        if (qobject_cast<QGroupBox*>(widget)) widget->lower();

    // Fixed size: the control layout is absolute and would not follow a resize.
    setFixedSize(width, height + menuHeight);
    setSizeGripEnabled(false);
}

// Lists are unbound first so they stop watching models that may die with the logic. The logic is
// detached before an owned logic is destroyed, because logic_ may point into ownedLogic_.
DialogHost::~DialogHost() {
    for (HostListView* list : lists_) list->unbind();
    logic_->attach(nullptr);
    ownedLogic_.reset();
}

// The host now owns the logic, and the destructor destroys it after detaching it.
void DialogHost::adoptLogic(std::unique_ptr<DialogLogic> logic) {
    logic_ = logic.get();
    ownedLogic_ = std::move(logic);
}

QWidget* DialogHost::createControl(const ControlTemplate& control) {
    const bool tabStop = HasFlag(control.flags, ControlFlag::TabStop);
    // Tab-stop controls take focus by both Tab and click; the others take it by click only.
    const Qt::FocusPolicy focus = tabStop ? Qt::StrongFocus : Qt::ClickFocus;
    const QString text = ToQString(control.text);
    const int id = control.id;
    QWidget* widget = nullptr;
    switch (control.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton: {
        auto* button = new QPushButton(text, client_);
        // keyRule is asked during construction, so it is the logic passed to the constructor that
        // decides.
        if (keepsKeys())
            button->setAutoDefault(false);  // Enter on a focused button presses nothing either
        else if (control.kind == ControlKind::DefaultPushButton)
            button->setDefault(true);
        // Clicks go through dispatchCommand, which drops them once the dialog has ended.
        connect(button, &QPushButton::clicked, this, [this, id] { dispatchCommand(id); });
        widget = button;
        break;
    }
    case ControlKind::GroupBox: {
        auto* box = new QGroupBox(text, client_);
        // Mouse events pass through the box to the controls it frames.
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        widget = box;
        break;
    }
    case ControlKind::Text:
    case ControlKind::CenteredText: {
        auto* label = new QLabel(text, client_);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment((control.kind == ControlKind::Text ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignTop);
        widget = label;
        break;
    }
    case ControlKind::Edit: {
        auto* edit = new QLineEdit(text, client_);
        if (HasFlag(control.flags, ControlFlag::ReadOnly)) {
            edit->setReadOnly(true);
            QPalette palette = edit->palette();
            // Read-only edits are painted with the window colour as their background.
            palette.setColor(QPalette::Base, palette.color(QPalette::Window));
            edit->setPalette(palette);
        }
        if (HasFlag(control.flags, ControlFlag::Password)) edit->setEchoMode(QLineEdit::Password);
        widget = edit;
        break;
    }
    case ControlKind::Ipv4Address: {
        auto* address = new Ipv4AddressEdit(client_);
        address->setTabStop(tabStop);
        widget = address;
        break;
    }
    case ControlKind::ListView: {
        auto* list = new HostListView(client_);
        connect(list, &HostListView::rowClicked, this, [this, id](int row) {
            if (!ended_) logic_->listNotify(id, {ListNotify::Kind::Click, row, -1});
        });
        connect(list, &HostListView::rowDoubleClicked, this, [this, id](int row) {
            if (!ended_) logic_->listNotify(id, {ListNotify::Kind::DoubleClick, row, -1});
        });
        connect(list, &HostListView::headingClicked, this, [this, id](int column) {
            if (!ended_) logic_->listNotify(id, {ListNotify::Kind::ColumnClick, -1, column});
        });
        lists_.push_back(list);
        widget = list;
        break;
    }
    case ControlKind::Picture:
    case ControlKind::Icon: {
        // Sized to the image, whatever the template says.
        auto* picture = new QLabel(client_);
        // Icons are taken at 32 pixels.
        const QPixmap pixmap = control.kind == ControlKind::Picture ? BitmapPixmap(control.imageId)
                                                                   : IconPixmap(control.imageId, 32);
        picture->setPixmap(pixmap);
        picture->setGeometry(units_.toPixelsX(control.x), units_.toPixelsY(control.y), pixmap.width(),
                             pixmap.height());
        // This returns before the shared focus and geometry steps below, so pictures keep Qt's
        // default focus policy and the image's size.
        return picture;
    }
    }
    // Widgets that take no focus by default (labels, group boxes) stay unfocusable. List views
    // always get the template's policy.
    if (widget->focusPolicy() != Qt::NoFocus || control.kind == ControlKind::ListView) widget->setFocusPolicy(focus);
    widget->setGeometry(units_.toPixels(control.x, control.y, control.width, control.height));
    return widget;
}

void DialogHost::buildMenu(const MenuTemplate& menu) {
    menuBar_ = new QMenuBar(this);
    menuBar_->setNativeMenuBar(false);
    // Held in a std::function so the lambda can call itself for nested popups.
    std::function<void(QMenu*, std::span<const MenuItemTemplate>)> addItems =
        [&](QMenu* into, std::span<const MenuItemTemplate> items) {
            for (const MenuItemTemplate& item : items) {
                switch (item.kind) {
                case MenuItemKind::Separator: into->addSeparator(); break;
                case MenuItemKind::Popup: addItems(into->addMenu(ToQString(item.text)), item.children()); break;
                case MenuItemKind::Command: {
                    QAction* action = into->addAction(ToQString(item.text));
                    const int id = item.commandId;
                    // actions_ maps command ids to actions for the check-mark methods.
                    actions_.emplace(id, action);
                    connect(action, &QAction::triggered, this, [this, id] {
                        // Qt flips a checkable item by itself; marks are the logic's alone.
                        if (QAction* a = menuAction(id)) a->setChecked(menuChecked(id));
                        dispatchCommand(id);
                    });
                    break;
                }
                }
            }
        };
    for (const MenuItemTemplate& popup : menu.popups)
        addItems(menuBar_->addMenu(ToQString(popup.text)), popup.children());
}

bool DialogHost::keepsKeys() const { return logic_->keyRule() == KeyRule::KeepEnterEscape; }

// Attaching before init lets init use view(). If init ended the dialog, the caller does not show
// it.
bool DialogHost::start() {
    logic_->attach(this);
    logic_->init(*this);
    if (ended_) return false;
    focusFirstTabStop();
    return true;
}

int DialogHost::runModal() {
    if (!start()) return endResult_;
    // Window-modal to an owner when there is one, and otherwise modal to the whole application.
    setWindowModality(parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    const int result = exec();
    // When the logic ended the dialog, its recorded result is returned rather than exec's.
    return ended_ ? endResult_ : result;
}

int DialogHost::runTopLevel() {
    if (!start()) return endResult_;
    setWindowModality(Qt::NonModal);
    show();
    // The loop is skipped if the dialog has already ended, since finished would never come again
    // and the loop would not quit.
    if (!ended_) {
        QEventLoop loop;
        connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::DialogExec);
    }
    return endResult_;
}

void DialogHost::focusFirstTabStop() {
    for (size_t i = 0; i < controls_.size(); ++i) {
        // Finds the first enabled tab-stop control in template order.
        if (HasFlag(template_.controls[i].flags, ControlFlag::TabStop) && controls_[i]->isEnabled()) {
            controls_[i]->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void DialogHost::dispatchCommand(int id) {
    if (!ended_) logic_->command(id);
}

void DialogHost::keyPressEvent(QKeyEvent* event) {
    // Here only when the focused control left the key alone.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool escape = event->key() == Qt::Key_Escape;
    // Any other key keeps QDialog's default handling.
    if (!enter && !escape) {
        QDialog::keyPressEvent(event);
        return;
    }
    event->accept();
    // Under KeepEnterEscape both keys are swallowed and nothing runs.
    if (keepsKeys()) return;
    if (escape) {
        dispatchCommand(kIdCancel);
        return;
    }
    // Enter presses the visible default button. A disabled default swallows Enter with no command,
    // and with no default button Enter becomes OK.
    for (QPushButton* button : client_->findChildren<QPushButton*>()) {
        if (button->isDefault() && button->isVisible()) {
            if (button->isEnabled()) button->click();
            return;
        }
    }
    dispatchCommand(kIdOk);
}

void DialogHost::closeEvent(QCloseEvent* event) {
    // The logic decides; ending the dialog hides it.
    event->ignore();
    if (!ended_) logic_->closeRequested();
}

QWidget* DialogHost::control(int id) const {
    const auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

QAction* DialogHost::menuAction(int commandId) const {
    const auto it = actions_.find(commandId);
    return it == actions_.end() ? nullptr : it->second;
}

// Each widget kind is tried in turn, and an unknown id or any other kind reads as an empty string.
std::string DialogHost::text(int id) const {
    QWidget* widget = control(id);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return FromQString(edit->text());
    if (auto* label = qobject_cast<QLabel*>(widget)) return FromQString(label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return FromQString(button->text());
    if (auto* box = qobject_cast<QGroupBox*>(widget)) return FromQString(box->title());
    if (auto* address = qobject_cast<Ipv4AddressEdit*>(widget)) return FromQString(address->text());
    return {};
}

void DialogHost::setText(int id, std::string_view text) {
    QWidget* widget = control(id);
    const QString value = ToQString(text);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(value);
        edit->setCursorPosition(0);  // show the beginning of a long text
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(value);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(value);
    } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
        box->setTitle(value);
    }
}

uint32_t DialogHost::address(int id) const {
    const auto* address = qobject_cast<Ipv4AddressEdit*>(control(id));
    // A missing id, or a control that is not an address edit, reads as 0.
    return address ? address->address() : 0;
}

void DialogHost::setAddress(int id, uint32_t hostOrderAddress) {
    if (auto* address = qobject_cast<Ipv4AddressEdit*>(control(id))) address->setAddress(hostOrderAddress);
}

void DialogHost::bindList(int id, ListModel& model) {
    if (auto* list = qobject_cast<HostListView*>(control(id))) list->bind(model);
}

void DialogHost::setPicture(int id, int bitmapId) {
    if (auto* picture = qobject_cast<QLabel*>(control(id))) {
        const QPixmap pixmap = BitmapPixmap(bitmapId);
        picture->setPixmap(pixmap);
        // The picture is resized to the image, as at construction.
        picture->resize(pixmap.size());
    }
}

void DialogHost::setEnabled(int id, bool enabled) {
    if (QWidget* widget = control(id)) widget->setEnabled(enabled);
}

void DialogHost::setMenuChecked(int commandId, bool checked) {
    QAction* action = menuAction(commandId);
    if (!action) return;
    // menuChecked reads this map rather than the action's state, which Qt may flip when the item
    // is chosen.
    menuChecks_[commandId] = checked;
    // Only a marked item is checkable, so that the others show no box.
    action->setCheckable(checked);
    action->setChecked(checked);
}

bool DialogHost::menuChecked(int commandId) const {
    const auto it = menuChecks_.find(commandId);
    return it != menuChecks_.end() && it->second;
}

void DialogHost::endDialog(int result) {
    // Only the first call counts, so the first result is kept. done() hides the window and emits
    // finished, which ends exec or runTopLevel's loop.
    if (ended_) return;
    ended_ = true;
    endResult_ = result;
    done(result);
}

}  // namespace tamblor
