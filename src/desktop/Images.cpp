/*
 * Offers a platform bitmap to Qt in two ways: ImageOver wraps the existing pixels for immediate
 * drawing, and ImageOf copies them row by row into an image of its own. Both give a null QImage
 * for a null bitmap.
 */
#include "desktop/Images.h"

namespace desktop {

namespace {

constexpr QRgb kOpaque = 0xff000000u;

} // namespace

QImage ImageOver(const platform::Bitmap& bitmap)
{
    if (bitmap.IsNull())
        return {};
    const auto* bits = reinterpret_cast<const uchar*>(bitmap.Row(0));
    // The stride counts four-byte pixels: a stride of 4 makes 16 bytes, even if the width is 3.
    const qsizetype bytesPerLine = static_cast<qsizetype>(bitmap.Stride()) * 4;
    return QImage(bits, bitmap.Width(), bitmap.Height(), bytesPerLine, QImage::Format_RGB32);
}

QImage ImageOf(const platform::Bitmap& bitmap)
{
    if (bitmap.IsNull())
        return {};
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    for (int y = 0; y < bitmap.Height(); ++y) {
        const platform::Pixel* from = bitmap.Row(y);
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Sets the alpha byte, which the source pixels leave at zero.
        for (int x = 0; x < bitmap.Width(); ++x)
            to[x] = kOpaque | from[x];
    }
    return image;
}

} // namespace desktop
