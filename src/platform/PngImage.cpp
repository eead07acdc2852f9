#include "platform/PngImage.h"

#include "platform/Bitmap.h"

#include <png.h>

namespace platform {

namespace {

// Red, green, blue per pixel: the bitmap's 0x00RRGGBB has a fourth byte the
// image library would take for alpha.
std::vector<unsigned char> RgbRows(const Bitmap& bitmap)
{
    std::vector<unsigned char> rgb;
    rgb.reserve(static_cast<std::size_t>(bitmap.Width()) * bitmap.Height() * 3);
    for (int y = 0; y < bitmap.Height(); ++y) {
        const Pixel* row = bitmap.Row(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            rgb.push_back(static_cast<unsigned char>(row[x] >> 16));
            rgb.push_back(static_cast<unsigned char>(row[x] >> 8));
            rgb.push_back(static_cast<unsigned char>(row[x]));
        }
    }
    return rgb;
}

} // namespace

std::optional<std::vector<unsigned char>> EncodePng(const Bitmap& bitmap, std::string* error)
{
    if (bitmap.IsNull()) {
        *error = "empty picture";
        return std::nullopt;
    }
    const std::vector<unsigned char> rgb = RgbRows(bitmap);

    // The library's simplified interface reports failures in the image
    // structure instead of jumping out of this function.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(bitmap.Width());
    image.height = static_cast<png_uint_32>(bitmap.Height());
    image.format = PNG_FORMAT_RGB;
    image.flags = PNG_IMAGE_FLAG_FAST;   // batch pictures: speed before the last percent of size

    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, rgb.data(), 0, nullptr)) {
        *error = image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    std::vector<unsigned char> png(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), 0, nullptr)) {
        *error = image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    png.resize(size);
    return png;
}

} // namespace platform
