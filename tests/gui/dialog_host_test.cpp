/*
 * Checks the Qt dialog host against the resource templates. It builds every dialog and compares
 * each widget's kind, text and pixel geometry with what the template's dialog units give. It then
 * drives the host as a user would, with clicks, Enter and Escape, the close box, typing into the
 * address control and the main menu, and records what reaches a DialogLogic. The last group binds
 * ListModels to the host's list views and checks that selection, row changes and clicks pass both
 * ways between model and view.
 */
#include "platform/qt/dialog_host.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/list_model.h"
#include "platform/qt/host_list_view.h"
#include "platform/qt/ipv4_address_edit.h"
#include "resources/images.h"

namespace tamblor {
namespace {

// Records what the host delivers; ends the dialog only where the test says.
class RecordingLogic : public DialogLogic {
public:
    // With plain false, commands and close requests are only recorded, so nothing the user does
    // ends the dialog. With plain true they also go to the base DialogLogic, which the key and
    // close tests expect to end the dialog with the command's id.
    explicit RecordingLogic(KeyRule rule = KeyRule::DialogManager, bool plain = false) : rule_(rule), plain_(plain) {}

    // The view is kept so that a test can check that start handed init the host itself.
    void init(DialogView& view) override { initView = &view; }
    void command(int id) override {
        commands.push_back(id);
        // The id is recorded before forwarding, so it is kept even when the base logic ends the
        // dialog.
        if (plain_) DialogLogic::command(id);
    }
    void listNotify(int listId, const ListNotify& notify) override { notices.push_back({listId, notify}); }
    void closeRequested() override {
        ++closeRequests;
        // A non-plain logic swallows the request; CloseBox relies on this to keep a window open.
        if (plain_) DialogLogic::closeRequested();
    }
    // The host asks this to decide whether Enter and Escape go to the dialog manager or to nobody.
    [[nodiscard]] KeyRule keyRule() const override { return rule_; }

    struct Notice {
        int listId;
        ListNotify notify;
    };
    DialogView* initView = nullptr;
    std::vector<int> commands;
    std::vector<Notice> notices;
    int closeRequests = 0;

private:
    KeyRule rule_;
    bool plain_;
};

// An unknown id throws, so a missing template fails the test instead of dereferencing null.
const DialogTemplate& Template(int id) {
    const DialogTemplate* t = FindTemplate(id);
    if (!t) throw std::runtime_error("no template " + std::to_string(id));
    return *t;
}

// ---------------------------------------------------------------------------
// Every template renders: each control at its id, of its kind, with its
// text, where its dialog units put it.

class TemplateRendering : public ::testing::TestWithParam<int> {};

TEST_P(TemplateRendering, BuildsEveryControlWhereTheTemplatePutsIt) {
    const DialogTemplate& t = Template(GetParam());
    RecordingLogic logic;
    DialogHost host(t, logic);
    // The units come from the host's own font, and every pixel expectation below is derived from
    // them.
    const DialogBaseUnits units = host.baseUnits();

    EXPECT_EQ(host.windowTitle().toStdString(), std::string(t.caption));
    // Only the client area is sized from dialog units; the title bar and any menu bar lie outside
    // it.
    EXPECT_EQ(host.client()->size(), QSize(units.toPixelsX(t.width), units.toPixelsY(t.height)));
    // An assertion rather than an expectation, because the loop below indexes both sequences by
    // the same i.
    ASSERT_EQ(host.controls().size(), t.controls.size());

    for (size_t i = 0; i < t.controls.size(); ++i) {
        const ControlTemplate& c = t.controls[i];
        QWidget* widget = host.controls()[i];
        SCOPED_TRACE("control " + std::to_string(i) + " id " + std::to_string(c.id) + " '" + std::string(c.text) +
                     "'");
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget(), host.client());
        // Controls without an id are checked only by their position in template order.
        if (c.id != res::kNoId) {
            EXPECT_EQ(host.control(c.id), widget);
        }
        // The template's single-byte texts are taken as Latin-1, the same conversion that lets a
        // text containing a byte such as 0xE9 come back unchanged in ViewOperations.
        const QString text = QString::fromLatin1(c.text.data(), static_cast<qsizetype>(c.text.size()));

        switch (c.kind) {
        case ControlKind::PushButton:
        case ControlKind::DefaultPushButton: {
            auto* button = qobject_cast<QPushButton*>(widget);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->text(), text);
            EXPECT_EQ(button->isDefault(), c.kind == ControlKind::DefaultPushButton);
            break;
        }
        case ControlKind::GroupBox: {
            auto* box = qobject_cast<QGroupBox*>(widget);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->title(), text);
            // The group box lets mouse events through, so a button drawn inside it still gets its
            // clicks in RoutesEveryButtonToItsId.
            EXPECT_TRUE(box->testAttribute(Qt::WA_TransparentForMouseEvents));
            break;
        }
        case ControlKind::Text:
        case ControlKind::CenteredText: {
            auto* label = qobject_cast<QLabel*>(widget);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), text);
            // The vertical bits are masked off so that only the left or centred alignment is
            // compared.
            EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask,
                      c.kind == ControlKind::Text ? Qt::AlignLeft : Qt::AlignHCenter);
            break;
        }
        case ControlKind::Edit: {
            auto* edit = qobject_cast<QLineEdit*>(widget);
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->isReadOnly(), HasFlag(c.flags, ControlFlag::ReadOnly));
            EXPECT_EQ(edit->echoMode() == QLineEdit::Password, HasFlag(c.flags, ControlFlag::Password));
            // Edits start empty whatever text the template gives them.
            EXPECT_TRUE(edit->text().isEmpty());
            break;
        }
        case ControlKind::Ipv4Address:
            ASSERT_NE(qobject_cast<Ipv4AddressEdit*>(widget), nullptr);
            EXPECT_EQ(host.address(c.id), 0u);
            break;
        case ControlKind::ListView:
            ASSERT_NE(qobject_cast<HostListView*>(widget), nullptr);
            break;
        case ControlKind::Picture:
        case ControlKind::Icon: {
            auto* label = qobject_cast<QLabel*>(widget);
            ASSERT_NE(label, nullptr);
            const PixelImage* image =
                c.kind == ControlKind::Picture ? FindBitmap(c.imageId) : FindIcon(c.imageId, 32);
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(label->pixmap().size(), QSize(image->width, image->height));
            // Sized to the image, placed by the template.
            EXPECT_EQ(widget->geometry(), QRect(units.toPixelsX(c.x), units.toPixelsY(c.y), image->width,
                                                image->height));
            // This skips the generic geometry check below, which would use the template's width
            // and height instead of the image's.
            continue;
        }
        }
        // Every other kind takes all four numbers from the template, scaled by the base units.
        EXPECT_EQ(widget->geometry(), units.toPixels(c.x, c.y, c.width, c.height));
    }

    // A picture of the window, to look at.
    QDir().mkpath(QStringLiteral(TAMBLOR_GUI_OUTPUT_DIR));
    // The picture is saved as template_ followed by the template id, in the build's output folder.
    host.grab().save(QStringLiteral(TAMBLOR_GUI_OUTPUT_DIR "/template_%1.png").arg(t.id));
}

// Each button reaches the logic under its own id, nothing else, when
// clicked where it shows: no group box stands in the way.
TEST_P(TemplateRendering, RoutesEveryButtonToItsId) {
    const DialogTemplate& t = Template(GetParam());
    RecordingLogic logic;
    DialogHost host(t, logic);
    // start must succeed before any click, since it runs the logic's init.
    ASSERT_TRUE(host.start());
    host.show();
    std::vector<int> expected;
    for (size_t i = 0; i < t.controls.size(); ++i) {
        auto* button = qobject_cast<QPushButton*>(host.controls()[i]);
        if (!button) continue;
        // The click goes to the window at the button's centre, so any widget lying on top of the
        // button would take it instead.
        QTest::mouseClick(host.windowHandle(), Qt::LeftButton, {}, button->mapTo(&host, button->rect().center()));
        expected.push_back(t.controls[i].id);
    }
    // The non-plain logic ends nothing, so every button stays clickable and the ids arrive in
    // template order.
    EXPECT_EQ(logic.commands, expected);
    EXPECT_FALSE(host.ended());
}

// One instance per dialog template, each named after its id.
INSTANTIATE_TEST_SUITE_P(All, TemplateRendering,
                         ::testing::Values(res::kMainDialog, res::kRemoteIpDialog, res::kConfigurationDialog,
                                           res::kTrapInfoDialog, res::kAboutDialog, res::kPasswordDialog,
                                           res::kFirmwareDialog),
                         [](const auto& info) { return "Template" + std::to_string(info.param); });

TEST(DialogFont, ArialAndMsSansSerifFallBackToLiberationSans) {
    for (int id : {res::kMainDialog, res::kAboutDialog}) {
        const QFont font = TemplateFont(Template(id));
        EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Liberation Sans")) << id;
        // 8 points at 96 dots per inch, rounded to whole pixels.
        EXPECT_EQ(font.pixelSize(), 11) << id;
        // The base units are measured from the font; the ranges allow for small differences
        // between font renderings.
        const DialogBaseUnits units = BaseUnitsOf(font);
        EXPECT_GE(units.x, 5);
        EXPECT_LE(units.x, 7);
        EXPECT_GE(units.y, 12);
        EXPECT_LE(units.y, 14);
    }
}

TEST(DialogUnits, ScaleByQuarterCharacterAndEighthLineRounded) {
    const DialogBaseUnits units{6, 13};
    // 72 * 6 / 4 = 108; 12 * 13 / 8 = 19.5 -> 20; 7 * 6 / 4 = 10.5 -> 11.
    EXPECT_EQ(units.toPixels(7, 12, 72, 12), QRect(11, 20, 108, 20));
    EXPECT_EQ(units.toPixelsY(333), 541);  // 541.125
}

// ---------------------------------------------------------------------------
// Enter and Escape: the dialog manager's keys, or nobody's.

struct KeyCase {
    const char* name;
    int templateId;
    KeyRule rule;
    Qt::Key key;
    int focusId;  // control that has the key first; 0: the first tab stop
    // std::nullopt means the key must reach no command and must leave the dialog open.
    std::optional<int> expectedCommand;
};

// gtest uses this to print a case by its name rather than as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

// Under DialogManager, Return and keypad Enter press OK unless a push button has the focus, in
// which case that button is pressed, as with Cancel. Escape gives kIdCancel, and Enter in the trap
// list still presses OK. Under KeepEnterEscape, neither key reaches the logic, even from a focused
// button or edit.
const KeyCase kKeyCases[] = {
    {"RemoteIpEnterPressesApply", res::kRemoteIpDialog, KeyRule::DialogManager, Qt::Key_Return, 0, kIdOk},
    {"RemoteIpKeypadEnterPressesApply", res::kRemoteIpDialog, KeyRule::DialogManager, Qt::Key_Enter, 0, kIdOk},
    {"RemoteIpEscapeCancels", res::kRemoteIpDialog, KeyRule::DialogManager, Qt::Key_Escape, 0, kIdCancel},
    {"RemoteIpEnterOnCancelPressesCancel", res::kRemoteIpDialog, KeyRule::DialogManager, Qt::Key_Return, kIdCancel,
     kIdCancel},
    {"AboutEnterPressesOk", res::kAboutDialog, KeyRule::DialogManager, Qt::Key_Return, 0, kIdOk},
    {"AboutEscapeCancels", res::kAboutDialog, KeyRule::DialogManager, Qt::Key_Escape, 0, kIdCancel},
    {"TrapInfoEnterInListPressesOk", res::kTrapInfoDialog, KeyRule::DialogManager, Qt::Key_Return,
     res::kTrapList, kIdOk},
    {"MainEnterDoesNothing", res::kMainDialog, KeyRule::KeepEnterEscape, Qt::Key_Return, 0, std::nullopt},
    {"MainEscapeDoesNothing", res::kMainDialog, KeyRule::KeepEnterEscape, Qt::Key_Escape, res::kMonitorList,
     std::nullopt},
    {"MainEnterOnFocusedButtonDoesNothing", res::kMainDialog, KeyRule::KeepEnterEscape, Qt::Key_Return,
     res::kExitButton, std::nullopt},
    {"ConfigurationEnterInEditDoesNothing", res::kConfigurationDialog, KeyRule::KeepEnterEscape, Qt::Key_Return,
     res::kConfigSystemName, std::nullopt},
    {"ConfigurationEscapeDoesNothing", res::kConfigurationDialog, KeyRule::KeepEnterEscape, Qt::Key_Escape,
     res::kConfigIpAddress, std::nullopt},
    {"PasswordEnterOnSetDoesNothing", res::kPasswordDialog, KeyRule::KeepEnterEscape, Qt::Key_Return,
     res::kPasswordSetButton, std::nullopt},
    {"FirmwareEnterOnStartDoesNothing", res::kFirmwareDialog, KeyRule::KeepEnterEscape, Qt::Key_Enter,
     res::kUpgradeStartButton, std::nullopt},
    {"FirmwareEscapeDoesNothing", res::kFirmwareDialog, KeyRule::KeepEnterEscape, Qt::Key_Escape, 0,
     std::nullopt},
};

class KeyRouting : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyRouting, EnterAndEscapeFollowTheDialogsKeyRule) {
    const KeyCase& c = GetParam();
    // With plain set, a command ends the dialog, so ended, endResult and visibility show whether
    // the key went through.
    RecordingLogic logic(c.rule, /*plain=*/true);
    DialogHost host(Template(c.templateId), logic);
    ASSERT_TRUE(host.start());
    host.show();
    // With focusId 0, the focus stays where start put it.
    if (c.focusId) host.control(c.focusId)->setFocus();
    QWidget* target = host.focusWidget();
    ASSERT_NE(target, nullptr);

    // The key goes to the focused widget, as a keyboard would deliver it.
    QTest::keyClick(target, c.key);

    if (c.expectedCommand) {
        EXPECT_EQ(logic.commands, std::vector<int>{*c.expectedCommand});
        EXPECT_TRUE(host.ended());
        // The dialog's result is the id of the command the key produced.
        EXPECT_EQ(host.endResult(), *c.expectedCommand);
        EXPECT_FALSE(host.isVisible());
    } else {
        EXPECT_TRUE(logic.commands.empty());
        EXPECT_FALSE(host.ended());
        EXPECT_TRUE(host.isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(All, KeyRouting, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The close box, ending, init.

TEST(CloseBox, AsksTheLogicAndThePlainDialogTakesItForCancel) {
    RecordingLogic plain(KeyRule::DialogManager, /*plain=*/true);
    DialogHost plainHost(Template(res::kAboutDialog), plain);
    ASSERT_TRUE(plainHost.start());
    plainHost.show();
    // close() sends the same close event as the window's close box.
    plainHost.close();
    EXPECT_EQ(plain.closeRequests, 1);
    // The plain logic turns the close request into a kIdCancel command, which then ends the
    // dialog.
    EXPECT_EQ(plain.commands, std::vector<int>{kIdCancel});
    EXPECT_TRUE(plainHost.ended());
    EXPECT_EQ(plainHost.endResult(), kIdCancel);

    // A logic that keeps its window open keeps it open.
    RecordingLogic keeper(KeyRule::KeepEnterEscape);
    DialogHost keeperHost(Template(res::kConfigurationDialog), keeper);
    ASSERT_TRUE(keeperHost.start());
    keeperHost.show();
    keeperHost.close();
    EXPECT_EQ(keeper.closeRequests, 1);
    // The host does not close a window on its own when the logic ignores the request.
    EXPECT_TRUE(keeperHost.isVisible());
    EXPECT_FALSE(keeperHost.ended());
}

class EndsInInit : public DialogLogic {
public:
    // The dialog ends with result 7 before it has ever been shown.
    void init(DialogView& view) override { view.endDialog(7); }
    void command(int id) override { commands.push_back(id); }
    std::vector<int> commands;
};

TEST(RunModal, ALogicEndingInInitReturnsAtOnceWithItsResult) {
    EndsInInit logic;
    DialogHost host(Template(res::kRemoteIpDialog), logic);
    // runModal returns at once, because the dialog was already ended during init.
    EXPECT_EQ(host.runModal(), 7);
    EXPECT_FALSE(host.isVisible());
    // Nothing reaches an ended dialog.
    qobject_cast<QPushButton*>(host.control(kIdOk))->click();
    EXPECT_TRUE(logic.commands.empty());
}

TEST(ViewOperations, TextsAddressesPicturesAndEnabling) {
    RecordingLogic logic;
    DialogHost host(Template(res::kFirmwareDialog), logic);
    ASSERT_TRUE(host.start());
    // start ran init with the host itself as the view.
    EXPECT_EQ(logic.initView, &host);

    // Single-byte texts come back as they were set, blanks and all.
    const std::string state = std::string("Wait....") + "\xE9 " + "\n";
    // The text holds a byte above 0x7F and a trailing newline, and must come back byte for byte.
    host.setText(res::kUpgradeState, state);
    EXPECT_EQ(host.text(res::kUpgradeState), state);
    host.setText(res::kUpgradeStartButton, "Go");
    EXPECT_EQ(host.text(res::kUpgradeStartButton), "Go");
    // An id with no control reads as an empty text rather than failing.
    EXPECT_EQ(host.text(4242), "");

    host.setEnabled(res::kUpgradeStartButton, false);
    EXPECT_FALSE(host.control(res::kUpgradeStartButton)->isEnabled());
    host.setEnabled(res::kUpgradeStartButton, true);
    EXPECT_TRUE(host.control(res::kUpgradeStartButton)->isEnabled());

    RecordingLogic mainLogic;
    // No start here: picture controls already exist once the host is constructed.
    DialogHost mainHost(Template(res::kMainDialog), mainLogic);
    auto* indicator = qobject_cast<QLabel*>(mainHost.control(res::kTrapIndicator));
    ASSERT_NE(indicator, nullptr);
    // The idle image is kept so that switching back can be compared exactly.
    const QImage idle = indicator->pixmap().toImage();
    mainHost.setPicture(res::kTrapIndicator, res::kTrapArrivedBitmap);
    // Pixels are QRgb values, alpha in the top byte. The two bitmaps differ at (8, 8), and
    // switching back restores the idle image exactly.
    EXPECT_EQ(indicator->pixmap().toImage().pixel(8, 8), 0xFFFF0000u);
    mainHost.setPicture(res::kTrapIndicator, res::kTrapIdleBitmap);
    EXPECT_EQ(indicator->pixmap().toImage(), idle);
    EXPECT_EQ(idle.pixel(8, 8), 0xFF00FF00u);
}

// ---------------------------------------------------------------------------
// The IPv4 address control, typed into as a user does.

struct AddressCase {
    const char* name;
    const char* typed;
    uint32_t expected;
};

void PrintTo(const AddressCase& c, std::ostream* out) { *out << c.name; }

// Expected values are in host order with the first field in the top byte. "1234": the third digit
// fills the field, so 4 starts the second field, giving 123.4.0.0. "300": the final 0 would make
// 300 and is refused, leaving 30. ".7": a point in an empty field does not move on, so 7 lands in
// the first field.
const AddressCase kAddressCases[] = {
    {"FullAddress", "192.168.1.20", 0xC0A80114},
    {"EmptyFieldsReadZero", "10", 0x0A000000},
    {"ThirdDigitMovesOn", "1234", 0x7B040000},
    {"ValuesAbove255CannotBeTyped", "300", 0x1E000000},
    {"PointInAnEmptyFieldStays", ".7", 0x07000000},
    {"AllOnes", "255.255.255.255", 0xFFFFFFFF},
};

class AddressTyping : public ::testing::TestWithParam<AddressCase> {};

TEST_P(AddressTyping, ReadsAsAHostOrderNumber) {
    RecordingLogic logic;
    DialogHost host(Template(res::kRemoteIpDialog), logic);
    ASSERT_TRUE(host.start());
    host.show();
    // The control is the first tab stop: typing starts in its first field.
    for (const char* p = GetParam().typed; *p; ++p) QTest::keyClick(host.focusWidget(), *p);
    // The control's four fields read back as one host-order number.
    EXPECT_EQ(host.address(res::kRemoteIpAddress), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(All, AddressTyping, ::testing::ValuesIn(kAddressCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AddressControl, SetAndClear) {
    Ipv4AddressEdit edit;
    edit.setAddress(0xC0A80101);
    EXPECT_EQ(edit.text(), QStringLiteral("192.168.1.1"));
    EXPECT_EQ(edit.address(), 0xC0A80101u);
    edit.setAddress(0);
    // Zero shows all four fields as 0, unlike a cleared control, which shows only the points; both
    // read back as 0.
    EXPECT_EQ(edit.text(), QStringLiteral("0.0.0.0"));
    edit.clear();
    EXPECT_EQ(edit.text(), QStringLiteral("..."));
    EXPECT_EQ(edit.address(), 0u);
}

// ---------------------------------------------------------------------------
// The menu of the main window.

TEST(MainMenu, ShowsMenu132AndRoutesItsCommands) {
    RecordingLogic logic(KeyRule::KeepEnterEscape);
    DialogHost host(Template(res::kMainDialog), logic);
    // The main template names a menu, so the host builds a menu bar for it.
    ASSERT_NE(host.menuBar(), nullptr);
    // The client area starts below the menu bar.
    EXPECT_EQ(host.client()->y(), host.menuBar()->height());

    QStringList titles;
    for (QAction* popup : host.menuBar()->actions()) titles << popup->text();
    // The popups appear in the template's left-to-right order.
    EXPECT_EQ(titles, QStringList({"File", "View", "Option", "Help"}));
    QMenu* option = host.menuBar()->actions()[2]->menu();
    ASSERT_NE(option, nullptr);
    ASSERT_EQ(option->actions().size(), 1);
    EXPECT_EQ(option->actions()[0]->text(), QStringLiteral("Refresh time"));
    ASSERT_NE(option->actions()[0]->menu(), nullptr);
    // Looking an action up by id reaches items nested in submenus; here it is the fourth item of
    // Refresh time.
    EXPECT_EQ(option->actions()[0]->menu()->actions()[3], host.menuAction(res::kMenuRefresh2min));
    EXPECT_EQ(host.menuAction(res::kMenuRefresh2min)->text(), QStringLiteral("2 mins"));
    QMenu* file = host.menuBar()->actions()[0]->menu();
    ASSERT_EQ(file->actions().size(), 5);
    // Separators count as actions, so File has five entries, the fourth a separator.
    EXPECT_TRUE(file->actions()[3]->isSeparator());

    // A triggered menu item reaches the logic as a command under its menu id, just as a button
    // does.
    host.menuAction(res::kMenuAbout)->trigger();
    host.menuAction(res::kMenuRefresh30s)->trigger();
    EXPECT_EQ(logic.commands, std::vector<int>({res::kMenuAbout, res::kMenuRefresh30s}));
}

TEST(MainMenu, CheckMarksAreTheLogicsAlone) {
    RecordingLogic logic(KeyRule::KeepEnterEscape);
    DialogHost host(Template(res::kMainDialog), logic);
    QAction* fifteen = host.menuAction(res::kMenuRefresh15s);
    QAction* thirty = host.menuAction(res::kMenuRefresh30s);
    EXPECT_FALSE(fifteen->isChecked());

    host.setMenuChecked(res::kMenuRefresh15s, true);
    EXPECT_TRUE(fifteen->isChecked());
    EXPECT_TRUE(host.menuChecked(res::kMenuRefresh15s));

    // Choosing the checked item keeps its mark; choosing another puts no
    // mark anywhere until the logic does.
    fifteen->trigger();
    EXPECT_TRUE(fifteen->isChecked());
    thirty->trigger();
    EXPECT_FALSE(thirty->isChecked());
    EXPECT_TRUE(fifteen->isChecked());

    // Moving the mark is the logic's job: it clears the old mark and sets the new one itself.
    host.setMenuChecked(res::kMenuRefresh15s, false);
    host.setMenuChecked(res::kMenuRefresh30s, true);
    EXPECT_FALSE(fifteen->isChecked());
    EXPECT_TRUE(thirty->isChecked());
    EXPECT_FALSE(host.menuChecked(res::kMenuRefresh15s));
}

// ---------------------------------------------------------------------------
// List views: the model is the list, the view shows it and feeds back the
// user's clicks.

class ListViewTest : public ::testing::Test {
protected:
    // Three columns and five rows are filled before binding, so binding must show rows that
    // already exist. Row 3 alone has image 1, and each row's item value is its index.
    void SetUp() override {
        model.insertColumn({"S", ColumnAlignment::Center, 20});
        model.insertColumn({"IP Address", ColumnAlignment::Left, 80});
        model.insertColumn({"MAC Address", ColumnAlignment::Left, 100});
        for (int i = 0; i < 5; ++i) {
            model.insertRow(i, "", i == 3 ? 1 : ListModel::kNoImage, static_cast<uint32_t>(i));
            model.setCell(i, 1, "10.0.0." + std::to_string(i + 1));
        }
        // start comes before bindList, so the list is bound to a running dialog.
        ASSERT_TRUE(host.start());
        host.bindList(res::kMonitorList, model);
        host.show();
        view = qobject_cast<HostListView*>(host.control(res::kMonitorList));
        ASSERT_NE(view, nullptr);
    }

    // The centre of the row's cell in column 1, the address column.
    QPoint rowPoint(int row) const { return view->visualRect(view->model()->index(row, 1)).center(); }
    void click(int row, Qt::KeyboardModifiers modifiers = {}) {
        // Mouse events go to the viewport, where an item view receives them.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, rowPoint(row));
    }
    // Reads the view's own selection, to compare it with the model's.
    std::vector<int> viewSelection() const {
        std::vector<int> rows;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            if (view->selectionModel()->isRowSelected(row)) rows.push_back(row);
        return rows;
    }

    // Models outlive the dialog that shows them.
    ListModel model;
    // Declared, like model, before host, so that both models are destroyed after the dialog that
    // shows them.
    ListModel discovery;
    RecordingLogic logic{KeyRule::KeepEnterEscape};
    DialogHost host{Template(res::kMainDialog), logic};
    HostListView* view = nullptr;
};

TEST_F(ListViewTest, ShowsHeadingsWidthsTextsAndStatusImages) {
    QAbstractItemModel* shown = view->model();
    ASSERT_EQ(shown->columnCount(), 3);
    ASSERT_EQ(shown->rowCount(), 5);
    EXPECT_EQ(shown->headerData(1, Qt::Horizontal).toString(), QStringLiteral("IP Address"));
    // The column widths are pixels taken straight from insertColumn, not dialog units.
    EXPECT_EQ(view->header()->sectionSize(0), 20);
    EXPECT_EQ(view->header()->sectionSize(1), 80);
    EXPECT_EQ(view->header()->sectionSize(2), 100);
    EXPECT_EQ(shown->index(2, 1).data().toString(), QStringLiteral("10.0.0.3"));
    // Column 0 was inserted as Center, and the alignment shows through the view's model.
    EXPECT_EQ(shown->index(0, 0).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
              int(Qt::AlignHCenter));
    // A row inserted with kNoImage has no decoration at all.
    EXPECT_TRUE(shown->index(2, 0).data(Qt::DecorationRole).isNull());
    const QIcon cross = shown->index(3, 0).data(Qt::DecorationRole).value<QIcon>();
    EXPECT_EQ(cross.pixmap(16).toImage().pixel(7, 7), 0xFFFFFFFFu);  // the white cross
    // A row is selected first, so the saved picture shows a selection.
    model.setSelected(1, true);
    QDir().mkpath(QStringLiteral(TAMBLOR_GUI_OUTPUT_DIR));
    host.grab().save(QStringLiteral(TAMBLOR_GUI_OUTPUT_DIR "/main_with_rows.png"));

    // The model's later changes show.
    model.setCell(2, 1, "10.0.0.99");
    model.setImage(2, 0);
    EXPECT_EQ(shown->index(2, 1).data().toString(), QStringLiteral("10.0.0.99"));
    EXPECT_FALSE(shown->index(2, 0).data(Qt::DecorationRole).isNull());
    model.insertRow(5, "", ListModel::kNoImage, 5);
    EXPECT_EQ(shown->rowCount(), 6);
    model.deleteAllRows();
    EXPECT_EQ(shown->rowCount(), 0);
}

// A plain click replaces the selection, Ctrl adds a row, and Shift extends from the last plain
// click, row 1, to row 3.
TEST_F(ListViewTest, ClicksSelectRowsInTheModel) {
    click(2);
    EXPECT_EQ(model.selectedRows(), std::vector<int>{2});
    click(4, Qt::ControlModifier);
    EXPECT_EQ(model.selectedRows(), std::vector<int>({2, 4}));
    click(1);
    EXPECT_EQ(model.selectedRows(), std::vector<int>{1});
    click(3, Qt::ShiftModifier);
    EXPECT_EQ(model.selectedRows(), std::vector<int>({1, 2, 3}));

    // Each of the four clicks gives one Click notice carrying the clicked row, the Shift click
    // included.
    ASSERT_EQ(logic.notices.size(), 4u);
    EXPECT_EQ(logic.notices[0].listId, res::kMonitorList);
    EXPECT_EQ(logic.notices[0].notify.kind, ListNotify::Kind::Click);
    EXPECT_EQ(logic.notices[0].notify.row, 2);
    EXPECT_EQ(logic.notices[3].notify.row, 3);
}

TEST_F(ListViewTest, AClickBesideTheRowsClearsTheSelection) {
    click(2);
    logic.notices.clear();
    // The point is 3 pixels above the viewport's bottom, below the fifth and last row.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(10, view->viewport()->height() - 3));
    EXPECT_TRUE(model.selectedRows().empty());
    ASSERT_EQ(logic.notices.size(), 1u);
    EXPECT_EQ(logic.notices[0].notify.kind, ListNotify::Kind::Click);
    // Row -1 is the notice for a click that hit no row.
    EXPECT_EQ(logic.notices[0].notify.row, -1);
}

TEST_F(ListViewTest, ModelSelectionShowsInTheView) {
    model.setSelected(1, true);
    model.setSelected(4, true);
    EXPECT_EQ(viewSelection(), std::vector<int>({1, 4}));
    model.setSelected(1, false);
    EXPECT_EQ(viewSelection(), std::vector<int>{4});
    EXPECT_EQ(model.selectedRows(), std::vector<int>{4});
}

TEST_F(ListViewTest, SelectionFollowsRowsThatComeGoAndMove) {
    for (int row : {1, 2, 3}) model.setSelected(row, true);
    // A row inserted inside the selected stretch comes unselected.
    model.insertRow(2, "", ListModel::kNoImage, 9);
    // Rows 2 and 3 shift down to 3 and 4, and the new row 2 is unselected: {1, 3, 4}.
    EXPECT_EQ(model.selectedRows(), std::vector<int>({1, 3, 4}));
    EXPECT_EQ(viewSelection(), std::vector<int>({1, 3, 4}));

    // Row 3, formerly row 2, goes; former row 4 becomes row 3, leaving {1, 3}.
    model.deleteRow(3);
    EXPECT_EQ(model.selectedRows(), std::vector<int>({1, 3}));
    EXPECT_EQ(viewSelection(), std::vector<int>({1, 3}));

    // Reversed by item value: the selected rows move with their texts.
    const std::string first = model.cell(1, 1);
    // The comparator puts larger item values first, so the sort runs in descending order of value.
    model.sort([](uint32_t a, uint32_t b) { return a > b ? -1 : (a < b ? 1 : 0); });
    std::vector<std::string> selectedTexts;
    for (int row : viewSelection()) selectedTexts.push_back(view->model()->index(row, 1).data().toString().toStdString());
    std::vector<std::string> modelTexts;
    for (int row : model.selectedRows()) modelTexts.push_back(model.cell(row, 1));
    // After the sort, the view marks the same rows as the model, compared by their texts.
    EXPECT_EQ(selectedTexts, modelTexts);
    // The row that was at index 1 is still selected wherever the sort moved it.
    EXPECT_NE(std::find(modelTexts.begin(), modelTexts.end(), first), modelTexts.end());
    EXPECT_EQ(modelTexts.size(), 2u);
}

// The main window's rule lives in the models' item-changing handlers: a
// selection in one list clears the other. A user's click in one view must
// reach the other view through its model, and end.
TEST_F(ListViewTest, HandlersThatChangeTheOtherListShowInItsView) {
    discovery.insertColumn({"MAC Address", ColumnAlignment::Center, 100});
    for (int i = 0; i < 3; ++i) discovery.insertRow(i, "00000000000" + std::to_string(i), ListModel::kNoImage, i);
    host.bindList(res::kDiscoveryList, discovery);
    auto* discoveryView = qobject_cast<HostListView*>(host.control(res::kDiscoveryList));
    int discoveryCalls = 0, monitorCalls = 0;
    // Selecting in the discovery list deselects the first selected monitor row, as the main window
    // does.
    discovery.setItemChangingHandler([&](int) {
        ++discoveryCalls;
        if (int first = model.firstSelected(); first >= 0) model.setSelected(first, false);
    });
    model.setItemChangingHandler([&](int) {
        ++monitorCalls;
        for (int row : discovery.selectedRows()) discovery.setSelected(row, false);
    });

    click(2);
    EXPECT_EQ(model.selectedRows(), std::vector<int>{2});
    // The click selects discovery row 1, and the handler clears monitor row 2 through the model
    // only.
    QTest::mouseClick(discoveryView->viewport(), Qt::LeftButton, {},
                      discoveryView->visualRect(discoveryView->model()->index(1, 0)).center());
    EXPECT_EQ(discovery.selectedRows(), std::vector<int>{1});
    EXPECT_TRUE(model.selectedRows().empty());
    // The monitor view follows its model's change, not a click of its own.
    EXPECT_TRUE(viewSelection().empty());
    EXPECT_TRUE(discoveryView->selectionModel()->isRowSelected(1));

    // The opposite direction: selecting monitor row 0 clears the discovery list and its view.
    click(0);
    EXPECT_EQ(model.selectedRows(), std::vector<int>{0});
    EXPECT_TRUE(discovery.selectedRows().empty());
    EXPECT_FALSE(discoveryView->selectionModel()->hasSelection());
    // One announcement per change of a row, none echoed back by the views.
    EXPECT_EQ(monitorCalls, 3);    // select 2, deselect 2, select 0
    EXPECT_EQ(discoveryCalls, 2);  // select 1, deselect 1
}

TEST_F(ListViewTest, HeadingClicksAndDoubleClicksReachTheLogic) {
    QHeaderView* header = view->header();
    // The click lands 5 pixels inside the header section of column 2.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
    ASSERT_EQ(logic.notices.size(), 1u);
    EXPECT_EQ(logic.notices[0].listId, res::kMonitorList);
    EXPECT_EQ(logic.notices[0].notify.kind, ListNotify::Kind::ColumnClick);
    EXPECT_EQ(logic.notices[0].notify.column, 2);
    // The view never sorts by itself.
    EXPECT_EQ(view->model()->index(0, 1).data().toString(), QStringLiteral("10.0.0.1"));

    logic.notices.clear();
    // The first press of the double click also selects row 3, so Click notices may come before the
    // double click's notice.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rowPoint(3));
    EXPECT_EQ(model.selectedRows(), std::vector<int>{3});
    std::vector<ListNotify::Kind> kinds;
    for (const auto& notice : logic.notices) kinds.push_back(notice.notify.kind);
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(kinds.back(), ListNotify::Kind::DoubleClick);
    EXPECT_EQ(logic.notices.back().notify.row, 3);
    // However the press is split into events, exactly one DoubleClick notice reaches the logic.
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), ListNotify::Kind::DoubleClick), 1);
}

TEST(ListBinding, ADialogLetsGoOfItsModelsWhenReboundOrGone) {
    ListModel first, second;
    for (ListModel* m : {&first, &second}) m->insertColumn({"S", ColumnAlignment::Left, 20});
    second.insertRow(0, "", ListModel::kNoImage, 0);
    {
        RecordingLogic logic;
        DialogHost host(Template(res::kTrapInfoDialog), logic);
        // The view is fetched before any binding; it is the same widget whichever model it shows.
        auto* view = qobject_cast<HostListView*>(host.control(res::kTrapList));
        host.bindList(res::kTrapList, first);
        // The second binding replaces the first, so first's later rows must not show.
        host.bindList(res::kTrapList, second);
        first.insertRow(0, "", 0, 0);
        // One row: second's own, not the row just inserted into first.
        EXPECT_EQ(view->model()->rowCount(), 1);
        second.insertRow(1, "", 0, 1);
        EXPECT_EQ(view->model()->rowCount(), 2);
    }
    // No view listens any more; the models go on alone.
    second.insertRow(0, "", ListModel::kNoImage, 7);
    second.setSelected(0, true);
    // Three rows: the one made at the start, the one added inside the block and this one.
    EXPECT_EQ(second.rowCount(), 3);
}

}  // namespace
}  // namespace tamblor
