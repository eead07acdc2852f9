#include "platform/PngImage.h"

#include "platform/Bitmap.h"

#include <png.h>

#include <array>
#include <cstdint>
#include <memory>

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

// The colours of a picture in the order they first appear, each found again
// in a probe or two of an open-addressed table four times the palette's size.
// A spectrogram changes colour at nearly every pixel: with a search through
// the colours so far, the export picture of a recording of tones over noise
// (1280 x 900, 248 colours) took 20 ms to encode instead of 13.5 ms.
class ColourTable {
public:
    // The colour's index, entered if it is new; nullopt when the palette is
    // full.
    std::optional<unsigned char> IndexOf(Pixel colour)
    {
        std::size_t slot = (colour * 0x9E3779B1u) >> (32 - kSlotBits);
        while (m_entry[slot] != 0) {
            if (m_key[slot] == colour)
                return static_cast<unsigned char>(m_entry[slot] - 1);
            slot = (slot + 1) & (kSlots - 1);
        }
        if (m_colours.size() == kPaletteSize)
            return std::nullopt;
        m_colours.push_back(colour);
        m_key[slot] = colour;
        m_entry[slot] = static_cast<std::uint16_t>(m_colours.size());
        return static_cast<unsigned char>(m_colours.size() - 1);
    }

    const std::vector<Pixel>& Colours() const { return m_colours; }

private:
    static constexpr int kSlotBits = 10;
    static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
    static_assert(kSlots >= 4 * kPaletteSize);

    std::array<Pixel, kSlots> m_key{};
    std::array<std::uint16_t, kSlots> m_entry{};   // index + 1; 0 for a free slot
    std::vector<Pixel> m_colours;
};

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
    picture.indices.resize(static_cast<std::size_t>(bitmap.Width()) * bitmap.Height());
    unsigned char* index = picture.indices.data();
    ColourTable table;
    Pixel last = bitmap.At(0, 0);
    unsigned char lastIndex = *table.IndexOf(last);
    for (int y = 0; y < bitmap.Height(); ++y) {
        const Pixel* row = bitmap.Row(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            if (row[x] != last) {
                last = row[x];
                const std::optional<unsigned char> found = table.IndexOf(last);
                if (!found)
                    return std::nullopt;
                lastIndex = *found;
            }
            *index++ = lastIndex;
        }
    }
    for (const Pixel colour : table.Colours()) {
        picture.colormap.push_back(static_cast<unsigned char>(colour >> 16));
        picture.colormap.push_back(static_cast<unsigned char>(colour >> 8));
        picture.colormap.push_back(static_cast<unsigned char>(colour));
    }
    return picture;
}

// The PNG file of the image, compressed once. The library's own way to size
// the output (png_image_write_get_memory_size) compresses the whole image
// only to count its bytes and then again to write them; writing straight
// into a buffer of the bound PNG_IMAGE_PNG_SIZE_MAX gives the same bytes and
// saves 13 ms of the 33 ms that the export picture above took to encode.
// The buffer is left uninitialised, so that only the pages the file fills
// are touched. Nothing here hides memory from the sanitizers.
std::optional<std::vector<unsigned char>> WriteInOnePass(png_image& image, const void* pixels,
                                                         const void* colormap, std::string* error)
{
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    const std::unique_ptr<unsigned char[]> buffer(new unsigned char[size]);
    if (!png_image_write_to_memory(&image, buffer.get(), &size, 0, pixels, 0, colormap)) {
        *error = image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    return std::vector<unsigned char>(buffer.get(), buffer.get() + size);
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
    return WriteInOnePass(image, pixels, colormap, error);
}

} // namespace platform
