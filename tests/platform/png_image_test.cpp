#include "platform/PngImage.h"

#include "platform/Bitmap.h"
#include "platform/Dib.h"
#include "support/PngTool.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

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

TEST(PngImage, StartsWithThePngSignature)
{
    std::string error;
    const std::optional<std::vector<unsigned char>> png = EncodePng(Bitmap(2, 2, 0xFFFFFF), &error);
    ASSERT_TRUE(png) << error;
    const std::vector<unsigned char> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_GE(png->size(), signature.size());
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png->begin()));
}

TEST(PngImage, RefusesANullPicture)
{
    std::string error;
    EXPECT_FALSE(EncodePng(Bitmap(), &error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace platform
