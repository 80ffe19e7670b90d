/*
 * Checks the built-in resource tables. Dialog templates must be found by id, with every control
 * inside its window, unique ids, and images and menus that exist. The main menu must hold the
 * right commands in the right shape. Each icon and bitmap must have its size, only palette codes,
 * and a few pixels that carry its meaning. Templates, image cases and pixel cases run as
 * parameterised suites named after ids or case names, so a failure points at one resource.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "resources/images.h"
#include "resources/templates.h"

namespace tamblor {
namespace {

// Gives each instance a name made of "Template" and the template's numeric id, so a failing layout
// is found by id.
std::string NameOf(const ::testing::TestParamInfo<const DialogTemplate*>& info) {
    return "Template" + std::to_string(info.param->id);
}

// Collects one pointer per template, in the order AllTemplates yields them, to serve as the
// suite's parameters.
std::vector<const DialogTemplate*> Templates() {
    std::vector<const DialogTemplate*> all;
    for (const DialogTemplate& t : AllTemplates()) all.push_back(&t);
    return all;
}

// Each of the seven dialog ids must resolve to a template carrying that same id. The count of 7
// rules out extra templates, and neither the menu id nor 0 may be taken for a template.
TEST(Templates, EveryWindowOfTheProgramIsFound) {
    for (int id : {res::kMainDialog, res::kRemoteIpDialog, res::kConfigurationDialog, res::kTrapInfoDialog,
                   res::kAboutDialog, res::kPasswordDialog, res::kFirmwareDialog}) {
        const DialogTemplate* found = FindTemplate(id);
        ASSERT_NE(found, nullptr) << id;
        EXPECT_EQ(found->id, id);
    }
    EXPECT_EQ(AllTemplates().size(), 7u);
    EXPECT_EQ(FindTemplate(res::kMainMenu), nullptr);
    EXPECT_EQ(FindTemplate(0), nullptr);
}

class TemplateData : public ::testing::TestWithParam<const DialogTemplate*> {};

// A control that sticks out of its window or shares its id with another
// would be clipped or unreachable by the dialog's logic.
TEST_P(TemplateData, ControlsHaveDistinctIdsAndFitTheWindow) {
    const DialogTemplate& t = *GetParam();
    std::set<int> ids;
    for (const ControlTemplate& c : t.controls) {
        SCOPED_TRACE(std::string(c.text) + " id " + std::to_string(c.id));
        // Controls without an id (kNoId) may repeat; only real ids must be unique.
        if (c.id != res::kNoId) {
            EXPECT_TRUE(ids.insert(c.id).second) << "duplicate id";
        }
        EXPECT_GE(c.x, 0);
        EXPECT_GE(c.y, 0);
        // Picture and icon controls are only checked for an existing image, then skipped, so the
        // positive-size and fit checks below apply only to the other kinds.
        if (c.kind == ControlKind::Picture) {
            const PixelImage* bitmap = FindBitmap(c.imageId);
            ASSERT_NE(bitmap, nullptr);
            continue;
        }
        if (c.kind == ControlKind::Icon) {
            // Icon controls are looked up at 32 pixels.
            EXPECT_NE(FindIcon(c.imageId, 32), nullptr);
            continue;
        }
        EXPECT_GT(c.width, 0);
        EXPECT_GT(c.height, 0);
        // A control must end within the window, so x + width may be at most the template's width,
        // and likewise y + height for the height.
        EXPECT_LE(c.x + c.width, t.width);
        EXPECT_LE(c.y + c.height, t.height);
    }
    // A menuId of 0 means no menu and must not resolve; any nonzero id must name a menu that
    // exists.
    EXPECT_EQ(t.menuId != 0, FindMenu(t.menuId) != nullptr);
}

INSTANTIATE_TEST_SUITE_P(All, TemplateData, ::testing::ValuesIn(Templates()), NameOf);

// Walks the menu tree depth first, collecting command ids at every level; items of other kinds add
// nothing.
void CollectCommands(std::span<const MenuItemTemplate> items, std::vector<int>& ids) {
    for (const MenuItemTemplate& item : items) {
        if (item.kind == MenuItemKind::Command) ids.push_back(item.commandId);
        if (item.kind == MenuItemKind::Popup) CollectCommands(item.children(), ids);
    }
}

// Every command of menu 132 reaches the main window under its own id.
TEST(MainMenu, HoldsEachCommandOnce) {
    const MenuTemplate* menu = FindMenu(res::kMainMenu);
    ASSERT_NE(menu, nullptr);
    std::vector<int> ids;
    CollectCommands(menu->popups, ids);
    const std::set<int> expected = {
        res::kMenuMonitorSave, res::kMenuMonitorSaveAs, res::kMenuMonitorLoad, res::kMenuExit,
        res::kMenuViewLog,     res::kMenuClearLog,      res::kMenuRefresh15s,  res::kMenuRefresh30s,
        res::kMenuRefresh1min, res::kMenuRefresh2min,   res::kMenuRefresh5min, res::kMenuAbout};
    // Equal sizes together with equal sets prove that no command appears twice and none is
    // missing.
    EXPECT_EQ(ids.size(), expected.size());
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()), expected);
    // The refresh items are found as the third popup's only submenu.
    ASSERT_EQ(menu->popups.size(), 4u);
    // The third popup must have exactly one child, a popup whose five items are the refresh
    // choices.
    ASSERT_EQ(menu->popups[2].children().size(), 1u);
    EXPECT_EQ(menu->popups[2].children()[0].kind, MenuItemKind::Popup);
    EXPECT_EQ(menu->popups[2].children()[0].children().size(), 5u);
}

// One image to check: size 0 means a bitmap looked up by FindBitmap, otherwise an icon at that
// size.
struct ImageCase {
    const char* name;
    int id;
    int size;  // 0: bitmap
    int width, height;
};

// Lets gtest print a case by its name in failure reports.
void PrintTo(const ImageCase& c, std::ostream* out) { *out << c.name; }

const ImageCase kImages[] = {
    {"ProgramIcon32", res::kProgramIcon, 32, 32, 32},     {"ProgramIcon16", res::kProgramIcon, 16, 16, 16},
    {"UnreadIcon32", res::kUnreadIcon, 32, 32, 32},       {"UnreadIcon16", res::kUnreadIcon, 16, 16, 16},
    {"NotAliveIcon32", res::kNotAliveIcon, 32, 32, 32},   {"NotAliveIcon16", res::kNotAliveIcon, 16, 16, 16},
    {"ArrowBitmap", res::kArrowBitmap, 0, 12, 16},        {"TrapIdleBitmap", res::kTrapIdleBitmap, 0, 16, 16},
    {"TrapArrivedBitmap", res::kTrapArrivedBitmap, 0, 16, 16},
};

class ImageData : public ::testing::TestWithParam<ImageCase> {};

TEST_P(ImageData, HasItsSizeAndOnlyPaletteColours) {
    const ImageCase& c = GetParam();
    const PixelImage* image = c.size ? FindIcon(c.id, c.size) : FindBitmap(c.id);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, c.width);
    EXPECT_EQ(image->height, c.height);
    // An image is a list of rows, one character per pixel, and every character must map to a
    // colour through PaletteArgb.
    ASSERT_EQ(image->rows.size(), static_cast<size_t>(c.height));
    for (std::string_view row : image->rows) {
        EXPECT_EQ(row.size(), static_cast<size_t>(c.width)) << row;
        for (char code : row) EXPECT_TRUE(PaletteArgb(code).has_value()) << "code '" << code << "' in " << row;
    }
    // ToArgb32 turns the rows into one ARGB value per pixel, so the output holds width times
    // height values.
    EXPECT_EQ(ToArgb32(*image).size(), static_cast<size_t>(c.width * c.height));
}

INSTANTIATE_TEST_SUITE_P(All, ImageData, ::testing::ValuesIn(kImages),
                         [](const auto& info) { return std::string(info.param.name); });

// Bitmap ids are not served as icons and icon ids not as bitmaps; icon sizes 0 and 48 are not
// served.
TEST(Images, UnknownIdsAndSizesAreNotFound) {
    EXPECT_EQ(FindBitmap(res::kProgramIcon), nullptr);
    EXPECT_EQ(FindIcon(res::kTrapIdleBitmap, 16), nullptr);
    EXPECT_EQ(FindIcon(res::kProgramIcon, 0), nullptr);
    EXPECT_EQ(FindIcon(res::kProgramIcon, 48), nullptr);
}

// What each picture means rests on a few pixels: the two trap indicator
// states must not be swapped, the status icons must keep their colours.
struct PixelCase {
    const char* name;
    int id;
    int size;
    int x, y;
    uint32_t argb;
};

void PrintTo(const PixelCase& c, std::ostream* out) { *out << c.name; }

// Fully opaque ARGB values; kTransparent (all zero) is what masked icon pixels turn into.
constexpr uint32_t kSilver = 0xFFC0C0C0, kLime = 0xFF00FF00, kRed = 0xFFFF0000, kYellow = 0xFFFFFF00,
                   kWhite = 0xFFFFFFFF, kBlack = 0xFF000000, kTransparent = 0;

const PixelCase kPixels[] = {
    {"IdleDiscIsGreen", res::kTrapIdleBitmap, 0, 8, 8, kLime},
    {"IdleCornerIsGrey", res::kTrapIdleBitmap, 0, 0, 0, kSilver},
    {"ArrivedDiscIsRed", res::kTrapArrivedBitmap, 0, 8, 8, kRed},
    {"ArrivedCornerIsGrey", res::kTrapArrivedBitmap, 0, 15, 15, kSilver},
    {"ArrowShaftIsBlack", res::kArrowBitmap, 0, 5, 4, kBlack},
    {"ArrowTipIsBlack", res::kArrowBitmap, 0, 5, 13, kBlack},
    {"ArrowBackgroundIsGrey", res::kArrowBitmap, 0, 0, 2, kSilver},
    {"UnreadSquareIsYellow", res::kUnreadIcon, 16, 3, 3, kYellow},
    {"UnreadMarkIsRed", res::kUnreadIcon, 16, 7, 5, kRed},
    {"UnreadDotIsRed", res::kUnreadIcon, 32, 15, 23, kRed},
    {"UnreadCornerIsMasked", res::kUnreadIcon, 32, 0, 0, kTransparent},
    {"NotAliveSquareIsRed", res::kNotAliveIcon, 16, 3, 8, kRed},
    {"NotAliveCrossIsWhite", res::kNotAliveIcon, 16, 7, 7, kWhite},
    {"NotAliveCrossIsWhite32", res::kNotAliveIcon, 32, 10, 21, kWhite},
    {"NotAliveCornerIsMasked", res::kNotAliveIcon, 16, 0, 15, kTransparent},
};

class ImagePixels : public ::testing::TestWithParam<PixelCase> {};

TEST_P(ImagePixels, ShowsWhatTheImageMeans) {
    const PixelCase& c = GetParam();
    const PixelImage* image = c.size ? FindIcon(c.id, c.size) : FindBitmap(c.id);
    ASSERT_NE(image, nullptr);
    const std::vector<uint32_t> pixels = ToArgb32(*image);
    // Pixels are stored row by row, so (x, y) is at index y * width + x; for example, (7, 5) in a
    // 16-wide icon is index 87.
    EXPECT_EQ(pixels[static_cast<size_t>(c.y * image->width + c.x)], c.argb);
}

INSTANTIATE_TEST_SUITE_P(All, ImagePixels, ::testing::ValuesIn(kPixels),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tamblor
