/*
 * Draws the program's icons and bitmaps from text rows, one palette code per pixel, and turns them
 * into 32-bit ARGB pixel buffers on request. A lookup table ties each image id and size to a
 * PixelImage whose rows are views into the static row arrays, so the pointers and spans it hands
 * out stay valid for the whole run. Icons are stored at 16 and 32 pixels and bitmaps under size 0.
 * FindIcon and FindBitmap choose by that size, and ToArgb32 maps each code through the palette.
 */
#include "resources/images.h"

#include <array>

namespace tamblor {

namespace {

// Palette codes: K black, r maroon, g green, y olive, b navy, m purple,
// t teal, S silver, D grey, R red, G lime, Y yellow, B blue, M fuchsia,
// C aqua, W white.
struct PaletteEntry {
    char code;
    // The alpha is in the top byte: 0xFF for every colour and 0 only for '.', so '.' pixels are
    // fully transparent.
    uint32_t argb;
};
// Seventeen entries: sixteen opaque colours and the transparent '.'. Codes are case-sensitive, so
// 'r' (0xFF800000) and 'R' (0xFFFF0000) are different colours, and a code missing from this table
// gives no colour.
constexpr std::array<PaletteEntry, 17> kPalette = {{
    {'K', 0xFF000000}, {'r', 0xFF800000}, {'g', 0xFF008000}, {'y', 0xFF808000},
    {'b', 0xFF000080}, {'m', 0xFF800080}, {'t', 0xFF008080}, {'S', 0xFFC0C0C0},
    {'D', 0xFF808080}, {'R', 0xFFFF0000}, {'G', 0xFF00FF00}, {'Y', 0xFFFFFF00},
    {'B', 0xFF0000FF}, {'M', 0xFFFF00FF}, {'C', 0xFF00FFFF}, {'W', 0xFFFFFFFF},
    {'.', 0x00000000},
}};

// program icon 128: a switch with its ports, link lights and cables
constexpr std::string_view kProgramIcon32[] = {
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "...KKKKKKKKKKKKKKKKKKKKKKKKKK...",
    "......KSSSSSSSSSSSSSSSSSSK......",
    ".....KSSSSSSSSSSSSSSSSSSSSK.....",
    "....KSSSSSSSSSSSSSSSSSSSSSSK....",
    "...KSSSSSSSSSSSSSSSSSSSSSSSSK...",
    ".KKKKKKKKKKKKKKKKKKKKKKKKKKKKKK.",
    ".KbbbbbbbbbbbbbbbbbbbbbbbbbbbbK.",
    ".KbbbGbbbGbbbGbbbGbbbGbbbGbYYbK.",
    ".KbbbbbbbbbbbbbbbbbbbbbbbbbYYbK.",
    ".KbbSSSbSSSbSSSbSSSbSSSbSSSbbbK.",
    ".KbbKKKbKKKbKKKbKKKbKKKbKKKbbbK.",
    ".KbbKKKbKKKbKKKbKKKbKKKbKKKbbbK.",
    ".KbbKKKbKKKbKKKbKKKbKKKbKKKbbbK.",
    ".KbbKKKbKKKbKKKbKKKbKKKbKKKbbbK.",
    ".KbbbbbbbbbbbbbbbbbbbbbbbbbbbbK.",
    ".KbbbbbbbbbbbbbbbbbbbbbbbbbbbbK.",
    ".KKKKKKKKKKKKKKKKKKKKKKKKKKKKKK.",
    ".....D.......D.......D..........",
    ".....D.......D.......D..........",
    ".....D.......D.......D..........",
    ".....D.......D.......D..........",
    ".....D.......D.......D..........",
    ".....D.......D.......D..........",
    "................................",
    "................................",
};

// program icon 128, small
constexpr std::string_view kProgramIcon16[] = {
    "................",
    "................",
    "................",
    "..KKKKKKKKKKKK..",
    "..KSSSSSSSSSSK..",
    ".K.SSSSSSSSSS.K.",
    "KKKKKKKKKKKKKKKK",
    "KbGbbGbbGbbGbYbK",
    "KbbbbbbbbbbbbbbK",
    "KbKKbKKbKKbKKbbK",
    "KbKKbKKbKKbKKbbK",
    "KbbbbbbbbbbbbbbK",
    "KKKKKKKKKKKKKKKK",
    "................",
    "................",
    "................",
};

// icon 136: yellow square, red exclamation mark
constexpr std::string_view kUnreadIcon32[] = {
    "................................",
    "................................",
    "..yyyyyyyyyyyyyyyyyyyyyyyyyyyy..",
    "..yYYYYYYYYYYYYYYYYYYYYYYYYYYy..",
    "..yYYYYYYYYYYYYYYYYYYYYYYYYYYy..",
    "..yYYYYYYYYYYYYYYYYYYYYYYYYYYy..",
    "..yYYYYYYYYYYRRRRRRYYYYYYYYYYy..",
    "..yYYYYYYYYYYRRRRRRYYYYYYYYYYy..",
    "..yYYYYYYYYYYRRRRRRYYYYYYYYYYy..",
    "..yYYYYYYYYYYYRRRRYYYYYYYYYYYy..",
    "..yYYYYYYYYYYYRRRRYYYYYYYYYYYy..",
    "..yYYYYYYYYYYYRRRRYYYYYYYYYYYy..",
    "..yYYYYYYYYYYYRRRRYYYYYYYYYYYy..",
    "..yYYYYYYYYYYYRRRRYYYYYYYYYYYy..",
    "..yYYYYYYYYYYYRRRRYYYYYYYYYYYy..",
    "..yYYYYYYYYYYYRRRRYYYYYYYYYYYy..",
    "..yYYYYYYYYYYYRRRRYYYYYYYYYYYy..",
    "..yYYYYYYYYYYYRRRRYYYYYYYYYYYy..",
    "..yYYYYYYYYYYYRRRRYYYYYYYYYYYy..",
    "..yYYYYYYYYYYYRRRRYYYYYYYYYYYy..",
    "..yYYYYYYYYYYYYYYYYYYYYYYYYYYy..",
    "..yYYYYYYYYYYYYYYYYYYYYYYYYYYy..",
    "..yYYYYYYYYYYYRRRRYYYYYYYYYYYy..",
    "..yYYYYYYYYYYYRRRRYYYYYYYYYYYy..",
    "..yYYYYYYYYYYYRRRRYYYYYYYYYYYy..",
    "..yYYYYYYYYYYYRRRRYYYYYYYYYYYy..",
    "..yYYYYYYYYYYYYYYYYYYYYYYYYYYy..",
    "..yYYYYYYYYYYYYYYYYYYYYYYYYYYy..",
    "..yYYYYYYYYYYYYYYYYYYYYYYYYYYy..",
    "..yyyyyyyyyyyyyyyyyyyyyyyyyyyy..",
    "................................",
    "................................",
};

// icon 136, small
constexpr std::string_view kUnreadIcon16[] = {
    "................",
    ".KKKKKKKKKKKKKK.",
    ".KYYYYYYYYYYYYK.",
    ".KYYYYYRRYYYYYK.",
    ".KYYYYYRRYYYYYK.",
    ".KYYYYYRRYYYYYK.",
    ".KYYYYYRRYYYYYK.",
    ".KYYYYYRRYYYYYK.",
    ".KYYYYYRRYYYYYK.",
    ".KYYYYYRRYYYYYK.",
    ".KYYYYYYYYYYYYK.",
    ".KYYYYYRRYYYYYK.",
    ".KYYYYYRRYYYYYK.",
    ".KYYYYYYYYYYYYK.",
    ".KKKKKKKKKKKKKK.",
    "................",
};

// icon 137: red square, white diagonal cross
constexpr std::string_view kNotAliveIcon32[] = {
    "................................",
    "................................",
    "..rrrrrrrrrrrrrrrrrrrrrrrrrrrr..",
    "..rRRRRRRRRRRRRRRRRRRRRRRRRRRr..",
    "..rRRRRRRRRRRRRRRRRRRRRRRRRRRr..",
    "..rRRRRRRRRRRRRRRRRRRRRRRRRRRr..",
    "..rRRRRRRRRRRRRRRRRRRRRRRRRRRr..",
    "..rRRRRRRRRRRRRRRRRRRRRRRRRRRr..",
    "..rRRRRRWWRRRRRRRRRRRRWWRRRRRr..",
    "..rRRRRRWWWRRRRRRRRRRWWWRRRRRr..",
    "..rRRRRRRWWWRRRRRRRRWWWRRRRRRr..",
    "..rRRRRRRRWWWRRRRRRWWWRRRRRRRr..",
    "..rRRRRRRRRWWWRRRRWWWRRRRRRRRr..",
    "..rRRRRRRRRRWWWRRWWWRRRRRRRRRr..",
    "..rRRRRRRRRRRWWWWWWRRRRRRRRRRr..",
    "..rRRRRRRRRRRRWWWWRRRRRRRRRRRr..",
    "..rRRRRRRRRRRRWWWWRRRRRRRRRRRr..",
    "..rRRRRRRRRRRWWWWWWRRRRRRRRRRr..",
    "..rRRRRRRRRRWWWRRWWWRRRRRRRRRr..",
    "..rRRRRRRRRWWWRRRRWWWRRRRRRRRr..",
    "..rRRRRRRRWWWRRRRRRWWWRRRRRRRr..",
    "..rRRRRRRWWWRRRRRRRRWWWRRRRRRr..",
    "..rRRRRRWWWRRRRRRRRRRWWWRRRRRr..",
    "..rRRRRRWWRRRRRRRRRRRRWWRRRRRr..",
    "..rRRRRRRRRRRRRRRRRRRRRRRRRRRr..",
    "..rRRRRRRRRRRRRRRRRRRRRRRRRRRr..",
    "..rRRRRRRRRRRRRRRRRRRRRRRRRRRr..",
    "..rRRRRRRRRRRRRRRRRRRRRRRRRRRr..",
    "..rRRRRRRRRRRRRRRRRRRRRRRRRRRr..",
    "..rrrrrrrrrrrrrrrrrrrrrrrrrrrr..",
    "................................",
    "................................",
};

// icon 137, small
constexpr std::string_view kNotAliveIcon16[] = {
    "................",
    ".rrrrrrrrrrrrrr.",
    ".rRRRRRRRRRRRRr.",
    ".rRRRRRRRRRRRRr.",
    ".rRRWRRRRRRWRRr.",
    ".rRRRWRRRRWRRRr.",
    ".rRRRRWRRWRRRRr.",
    ".rRRRRRWWRRRRRr.",
    ".rRRRRRWWRRRRRr.",
    ".rRRRRWRRWRRRRr.",
    ".rRRRWRRRRWRRRr.",
    ".rRRWRRRRRRWRRr.",
    ".rRRRRRRRRRRRRr.",
    ".rRRRRRRRRRRRRr.",
    ".rrrrrrrrrrrrrr.",
    "................",
};

// bitmap 129 (12 x 16): black arrow pointing down on grey
constexpr std::string_view kArrowRows[] = {
    "SSSSSSSSSSSS",
    "SSSSKKKKSSSS",
    "SSSSKKKKSSSS",
    "SSSSKKKKSSSS",
    "SSSSKKKKSSSS",
    "SSSSKKKKSSSS",
    "SSSSKKKKSSSS",
    "SSSSKKKKSSSS",
    "SSSSKKKKSSSS",
    "KKKKKKKKKKKK",
    "SKKKKKKKKKKS",
    "SSKKKKKKKKSS",
    "SSSKKKKKKSSS",
    "SSSSKKKKSSSS",
    "SSSSSKKSSSSS",
    "SSSSSSSSSSSS",
};

// bitmap 130: green disc on grey
constexpr std::string_view kTrapIdleRows[] = {
    "SSSSSSSSSSSSSSSS",
    "SSSSSSSggSSSSSSS",
    "SSSSgggGGgggSSSS",
    "SSSggGGGGGGggSSS",
    "SSggGWWGGGGGggSS",
    "SSgGWWGGGGGGGgSS",
    "SSgGGGGGGGGGGgSS",
    "SgGGGGGGGGGGGGgS",
    "SgGGGGGGGGGGGGgS",
    "SSgGGGGGGGGGGgSS",
    "SSgGGGGGGGGGGgSS",
    "SSggGGGGGGGGggSS",
    "SSSggGGGGGGggSSS",
    "SSSSgggGGgggSSSS",
    "SSSSSSSggSSSSSSS",
    "SSSSSSSSSSSSSSSS",
};

// bitmap 131: red disc on grey
constexpr std::string_view kTrapArrivedRows[] = {
    "SSSSSSSSSSSSSSSS",
    "SSSSSSSrrSSSSSSS",
    "SSSSrrrRRrrrSSSS",
    "SSSrrRRRRRRrrSSS",
    "SSrrRWWRRRRRrrSS",
    "SSrRWWRRRRRRRrSS",
    "SSrRRRRRRRRRRrSS",
    "SrRRRRRRRRRRRRrS",
    "SrRRRRRRRRRRRRrS",
    "SSrRRRRRRRRRRrSS",
    "SSrRRRRRRRRRRrSS",
    "SSrrRRRRRRRRrrSS",
    "SSSrrRRRRRRrrSSS",
    "SSSSrrrRRrrrSSSS",
    "SSSSSSSrrSSSSSSS",
    "SSSSSSSSSSSSSSSS",
};

// Builds a PixelImage over a whole row array: the height is the array's length and the width is
// the first row's length, so kArrowRows gives 12 wide by 16 high. ToArgb32 cuts any row that is
// longer than the first and pads a shorter one with transparent pixels.
template <size_t N>
constexpr PixelImage Image(const std::string_view (&rows)[N]) {
    return PixelImage{static_cast<int>(rows[0].size()), static_cast<int>(N), rows};
}

// Lookups key on the pair (id, size), so one icon id can have both a 16-pixel and a 32-pixel
// entry.
struct ImageEntry {
    int id;
    int size;  // icons: 16 or 32; bitmaps: 0
    PixelImage image;
};

// Each icon id appears twice, at 32 and 16, and each bitmap once, at size 0. Find returns the
// first match, so a second entry with the same id and size would never be reached.
constexpr std::array kImages = {
    ImageEntry{res::kProgramIcon, 32, Image(kProgramIcon32)},
    ImageEntry{res::kProgramIcon, 16, Image(kProgramIcon16)},
    ImageEntry{res::kUnreadIcon, 32, Image(kUnreadIcon32)},
    ImageEntry{res::kUnreadIcon, 16, Image(kUnreadIcon16)},
    ImageEntry{res::kNotAliveIcon, 32, Image(kNotAliveIcon32)},
    ImageEntry{res::kNotAliveIcon, 16, Image(kNotAliveIcon16)},
    ImageEntry{res::kArrowBitmap, 0, Image(kArrowRows)},
    ImageEntry{res::kTrapIdleBitmap, 0, Image(kTrapIdleRows)},
    ImageEntry{res::kTrapArrivedBitmap, 0, Image(kTrapArrivedRows)},
};

// Scans the nine entries in order and returns nullptr unless an entry has both the id and the
// size. Example: Find(130, 0) gives the green-disc bitmap, while Find(130, 16) gives nullptr.
const PixelImage* Find(int id, int size) {
    for (const auto& entry : kImages)
        if (entry.id == id && entry.size == size) return &entry.image;
    return nullptr;
}

}  // namespace

// Scans the palette in order. Example: 'S' gives 0xFFC0C0C0, '.' gives 0, and 'x' gives nullopt.
std::optional<uint32_t> PaletteArgb(char code) {
    for (const auto& entry : kPalette)
        if (entry.code == code) return entry.argb;
    return std::nullopt;
}

// Bitmaps are stored under size 0, so passing 0 picks only bitmaps and never an icon.
const PixelImage* FindBitmap(int id) { return Find(id, 0); }

// Size 0 is refused first because Find would otherwise return a bitmap for it: FindIcon(129, 0) is
// nullptr rather than the arrow. Sizes other than 16 and 32 find nothing.
const PixelImage* FindIcon(int id, int size) { return size == 0 ? nullptr : Find(id, size); }

std::vector<uint32_t> ToArgb32(const PixelImage& image) {
    // Every pixel starts at 0 (transparent black), so any rows or columns the image lacks stay
    // transparent.
    std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * static_cast<size_t>(image.height), 0);
    // Stops at the declared height or the number of rows, whichever is smaller, so a height larger
    // than the row count never reads past the span.
    for (int y = 0; y < image.height && y < static_cast<int>(image.rows.size()); ++y) {
        const std::string_view row = image.rows[y];
        // Each row is bounded by the width and by its own length in the same way, and a code
        // outside the palette also becomes 0. Pixels are stored row by row: pixel x 5, y 24 of a
        // 32-wide icon lands at 24 * 32 + 5 = 773, which in the program icon holds the grey
        // 0xFF808080.
        for (int x = 0; x < image.width && x < static_cast<int>(row.size()); ++x)
            pixels[static_cast<size_t>(y) * image.width + x] = PaletteArgb(row[x]).value_or(0);
    }
    return pixels;
}

}  // namespace tamblor
