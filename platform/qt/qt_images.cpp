/*
 * Turns the program's built-in PixelImage resources into Qt pixmaps and icons, converting every
 * pixel through ToArgb32. An id with no resource gives a null pixmap or an empty icon.
 */
#include "platform/qt/qt_images.h"

#include <QImage>

#include "resources/images.h"

namespace tamblor {

namespace {

QPixmap ToPixmap(const PixelImage* image) {
    if (!image) return {};
    const std::vector<uint32_t> argb = ToArgb32(*image);
    QImage qimage(image->width, image->height, QImage::Format_ARGB32);
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x)
            qimage.setPixel(x, y, argb[static_cast<size_t>(y) * image->width + x]);
    return QPixmap::fromImage(qimage);
}

}  // namespace

QPixmap BitmapPixmap(int bitmapId) { return ToPixmap(FindBitmap(bitmapId)); }

QPixmap IconPixmap(int iconId, int size) { return ToPixmap(FindIcon(iconId, size)); }

QIcon ResourceIcon(int iconId) {
    QIcon icon;
    for (int size : {16, 32}) {
        const QPixmap pixmap = IconPixmap(iconId, size);
        // Sizes without a pixmap are skipped, so an unknown id gives an icon with no pixmaps.
        if (!pixmap.isNull()) icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon StatusImage(int index) {
    switch (index) {
    case 0: return QIcon(IconPixmap(res::kUnreadIcon, 16));
    case 1: return QIcon(IconPixmap(res::kNotAliveIcon, 16));
    default: return {};
    }
}

}  // namespace tamblor
