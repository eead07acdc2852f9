/*
 * Checks the two ways of writing a BMP file against each other and through their failures.
 * WriteBitmapFile takes the bitmap itself, WriteBmpFile a DIB block made from it by MakeDib; for
 * the same picture the two files must match byte for byte. The failure tests use a small tmpfs
 * filled beforehand, a folder that does not exist and a null bitmap, and look at the FileWrite
 * result, the reason text and what is left in the folder.
 */
#include "platform/files/FileAccess.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Dib.h"

#include "support/SmallTmpfs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace platform {
namespace {

// A file that cannot be opened reads as an empty string, so the comparing test first asserts that
// both writes returned Written.
std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct RowsCase {
    const char* name;
    int width;
    int height;
    // A plain function pointer, so the lambdas in the case list cannot capture anything.
    bool (*topByteSet)(int x, int y);
};

class BitmapFileRows : public ::testing::TestWithParam<RowsCase> {};

// The file written from the rows is the file of the DIB block, byte for
// byte: every row in its place and the top byte of every pixel cleared,
// whether a row goes out as it is or is copied first.
TEST_P(BitmapFileRows, AreTheFileOfTheDibBlock)
{
    const RowsCase& c = GetParam();
    TempCurrentDir dir;
    Bitmap bitmap(c.width, c.height);
    // The products wrap and are cut to 24 bits, so neighbouring pixels differ and a shifted row
    // shows. Pixel (1, 0) gets 0x3779B1, and 0xAB3779B1 when its top byte is marked.
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            bitmap.Set(x, y, static_cast<Pixel>(((x * 2654435761u) ^ (y * 40503u)) & 0x00FFFFFFu)
                                 | (c.topByteSet(x, y) ? 0xAB000000u : 0u));
    unsigned char* dib = MakeDib(bitmap, kCompressionRgb);
    ASSERT_NE(dib, nullptr);
    ASSERT_EQ(WriteBmpFile("block.bmp", dib), FileWrite::Written);
    // The block came from MakeDib and belongs to the caller, who releases it with free.
    std::free(dib);
    ASSERT_EQ(WriteBitmapFile("rows.bmp", bitmap), FileWrite::Written);
    EXPECT_EQ(Read("rows.bmp"), Read("block.bmp"));
}

INSTANTIATE_TEST_SUITE_P(
    Bitmaps, BitmapFileRows,
    ::testing::Values(RowsCase{"ExportSizedEveryPixelMarked", 1280, 900, [](int, int) { return true; }},
                      RowsCase{"OnePixelWide", 1, 3, [](int, int) { return false; }},
                      RowsCase{"OneRow", 3, 1, [](int x, int) { return x == 2; }},
                      // More rows than one system call takes pieces.
                      RowsCase{"TallWithEveryThirdRowMarkedOnce", 7, 2500,
                               [](int x, int y) { return y % 3 == 0 && x == y % 7; }}),
    [](const ::testing::TestParamInfo<RowsCase>& c) { return std::string(c.param.name); });

TEST(BitmapFile, AFullDiskFailsTheWriteAndLeavesTheOldFile)
{
    // The tmpfs holds 1048576 bytes; 1280 x 900 pixels need 3456000 even at three bytes each, so
    // the write cannot finish.
    SmallTmpfs tmpfs(1024 * 1024);
    if (!tmpfs.Mounted())
        GTEST_SKIP() << "no right to mount a tmpfs here";
    const std::string path = (tmpfs.Path() / "picture.bmp").string();
    // The temporary stream closes at the end of this statement, so the old text is in the file
    // before the disk is filled.
    std::ofstream(path) << "old picture";
    tmpfs.Fill(64 * 1024);
    EXPECT_EQ(WriteBitmapFile(path, Bitmap(1280, 900)), FileWrite::Incomplete);
    EXPECT_EQ(Read(path), "old picture");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(tmpfs.Path()))
        names.push_back(entry.path().filename().string());
    // A partly written file left under another name would be a third entry.
    EXPECT_EQ(names.size(), 2u);   // the picture and what fills the disk
}

// As for any other file the program writes, the message can say why.
TEST(BitmapFile, AFailedWriteGivesTheSystemsReason)
{
    SmallTmpfs tmpfs(1024 * 1024);
    if (!tmpfs.Mounted())
        GTEST_SKIP() << "no right to mount a tmpfs here";
    tmpfs.Fill(64 * 1024);
    const std::string path = (tmpfs.Path() / "picture.bmp").string();
    const Bitmap bitmap(1280, 900);
    std::string reason;
    EXPECT_EQ(WriteBitmapFile(path, bitmap, &reason), FileWrite::Incomplete);
    EXPECT_EQ(reason, "磁盘空间不够");

    unsigned char* dib = MakeDib(bitmap, kCompressionRgb);
    ASSERT_NE(dib, nullptr);
    // Emptied so that the next check cannot pass on the text of the first call.
    reason.clear();
    EXPECT_EQ(WriteBmpFile(path, dib, &reason), FileWrite::Incomplete);
    std::free(dib);
    EXPECT_EQ(reason, "磁盘空间不够");
}

TEST(BitmapFile, AFileThatCannotBeCreatedGivesTheSystemsReason)
{
    TempCurrentDir dir;
    std::string reason;
    EXPECT_EQ(WriteBitmapFile("missing/a.bmp", Bitmap(2, 2), &reason), FileWrite::NotCreated);
    // Compared through SystemErrorText, so the test does not depend on the wording for a missing
    // folder.
    EXPECT_EQ(reason, SystemErrorText(ENOENT));
}

TEST(BitmapFile, ANullBitmapOrAFolderThatTakesNoFileMakesNone)
{
    TempCurrentDir dir;
    EXPECT_EQ(WriteBitmapFile("a.bmp", Bitmap()), FileWrite::NotCreated);
    EXPECT_EQ(WriteBitmapFile("missing/a.bmp", Bitmap(2, 2)), FileWrite::NotCreated);
    // The refused null bitmap must not leave an empty file behind either.
    EXPECT_FALSE(std::filesystem::exists("a.bmp"));
}

} // namespace
} // namespace platform
