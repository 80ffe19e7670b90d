/*
 * Drives QtUiOps against real Qt widgets: message boxes from a table of cases, a main window with
 * a modal dialog and boxes owned by each, a modeless dialog, unknown template ids, filter-string
 * conversion and the file dialogs. Each modal window is answered through OnNextModal, which queues
 * a zero-delay timer before the blocking call; the timer fires inside the modal's own event loop,
 * so the call under test returns only after the script has read and answered the window. Calls can
 * be nested to script a box opened from inside a dialog. Parameterized suites print and name each
 * case by its name field.
 */
#include "platform/qt/qt_ui_ops.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <ostream>

#include "platform/qt/dialog_host.h"
#include "resources/templates.h"

namespace tamblor {
namespace {

// Runs `action` on the modal window that opens next, from inside its own
// event loop.
void OnNextModal(std::function<void(QWidget*)> action) {
    // The action receives whatever modal widget is active when the timer fires, which is null if
    // none is open, so each callback checks what it got.
    QTimer::singleShot(0, [action = std::move(action)] { action(QApplication::activeModalWidget()); });
}

QAbstractButton* ButtonOf(QMessageBox* box, QMessageBox::StandardButton which) { return box->button(which); }

// ---------------------------------------------------------------------------
// Message boxes.

enum class Answer { ClickOk, ClickCancel, PressEscape, PressEnter };

// Each case holds the arguments passed to messageBox, how the box is answered, and the answer,
// title and Qt icon expected back.
struct BoxCase {
    const char* name;
    const char* text;
    const char* caption;
    MessageIcon icon;
    MessageButtons buttons;
    Answer answer;
    MessageAnswer expected;
    const char* expectedTitle;
    QMessageBox::Icon expectedIcon;
};

// Makes gtest print only the case name instead of the raw struct bytes.
void PrintTo(const BoxCase& c, std::ostream* out) { *out << c.name; }

// An empty caption is expected to give the application name as the title, Escape on a box with
// only Ok yields Ok, and the markup case relies on the plain-text format check so the tags stay
// literal.
const BoxCase kBoxCases[] = {
    {"ErrorOk", "It will cause the application fail\n ", "Error", MessageIcon::Error, MessageButtons::Ok,
     Answer::ClickOk, MessageAnswer::Ok, "Error", QMessageBox::Critical},
    {"EscapeOnAnOkBoxIsOk", "Config File Error", "Error", MessageIcon::Error, MessageButtons::Ok,
     Answer::PressEscape, MessageAnswer::Ok, "Error", QMessageBox::Critical},
    {"WarningCancelled", "Are you sure to delete this item ?", "Warning", MessageIcon::Warning,
     MessageButtons::OkCancel, Answer::ClickCancel, MessageAnswer::Cancel, "Warning", QMessageBox::Warning},
    {"WarningEscapeCancels", "Are you sure to delete this item ?", "Warning", MessageIcon::Warning,
     MessageButtons::OkCancel, Answer::PressEscape, MessageAnswer::Cancel, "Warning", QMessageBox::Warning},
    {"WarningEnterConfirms", "Are you sure to delete this item ?", "Warning", MessageIcon::Warning,
     MessageButtons::OkCancel, Answer::PressEnter, MessageAnswer::Ok, "Warning", QMessageBox::Warning},
    {"InformationOk", "Set Successful", "Information", MessageIcon::Information, MessageButtons::Ok,
     Answer::ClickOk, MessageAnswer::Ok, "Information", QMessageBox::Information},
    {"PlainBoxTakesTheApplicationsName", "Error 122", "", MessageIcon::None, MessageButtons::Ok, Answer::ClickOk,
     MessageAnswer::Ok, "tamblor", QMessageBox::NoIcon},
    {"MarkupIsShownAsText", "<b>Duplicate ip </b>", "Add fail", MessageIcon::Error, MessageButtons::Ok,
     Answer::ClickOk, MessageAnswer::Ok, "Add fail", QMessageBox::Critical},
};

class MessageBoxes : public ::testing::TestWithParam<BoxCase> {};

// Everything is read from the box before it is answered, because the box closes as soon as the
// answer is given.
TEST_P(MessageBoxes, ShowTheirTextAndReturnTheAnswer) {
    const BoxCase& c = GetParam();
    QtUiOps ui;
    QString title, text;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool found = false;
    OnNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        // A modal that is not a QMessageBox leaves found false, which fails the ASSERT below.
        if (!box) return;
        found = true;
        title = box->windowTitle();
        text = box->text();
        format = box->textFormat();
        icon = box->icon();
        switch (c.answer) {
        case Answer::ClickOk: ButtonOf(box, QMessageBox::Ok)->click(); break;
        case Answer::ClickCancel: ButtonOf(box, QMessageBox::Cancel)->click(); break;
        case Answer::PressEscape: QTest::keyClick(box, Qt::Key_Escape); break;
        case Answer::PressEnter: QTest::keyClick(box, Qt::Key_Return); break;
        }
    });

    // Blocks until the queued script answers the box.
    const MessageAnswer answer = ui.messageBox(c.text, c.caption, c.icon, c.buttons, BoxOwner::Application);

    ASSERT_TRUE(found);
    EXPECT_EQ(answer, c.expected);
    EXPECT_EQ(title, QString::fromLatin1(c.expectedTitle));
    EXPECT_EQ(text, QString::fromLatin1(c.text));
    // Every case expects plain text, so rich-text markup in a message is never interpreted.
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(icon, c.expectedIcon);
}

INSTANTIATE_TEST_SUITE_P(All, MessageBoxes, ::testing::ValuesIn(kBoxCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Dialogs run through the operations: the main window, a modal dialog on
// top of it, boxes owned by either.

class ScriptedLogic : public DialogLogic {
public:
    // Runs an optional init script and reports a chosen key rule; the destroyed flag lets a test
    // see exactly when the operations release the logic.
    explicit ScriptedLogic(std::function<void(DialogView&)> onInit = {}, KeyRule rule = KeyRule::DialogManager)
        : onInit_(std::move(onInit)), rule_(rule) {}
    ~ScriptedLogic() override {
        if (destroyed) *destroyed = true;
    }
    void init(DialogView& view) override {
        if (onInit_) onInit_(view);
    }
    [[nodiscard]] KeyRule keyRule() const override { return rule_; }
    bool* destroyed = nullptr;

private:
    std::function<void(DialogView&)> onInit_;
    KeyRule rule_;
};

// Main-window init queues its work for after init returns. There it asks a question with no owner
// given, answers Cancel and expects the box to be parented to the main window. It then runs a
// modal dialog whose own script raises an ActiveDialog box, answers it with Ok and closes the
// dialog with Escape. Finally endDialog(1) becomes the return value of runMainWindow, and
// mainWindow() is expected to be null once the run has ended.
TEST(DialogRuns, BoxesAndDialogsBelongToTheWindowsTheyNeed) {
    QtUiOps ui;
    QWidget* mainWindow = nullptr;
    QWidget* mainOwned = nullptr;
    QWidget* dialogParent = nullptr;
    QWidget* dialogOwned = nullptr;
    bool dialogWasModal = false;
    MessageAnswer answer = MessageAnswer::Ok;
    int dialogResult = 0;

    ScriptedLogic remoteIp([&](DialogView& view) {
        OnNextModal([&](QWidget* modal) {
            // The view handed to init is expected to be the dialog widget itself, which the
            // dynamic_cast checks.
            dialogWasModal = modal == dynamic_cast<QWidget*>(&view);
            dialogParent = modal ? modal->parentWidget() : nullptr;
            OnNextModal([&](QWidget* box) {
                dialogOwned = box ? box->parentWidget() : nullptr;
                if (auto* b = qobject_cast<QMessageBox*>(box)) b->button(QMessageBox::Ok)->click();
            });
            // With the ActiveDialog owner the box must belong to a window other than the main one,
            // namely the dialog now on top.
            ui.messageBox("IP address is illegal", " Error", MessageIcon::Error, MessageButtons::Ok,
                          BoxOwner::ActiveDialog);
            // This dialog keeps the default DialogManager key rule, so Escape ends it, and
            // runModal then returns kIdCancel.
            QTest::keyClick(modal, Qt::Key_Escape);
        });
    });
    ScriptedLogic main(
        [&](DialogView& view) {
            QTimer::singleShot(0, [&] {
                mainWindow = ui.mainWindow();
                OnNextModal([&](QWidget* box) {
                    mainOwned = box ? box->parentWidget() : nullptr;
                    if (auto* b = qobject_cast<QMessageBox*>(box)) b->button(QMessageBox::Cancel)->click();
                });
                answer = ui.messageBox("Are you sure to delete this item ?", "Warning", MessageIcon::Warning,
                                       MessageButtons::OkCancel);
                dialogResult = ui.runModal(remoteIp, res::kRemoteIpDialog);
                view.endDialog(1);
            });
        },
        KeyRule::KeepEnterEscape);

    EXPECT_EQ(ui.runMainWindow(main, res::kMainDialog), 1);

    ASSERT_NE(mainWindow, nullptr);
    EXPECT_EQ(mainOwned, mainWindow);
    EXPECT_EQ(answer, MessageAnswer::Cancel);
    EXPECT_TRUE(dialogWasModal);
    EXPECT_EQ(dialogParent, mainWindow);
    EXPECT_NE(dialogOwned, nullptr);
    EXPECT_NE(dialogOwned, mainWindow);
    EXPECT_EQ(dialogResult, kIdCancel);
    EXPECT_EQ(ui.mainWindow(), nullptr);
}

// showModeless returns at once and takes ownership of the logic; the window must be visible,
// non-modal, parentless and titled from its template, with no modal widget active.
TEST(DialogRuns, AModelessDialogLeavesItsOwnerUsableAndFreesItsLogic) {
    QtUiOps ui;
    bool destroyed = false;
    DialogView* shown = nullptr;
    auto logic = std::make_unique<ScriptedLogic>([&](DialogView& view) { shown = &view; },
                                                 KeyRule::KeepEnterEscape);
    logic->destroyed = &destroyed;

    ui.showModeless(std::move(logic), res::kFirmwareDialog);

    ASSERT_NE(shown, nullptr);
    QPointer<QWidget> window = dynamic_cast<QWidget*>(shown);
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Firmware Upgrade"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(destroyed);

    // Escape does not end it; its logic does.
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    shown->endDialog(0);
    // No event loop runs here, so the test delivers pending deferred deletions itself; only then
    // do the QPointer and the destroyed flag show that the window and its logic are gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(destroyed);
}

TEST(DialogRuns, UnknownTemplatesRunNothing) {
    QtUiOps ui;
    ScriptedLogic logic;
    // An unknown template id opens nothing: runModal returns kIdCancel, and showModeless still
    // frees the logic it was given.
    EXPECT_EQ(ui.runModal(logic, 4711), kIdCancel);
    bool destroyed = false;
    auto owned = std::make_unique<ScriptedLogic>();
    owned->destroyed = &destroyed;
    ui.showModeless(std::move(owned), 4711);
    EXPECT_TRUE(destroyed);
}

// ---------------------------------------------------------------------------
// File dialogs.

struct FilterCase {
    const char* name;
    const char* filter;
    QStringList expected;
};

void PrintTo(const FilterCase& c, std::ostream* out) { *out << c.name; }

// Filters take the form "label|patterns|...||". A label that already lists its patterns is kept as
// it is, a bare label gains its ";"-separated patterns in parentheses separated by spaces, and an
// empty string gives no filters.
const FilterCase kFilterCases[] = {
    {"MonitorList", "config File (*.cfg)|*.cfg||", {"config File (*.cfg)"}},
    {"FirmwareImage", "hex File (*.img)|*.img||", {"hex File (*.img)"}},
    {"LabelWithoutPatterns", "Logs|*.log;*.txt|All files|*.*||", {"Logs (*.log *.txt)", "All files (*.*)"}},
    {"Empty", "", {}},
};

class FileFilters : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FileFilters, BecomeQtNameFilters) { EXPECT_EQ(QtNameFilters(GetParam().filter), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(All, FileFilters, ::testing::ValuesIn(kFilterCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The saved name carries no extension; the returned full path is expected to gain ".cfg" inside
// the chosen folder.
TEST(FileDialogs, SaveProposesTheNameAndReturnsTheFullPath) {
    QtUiOps ui;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QStringList filters;
    QString proposed;
    OnNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) return;
        filters = dialog->nameFilters();
        // The proposed name is read from the file-name edit, found by its object name in Qt's own
        // file dialog widget.
        proposed = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        dialog->setDirectory(folder.path());
        dialog->selectFile(QStringLiteral("saved"));
        // The dialog is accepted by a direct call, so the choice is made before this callback
        // returns.
        QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    });

    const auto path = ui.chooseSaveFile({"config File (*.cfg)|*.cfg||", "Default.cfg", "cfg"});

    EXPECT_EQ(filters, QStringList{"config File (*.cfg)"});
    EXPECT_EQ(proposed, QStringLiteral("Default.cfg"));
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(QString::fromStdString(*path), folder.filePath(QStringLiteral("saved.cfg")));
}

TEST(FileDialogs, OpenCancelledReturnsNothing) {
    QtUiOps ui;
    // Starts as a non-empty value, so an empty result proves the edit was actually read.
    QString proposed = QStringLiteral("unset");
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    OnNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) return;
        proposed = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        mode = dialog->fileMode();
        dialog->reject();
    });

    // Cancelling yields no value; the open dialog must only allow an existing file to be chosen.
    EXPECT_FALSE(ui.chooseOpenFile({"hex File (*.img)|*.img||", "*.img", "*.img"}).has_value());
    EXPECT_EQ(mode, QFileDialog::ExistingFile);
    EXPECT_EQ(proposed, QString());  // a pattern names no file
}

}  // namespace
}  // namespace tamblor
