#include "platform/gfx/PngImage.h"

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Dib.h"
#include "support/PngTool.h"
#include "support/ThreadedParts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

namespace platform {
namespace {

// Every channel value at least once, in rows and columns that differ.
Bitmap TestPicture()
{
    Bitmap bitmap(301, 123);
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            bitmap.Set(x, y, static_cast<Pixel>(((x * 7) & 0xFF) << 16 | ((y * 13 + x) & 0xFF) << 8 | ((x ^ y) & 0xFF)));
    return bitmap;
}

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good());
}

TEST(PngImage, DecodesToTheSamePixelsAsTheBitmapFileOfThePicture)
{
    TempCurrentDir dir;
    const Bitmap picture = TestPicture();

    std::string error;
    const std::optional<std::vector<unsigned char>> png = EncodePng(picture, &error);
    ASSERT_TRUE(png) << error;
    WriteBytes("pic.png", *png);
    unsigned char* dib = MakeDib(picture, kCompressionRgb);
    ASSERT_NE(dib, nullptr);
    ASSERT_EQ(WriteBmpFile("pic.bmp", dib), FileWrite::Written);
    std::free(dib);

    const std::optional<Bitmap> fromPng = DecodePngWithImageTool("pic.png");
    const std::optional<Bitmap> fromBmp = DecodeWithImageTool("pic.bmp");
    ASSERT_TRUE(fromPng);
    ASSERT_TRUE(fromBmp);
    EXPECT_TRUE(*fromPng == *fromBmp);
    EXPECT_TRUE(*fromPng == picture);
}

// The PNG read by libpng's own reader as 8-bit RGB, into a bitmap; nullopt
// where the reader refuses the file (a bad CRC, a stream that does not
// inflate, rows of the wrong length).
std::optional<Bitmap> DecodeWithLibpng(const std::vector<unsigned char>& png)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size()))
        return std::nullopt;
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
        return std::nullopt;
    Bitmap bitmap(static_cast<int>(image.width), static_cast<int>(image.height));
    const unsigned char* p = rgb.data();
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x, p += 3)
            bitmap.Set(x, y, static_cast<Pixel>(p[0] << 16 | p[1] << 8 | p[2]));
    return bitmap;
}

// Every colour count the header's bit depth steps at, in a width that
// leaves part of the last byte of a packed row over, and RGB past 256.
TEST(PngImage, DecodesWithLibpngToExactlyTheBitmapAtEachBitDepth)
{
    const struct {
        int colours;
        int bitDepth;
        int colourType;
    } cases[] = {{1, 1, 3}, {2, 1, 3}, {3, 2, 3}, {4, 2, 3}, {5, 4, 3}, {16, 4, 3},
                 {17, 8, 3}, {256, 8, 3}, {257, 8, 2}, {1000, 8, 2}};
    for (const auto& c : cases) {
        Bitmap picture(301, 7);
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x)
                picture.Set(x, y, static_cast<Pixel>(0x800000 + 0x0101 * ((x * 5 + y * 11) % c.colours)));
        std::string error;
        const std::optional<std::vector<unsigned char>> png = EncodePng(picture, &error);
        ASSERT_TRUE(png) << error;
        EXPECT_EQ((*png)[24], c.bitDepth) << c.colours << " colours";
        EXPECT_EQ((*png)[25], c.colourType) << c.colours << " colours";
        const std::optional<Bitmap> decoded = DecodeWithLibpng(*png);
        ASSERT_TRUE(decoded) << c.colours << " colours";
        EXPECT_TRUE(*decoded == picture) << c.colours << " colours";
    }
}

// What one thread encodes one picture after another, large and small,
// indexed at each depth and RGB, is each time the file that a thread
// encoding nothing else makes of that picture.
TEST(PngImage, PicturesInTurnOnOneThreadEachGetTheirOwnFile)
{
    const auto picture = [](int width, int height, int colours) {
        Bitmap bitmap(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                bitmap.Set(x, y, static_cast<Pixel>(0x400000 + 0x0103 * ((x + 3 * y) % colours)));
        return bitmap;
    };
    const Bitmap pictures[] = {picture(1280, 900, 240), picture(7, 3, 2), picture(301, 20, 300),
                               picture(64, 64, 16), picture(1280, 900, 3)};
    std::vector<std::vector<unsigned char>> alone;
    for (const Bitmap& p : pictures) {
        std::thread([&] {
            std::string error;
            alone.push_back(EncodePng(p, &error).value_or(std::vector<unsigned char>{}));
        }).join();
    }
    for (std::size_t i = 0; i < std::size(pictures); ++i) {
        std::string error;
        const std::optional<std::vector<unsigned char>> png = EncodePng(pictures[i], &error);
        ASSERT_TRUE(png) << error;
        EXPECT_EQ(*png, alone[i]) << "picture " << i;
        const std::optional<Bitmap> decoded = DecodeWithLibpng(*png);
        ASSERT_TRUE(decoded) << "picture " << i;
        EXPECT_TRUE(*decoded == pictures[i]) << "picture " << i;
    }
}

// Colour i of a table of up to 256 (never grey).
Pixel Colour(int i) { return static_cast<Pixel>(0x800000 + 0x0101 * i); }

// Pictures indexed in bands and compressed in strips side by side make
// the file of one thread, and libpng reads it to the very picture: an
// export picture's size, RGB rows that end inside a strip, colours that
// each band brings in an order of its own up to 256, the same with rows
// that repeat the one above, and 257 colours of which no band has more than
// 200 (RGB however the rows are banded).
TEST(PngImage, BandsAndStripsSideBySideMakeTheFileOfOneThread)
{
    const auto picture = [](int width, int height, auto colourAt) {
        Bitmap bitmap(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                bitmap.Set(x, y, colourAt(x, y));
        return bitmap;
    };
    const struct {
        const char* name;
        Bitmap bitmap;
        int colourType;
    } cases[] = {
        {"export picture", picture(1280, 900, [](int x, int y) { return Colour((x * x + 7 * y * y + x * y) % 240); }),
         3},
        {"RGB, rows not in whole strips",
         picture(701, 333, [](int x, int y) { return static_cast<Pixel>(0x400000 + 0x0103 * ((x * x + 7 * y * y + x * y) % 1000)); }),
         2},
        {"new colours in every band, in orders of their own",
         picture(256, 64, [](int x, int y) { return Colour((x * 7 + y * 13) % std::min(256, 4 * (y + 1))); }), 3},
        {"rows repeating the one above, in bands of colours in orders of their own",
         picture(256, 96, [](int x, int y) { return Colour((x * 7 + y / 3 * 13) % std::min(256, 4 * (y / 3 + 1))); }),
         3},
        {"257 colours, at most 200 a band",
         picture(300, 64, [](int x, int y) { return Colour((y < 32 ? 0 : 57) + x % 200); }), 2},
    };
    for (const auto& c : cases) {
        std::string error;
        const std::optional<std::vector<unsigned char>> alone = EncodePng(c.bitmap, &error);
        ASSERT_TRUE(alone) << c.name << ": " << error;
        EXPECT_EQ((*alone)[25], c.colourType) << c.name;
        const std::optional<Bitmap> decoded = DecodeWithLibpng(*alone);
        ASSERT_TRUE(decoded) << c.name;
        EXPECT_TRUE(*decoded == c.bitmap) << c.name;
        for (const int threads : {2, 5, 8})
            EXPECT_EQ(EncodePng(c.bitmap, &error, OnThreads(threads)), alone) << c.name << ", " << threads << " threads";
    }
}

// A picture of `colours` colours in vertical stripes.
Bitmap Stripes(int colours)
{
    Bitmap bitmap(300, 20);
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            bitmap.Set(x, y, static_cast<Pixel>(0x800000 + x % colours));   // never grey: netpbm keeps RGB
    return bitmap;
}

// Byte 25 of the file, in its header chunk: 3 for an indexed image, 2 for RGB.
TEST(PngImage, UpTo256ColoursMakeAnIndexedImageWithTheSamePixels)
{
    TempCurrentDir dir;
    for (const auto& [colours, colourType] : {std::pair{1, 3}, std::pair{256, 3}, std::pair{257, 2}}) {
        const Bitmap picture = Stripes(colours);
        std::string error;
        const std::optional<std::vector<unsigned char>> png = EncodePng(picture, &error);
        ASSERT_TRUE(png) << error;
        EXPECT_EQ((*png)[25], colourType) << colours << " colours";
        WriteBytes("stripes.png", *png);
        const std::optional<Bitmap> decoded = DecodePngWithImageTool("stripes.png");
        ASSERT_TRUE(decoded);
        EXPECT_TRUE(*decoded == picture) << colours << " colours";
    }
}

// The bytes of the file's first chunk of that type, empty without one.
std::vector<unsigned char> Chunk(const std::vector<unsigned char>& png, const char* type)
{
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::size_t length = std::size_t{png[at]} << 24 | std::size_t{png[at + 1]} << 16 |
                                   std::size_t{png[at + 2]} << 8 | png[at + 3];
        if (std::equal(type, type + 4, png.begin() + static_cast<std::ptrdiff_t>(at + 4)))
            return {png.begin() + static_cast<std::ptrdiff_t>(at + 8),
                    png.begin() + static_cast<std::ptrdiff_t>(at + 8 + length)};
        at += 12 + length;
    }
    return {};
}

// The colour table lists the colours in the order they first appear, and a
// colour met again, far from where it was first seen, keeps its entry. The
// steps between the colours include powers of two, which a table that
// hashes colours must spread as well as neighbours.
TEST(PngImage, TheColourTableIsInTheOrderTheColoursAppear)
{
    TempCurrentDir dir;
    for (const Pixel step : {Pixel{1}, Pixel{0x010101}, Pixel{1} << 8, Pixel{1} << 12, Pixel{1} << 16,
                             Pixel{0x10000 + 0x100 + 3}}) {
        // 256 colours, c(i) = 0x800000 + step * perm(i), a column each, the
        // first half again in reverse order below the first row.
        Bitmap picture(256, 2);
        for (int x = 0; x < 256; ++x)
            picture.Set(x, 0, (0x800000 + step * static_cast<Pixel>((x * 97) % 256)) & 0xFFFFFF);
        for (int x = 0; x < 256; ++x)
            picture.Set(x, 1, picture.At(x < 128 ? 127 - x : x, 0));
        std::string error;
        const std::optional<std::vector<unsigned char>> png = EncodePng(picture, &error);
        ASSERT_TRUE(png) << error;
        std::vector<unsigned char> expected;
        for (int x = 0; x < 256; ++x)
            for (const int shift : {16, 8, 0})
                expected.push_back(static_cast<unsigned char>(picture.At(x, 0) >> shift));
        EXPECT_EQ(Chunk(*png, "PLTE"), expected) << "step " << std::hex << step;
        WriteBytes("colours.png", *png);
        const std::optional<Bitmap> decoded = DecodePngWithImageTool("colours.png");
        ASSERT_TRUE(decoded);
        EXPECT_TRUE(*decoded == picture) << "step " << std::hex << step;
    }
}

TEST(PngImage, StartsWithThePngSignature)
{
    std::string error;
    const std::optional<std::vector<unsigned char>> png = EncodePng(Bitmap(2, 2, 0xFFFFFF), &error);
    ASSERT_TRUE(png) << error;
    const std::vector<unsigned char> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_GE(png->size(), signature.size());
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png->begin()));
}

// The colours are the screen's: the file says they are sRGB, in a chunk
// between the header and the colour table.
TEST(PngImage, SaysItsColoursAreSrgb)
{
    std::string error;
    const std::optional<std::vector<unsigned char>> png = EncodePng(Bitmap(3, 3, 0x336699), &error);
    ASSERT_TRUE(png) << error;
    EXPECT_EQ(Chunk(*png, "sRGB"), std::vector<unsigned char>{0});
    const std::vector<unsigned char> order(png->begin() + 37, png->begin() + 41);
    EXPECT_EQ(std::string(order.begin(), order.end()), "sRGB");
}

TEST(PngImage, RefusesANullPicture)
{
    std::string error;
    EXPECT_FALSE(EncodePng(Bitmap(), &error));
    EXPECT_EQ(error, "图像是空的");
}

} // namespace
} // namespace platform
