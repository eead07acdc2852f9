#include "platform/PngImage.h"

#include "platform/Bitmap.h"

#include <png.h>

#include <algorithm>

namespace platform {

namespace {

constexpr std::size_t kPaletteSize = 256;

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

// A picture of at most 256 colours as indices into its colour table.
struct IndexedPicture {
    std::vector<unsigned char> indices;
    std::vector<unsigned char> colormap;   // red, green, blue per entry
};

// The analysis picture has a few hundred colours at most; as an indexed
// image it is a third of the data to compress. Nullopt past 256 colours.
// Equal neighbours are the rule, so the last colour is tried first.
std::optional<IndexedPicture> Indexed(const Bitmap& bitmap)
{
    IndexedPicture picture;
    picture.indices.reserve(static_cast<std::size_t>(bitmap.Width()) * bitmap.Height());
    std::vector<Pixel> colours;
    Pixel last = bitmap.At(0, 0);
    unsigned char lastIndex = 0;
    colours.push_back(last);
    for (int y = 0; y < bitmap.Height(); ++y) {
        const Pixel* row = bitmap.Row(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            if (row[x] != last) {
                last = row[x];
                const std::size_t index = static_cast<std::size_t>(
                    std::find(colours.begin(), colours.end(), last) - colours.begin());
                if (index == colours.size()) {
                    if (colours.size() == kPaletteSize)
                        return std::nullopt;
                    colours.push_back(last);
                }
                lastIndex = static_cast<unsigned char>(index);
            }
            picture.indices.push_back(lastIndex);
        }
    }
    for (const Pixel colour : colours) {
        picture.colormap.push_back(static_cast<unsigned char>(colour >> 16));
        picture.colormap.push_back(static_cast<unsigned char>(colour >> 8));
        picture.colormap.push_back(static_cast<unsigned char>(colour));
    }
    return picture;
}

} // namespace

std::optional<std::vector<unsigned char>> EncodePng(const Bitmap& bitmap, std::string* error)
{
    if (bitmap.IsNull()) {
        *error = "empty picture";
        return std::nullopt;
    }
    const std::optional<IndexedPicture> indexed = Indexed(bitmap);
    const std::vector<unsigned char> rgb = indexed ? std::vector<unsigned char>() : RgbRows(bitmap);

    // The library's simplified interface reports failures in the image
    // structure instead of jumping out of this function.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(bitmap.Width());
    image.height = static_cast<png_uint_32>(bitmap.Height());
    image.format = indexed ? PNG_FORMAT_RGB_COLORMAP : PNG_FORMAT_RGB;
    image.flags = PNG_IMAGE_FLAG_FAST;   // batch pictures: speed before the last percent of size
    const void* pixels = indexed ? indexed->indices.data() : rgb.data();
    const void* colormap = indexed ? indexed->colormap.data() : nullptr;
    if (indexed)
        image.colormap_entries = static_cast<png_uint_32>(indexed->colormap.size() / 3);

    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, pixels, 0, colormap)) {
        *error = image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    std::vector<unsigned char> png(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, pixels, 0, colormap)) {
        *error = image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    png.resize(size);
    return png;
}

} // namespace platform
