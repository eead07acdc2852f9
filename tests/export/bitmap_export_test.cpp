/*
 * Follows the export picture from the save command to the bytes on disk. A headless user interface
 * answers the file dialog from a queue, so an answer has to be queued before the command runs, and
 * an empty queue counts as cancelling. The file is checked twice, once field by field and once by
 * having a separate image tool decode it. The remaining tests cover what happens when saving
 * cannot go through, and the DIB helpers on pictures small enough to work out by hand.
 */
#include "platform/gfx/Dib.h"

#include "display/Labels.h"
#include "support/ImageTool.h"
#include "support/LocalTime.h"
#include "support/SmallTmpfs.h"
#include "support/WindowedView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

// A file that cannot be opened gives an empty vector, so callers check the size before they index
// into it.
std::vector<unsigned char> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t U32(const std::vector<unsigned char>& b, std::size_t at)
{
    // The top byte is cast first because a byte of 0x80 or more, promoted to int and shifted by
    // 24, would not fit a signed 32-bit int.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::uint16_t U16(const std::vector<unsigned char>& b, std::size_t at)
{
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

class BitmapExport : public ::testing::Test, protected WindowedView {
protected:
    BitmapExport()
    {
        // Set ahead of Open() so that the view opens with this folder; the suggested file name is
        // expected to begin with it.
        host.Context().hostDir = "/pictures";
        Open();
    }
};

TEST_F(BitmapExport, WritesA32BitBitmapOfTheExportPicture)
{
    const auto path = dir.Path() / "pic.bmp";
    ui.QueueFile(path.string());
    ASSERT_TRUE(view->OnCommand(32793));

    ASSERT_EQ(ui.FileDialogs().size(), 1u);
    const platform::FileDialogRequest& request = ui.FileDialogs().front();
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.defaultExtension, "bmp");
    EXPECT_EQ(request.defaultName, "/pictures/Vesk.bmp");
    EXPECT_EQ(request.filter, "BMP Files (*.bmp)|*.bmp||");
    EXPECT_TRUE(request.overwritePrompt);
    EXPECT_TRUE(request.hideReadOnly);

    const std::vector<unsigned char> file = ReadBytes(path);
    // 14 bytes of file header, 40 of info header and 1280 x 900 pixels of 4 bytes: 54 + 4608000.
    // The check also guards the reads at fixed offsets below.
    ASSERT_EQ(file.size(), 4608054u);
    // The letters B and M, read as a little-endian word.
    EXPECT_EQ(U16(file, 0), 0x4D42);
    EXPECT_EQ(U32(file, 2), 4608054u);
    EXPECT_EQ(U32(file, 6), 0u);
    EXPECT_EQ(U32(file, 10), 54u);
    EXPECT_EQ(U32(file, 14), 40u);
    EXPECT_EQ(U32(file, 18), 1280u);
    EXPECT_EQ(U32(file, 22), 900u);
    EXPECT_EQ(U16(file, 26), 1);
    EXPECT_EQ(U16(file, 28), 32);
    EXPECT_EQ(U32(file, 30), 0u);
    EXPECT_EQ(U32(file, 34), 1280u * 4 * 900);
    // Offsets 38, 42, 46 and 50 hold the resolution and the two colour counts, which may be left
    // at 0 when there is no colour table.
    for (std::size_t at = 38; at < 54; at += 4)
        EXPECT_EQ(U32(file, at), 0u);
    // The file's first row is the picture's bottom row: white below the text lines.
    for (std::size_t x = 0; x < 1280; ++x)
        ASSERT_EQ(U32(file, 54 + 4 * x), 0x00FFFFFFu) << "x " << x;
    // The flag has to be down again after the export, or the next ordinary OnDraw would take the
    // export path.
    EXPECT_EQ(view->m_bExportDraw, 0);
}

// Gives both drawings the same time. The picture is drawn once for the file and once for
// comparison, and whatever in it depends on the clock would differ otherwise.
std::tm FixedTime() { return LocalTime(2026, 12, 22, 9, 30, 0); }

// Another program reads the file as exactly the picture that was drawn.
TEST_F(BitmapExport, AnOrdinaryImageToolReadsTheExportPicture)
{
    display::SetLocalClock(FixedTime);
    Fill([](int c, int r) { return 20.0 + 0.15 * r + 0.05 * c; });
    view->m_settings.m_nColorMode = 5;
    const auto path = dir.Path() / "pic.bmp";
    ui.QueueFile(path.string());
    view->OnSaveBitmap();

    platform::Bitmap drawn(1280, 900);
    platform::DrawContext dc(&drawn);
    // Draws the comparison picture directly, with the export flag raised around OnDraw and a
    // bitmap of the size the file has.
    view->m_bExportDraw = 1;
    view->OnDraw(&dc);
    view->m_bExportDraw = 0;
    // Put back before the first assertion that can leave the test, so a failure does not hand the
    // fixed clock to later tests.
    display::SetLocalClock(nullptr);

    const std::optional<platform::Bitmap> decoded = DecodeWithImageTool(path.string());
    ASSERT_TRUE(decoded) << "bmptopnm (netpbm, installed by scripts/setup) could not read the file";
    EXPECT_TRUE(*decoded == drawn);
}

// Whatever the ending, its last character is overwritten: pic.txt turns into pic.txp, while
// pic.bmp comes out the same because it ends in p already.
TEST_F(BitmapExport, TheLastCharacterOfTheChosenPathBecomesP)
{
    ui.QueueFile((dir.Path() / "pic.txt").string());
    view->OnSaveBitmap();
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "pic.txp"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "pic.txt"));
}

TEST_F(BitmapExport, CancellingWritesNothingAndDrawsNothing)
{
    // Clears any pending paint first, so the check of NeedsPaint at the end tells about the
    // cancelled save alone.
    window.ValidateAll();
    const platform::Bitmap before = window.Surface();
    ui.QueueFile(std::nullopt);
    view->OnSaveBitmap();
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
    EXPECT_TRUE(window.Surface() == before);
    EXPECT_FALSE(window.NeedsPaint());
}

TEST_F(BitmapExport, WithoutAHostFolderTheNameIsPlain)
{
    view->m_strHostDir.clear();
    view->OnSaveBitmap();   // no queued answer: cancelled
    ASSERT_EQ(ui.FileDialogs().size(), 1u);
    EXPECT_EQ(ui.FileDialogs().front().defaultName, "Vesk.bmp");
}

TEST_F(BitmapExport, AFileThatCannotBeCreatedEndsSilently)
{
    ui.QueueFile((dir.Path() / "missing" / "pic.bmp").string());
    view->OnSaveBitmap();
    // No message appears when the file cannot be opened at all; a write that breaks off midway is
    // reported, as the next test shows.
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(BitmapExport, AWriteThatFailsSaysWhy)
{
    // The whole file system is 1 MiB and the picture needs 4608054 bytes, so the file can be
    // created but cannot be completed.
    SmallTmpfs tmpfs(1024 * 1024);
    if (!tmpfs.Mounted())
        GTEST_SKIP() << "no right to mount a tmpfs here";
    tmpfs.Fill(64 * 1024);
    const std::string path = (tmpfs.Path() / "pic.bmp").string();
    ui.QueueFile(path);
    view->OnSaveBitmap();
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, "写入文件出错: " + path + "（磁盘空间不够）");
}

// Rows are stored from the bottom up. A row takes 3 x 4 = 12 bytes, so pixel (2, 1) of the bottom
// row sits at byte 8 and pixel (0, 0) of the top row at byte 12. The value 0x00A0B0C0 is laid down
// as C0 B0 A0 00.
TEST_F(BitmapExport, DibRowsRunBottomUpInBlueGreenRedOrder)
{
    platform::Bitmap bitmap(3, 2, 0);
    bitmap.Set(0, 0, 0x00112233);   // top-left
    bitmap.Set(2, 1, 0x00A0B0C0);   // bottom-right
    unsigned char* dib = view->BitmapToDib(bitmap, platform::kCompressionRgb, nullptr);
    ASSERT_NE(dib, nullptr);
    const platform::DibInfoHeader h = platform::ReadDibInfoHeader(dib);
    EXPECT_EQ(h.biWidth, 3);
    EXPECT_EQ(h.biHeight, 2);
    EXPECT_EQ(h.biBitCount, 32);
    EXPECT_EQ(h.biSizeImage, 24u);
    const unsigned char* pixels = dib + 40;
    const unsigned char bottomRight[] = {0xC0, 0xB0, 0xA0, 0};
    const unsigned char topLeft[] = {0x33, 0x22, 0x11, 0};
    EXPECT_EQ(std::memcmp(pixels + 8, bottomRight, 4), 0);
    EXPECT_EQ(std::memcmp(pixels + 12, topLeft, 4), 0);
    // The block belongs to the caller and is released with free, not with delete.
    std::free(dib);
}

TEST_F(BitmapExport, BitfieldsAndNullBlocksAreRefused)
{
    platform::Bitmap bitmap(4, 4, 0);
    EXPECT_EQ(view->BitmapToDib(bitmap, platform::kCompressionBitfields, nullptr), nullptr);
    // A null block is turned down before the file is opened, so no empty file is left behind.
    EXPECT_EQ(view->WriteDibFile((dir.Path() / "x.bmp").string(), nullptr), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "x.bmp"));
}

TEST(DibLayout, RowStrideAndColourTable)
{
    EXPECT_EQ(platform::DibRowStride(1280, 32), 5120u);
    EXPECT_EQ(platform::DibRowStride(1280, 24), 3840u);
    EXPECT_EQ(platform::DibRowStride(1280, 16), 2560u);
    EXPECT_EQ(platform::DibRowStride(1280, 8), 1280u);
    // Rows are padded to 4 bytes: three pixels of 24 bits are 9 bytes and take up 12.
    EXPECT_EQ(platform::DibRowStride(3, 24), 12u);
    EXPECT_EQ(platform::DibColorCount(8), 256);
    EXPECT_EQ(platform::DibColorCount(4), 16);
    EXPECT_EQ(platform::DibColorCount(1), 2);
    EXPECT_EQ(platform::DibColorCount(24), 0);

    platform::DibInfoHeader h;
    h.biWidth = 1280;
    h.biHeight = 900;
    h.biBitCount = 8;
    h.biSizeImage = platform::DibRowStride(1280, 8) * 900;
    unsigned char fileHeader[14];
    platform::WriteBmpFileHeader(h, fileHeader);
    const std::vector<unsigned char> b(fileHeader, fileHeader + 14);
    // With 8 bits a table of 256 colours of 4 bytes precedes the pixels: 14 + 40 + 1024 = 1078.
    // The file size adds 1280 x 900 = 1152000 to that.
    EXPECT_EQ(U32(b, 10), 1078u);
    EXPECT_EQ(U32(b, 2), 1153078u);
}

} // namespace
