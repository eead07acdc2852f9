#include "platform/Bitmap.h"
#include "platform/Dib.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The one-pass file from the rows is the file of the DIB block, byte for
// byte: every row in its place and the top byte of every pixel cleared.
TEST(BitmapFile, IsTheFileOfTheDibBlock)
{
    TempCurrentDir dir;
    for (const auto& [width, height] : {std::pair{1280, 900}, std::pair{3, 1}, std::pair{7, 301}}) {
        Bitmap bitmap(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                bitmap.Set(x, y, static_cast<Pixel>((x * 2654435761u) ^ (y * 40503u) ^ 0xAB000000u));
        unsigned char* dib = MakeDib(bitmap, kCompressionRgb);
        ASSERT_NE(dib, nullptr);
        ASSERT_EQ(WriteBmpFile("block.bmp", dib), FileWrite::Written);
        std::free(dib);
        ASSERT_EQ(WriteBitmapFile("rows.bmp", bitmap), FileWrite::Written);
        EXPECT_EQ(Read("rows.bmp"), Read("block.bmp")) << width << "x" << height;
    }
}

TEST(BitmapFile, ANullBitmapOrAFolderThatTakesNoFileMakesNone)
{
    TempCurrentDir dir;
    EXPECT_EQ(WriteBitmapFile("a.bmp", Bitmap()), FileWrite::NotCreated);
    EXPECT_EQ(WriteBitmapFile("missing/a.bmp", Bitmap(2, 2)), FileWrite::NotCreated);
    EXPECT_FALSE(std::filesystem::exists("a.bmp"));
}

} // namespace
} // namespace platform
