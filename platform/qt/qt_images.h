#pragma once
// The program's own drawings as Qt pixmaps and icons.
#include <QIcon>
#include <QPixmap>

namespace tamblor {

// Bitmap 129, 130 or 131; a null pixmap for any other id.
[[nodiscard]] QPixmap BitmapPixmap(int bitmapId);
// Icon 128, 136 or 137 at 16 or 32 pixels; a null pixmap otherwise.
[[nodiscard]] QPixmap IconPixmap(int iconId, int size);
// Both sizes of an icon.
[[nodiscard]] QIcon ResourceIcon(int iconId);
// The status image list: 0 the exclamation icon, 1 the cross icon, at 16
// pixels; a null icon for -1 and any other index.
[[nodiscard]] QIcon StatusImage(int index);

}  // namespace tamblor
