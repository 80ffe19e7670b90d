#pragma once
// The program's icons and bitmaps, drawn as 16-colour pixel rows. One
// character per pixel names a colour of the classic 16-colour palette; '.'
// is transparent (the icon's mask).
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "resources/resource_ids.h"

namespace tamblor {

struct PixelImage {
    int width = 0;
    int height = 0;
    std::span<const std::string_view> rows;  // `height` rows of `width` codes
};

// 0xAARRGGBB of a palette code; '.' is fully transparent; nullopt for a
// code outside the palette.
[[nodiscard]] std::optional<uint32_t> PaletteArgb(char code);

// Bitmaps 129, 130, 131; nullptr for any other id.
[[nodiscard]] const PixelImage* FindBitmap(int id);
// Icons 128, 136, 137 at 16 or 32 pixels; nullptr for any other id or size.
[[nodiscard]] const PixelImage* FindIcon(int id, int size);

// Row-major 0xAARRGGBB pixels, ready for a toolkit's 32-bit image.
[[nodiscard]] std::vector<uint32_t> ToArgb32(const PixelImage& image);

}  // namespace tamblor
