#include "desktop/Images.h"

namespace desktop {

QImage ImageOver(const platform::Bitmap& bitmap)
{
    if (bitmap.IsNull())
        return {};
    const auto* bits = reinterpret_cast<const uchar*>(bitmap.Row(0));
    const qsizetype bytesPerLine = static_cast<qsizetype>(bitmap.Stride()) * 4;
    return QImage(bits, bitmap.Width(), bitmap.Height(), bytesPerLine, QImage::Format_RGB32);
}

QImage ImageOf(const platform::Bitmap& bitmap)
{
    return ImageOver(bitmap).copy();
}

} // namespace desktop
