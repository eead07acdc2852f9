// The fixed 1280 x 800 layout in black on white: the export bitmap and the
// printed page.

#include "DisplayFixture.h"
#include "support/LocalTime.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;

std::tm FixedTime() { return LocalTime(2025, 11, 30, 23, 59, 58); }

class FixedLayout : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        display::SetLocalClock(FixedTime);
        FillPattern();
        FillSamples();
        view->m_bShowTimeDomain = 1;
        view->m_strTestName = "测试";
        view->m_strTestNo = "12";
        view->m_strPointNo = "3";
    }

    // Draws onto bitmap through a context of its own, as export and print do.
    void DrawOnto(platform::Bitmap& bitmap, bool printing)
    {
        page.AttachDevice();
        page.SelectBitmap(&bitmap);
        page.SetPrinting(printing);
        view->m_bExportDraw = printing ? 0 : 1;
        view->OnDraw(&page);
        view->m_bExportDraw = 0;
    }

    platform::DrawContext page;
    const std::string identification = "试验名: 测试  试验号: 12   测点号: 3";
    const std::string dateLine = "日期：2025-11-30      时间：23:59:58";
};

TEST_F(FixedLayout, ExportIsBlackOnWhiteWithTheTextLinesBelow)
{
    platform::Bitmap bitmap(1280, 900, 0x00FF00);
    DrawOnto(bitmap, false);

    // Grey raster, black lines and text, white everywhere else: no colour
    // but the host's icon, left of the title.
    const platform::Bitmap& icon = *host->Icon(130);
    const platform::Rect iconBox{65, 822, 65 + icon.Width(), 822 + icon.Height()};
    for (int y = 0; y < 900; ++y)
        for (int x = 0; x < 1280; ++x) {
            const COLORREF c = bitmap.ColorAt(x, y);
            if (iconBox.Contains(x, y)) {
                ASSERT_EQ(bitmap.At(x, y), icon.At(x - iconBox.left, y - iconBox.top)) << x << "," << y;
                continue;
            }
            ASSERT_TRUE(platform::RedOf(c) == platform::GreenOf(c) && platform::GreenOf(c) == platform::BlueOf(c))
                << x << "," << y;
        }
    EXPECT_EQ(bitmap.ColorAt(0, 0), kWhite);
    EXPECT_EQ(bitmap.ColorAt(1279, 899), kWhite);
    EXPECT_EQ(bitmap.ColorAt(59, 50), kBlack);     // the plot's frame
    EXPECT_EQ(bitmap.ColorAt(60, 640), kBlack);    // the panel's frame, S = 640
    EXPECT_EQ(bitmap.ColorAt(1225, 300), kBlack);  // the profile strip's frame, P.right + 5
    EXPECT_EQ(bitmap.ColorAt(1277, 300), kWhite);

    const auto font = ScreenFont();
    EXPECT_TRUE(HoldsText(bitmap, 64, 786, identification, kBlack, kWhite, font));
    EXPECT_TRUE(HoldsText(bitmap, 64, 804, dateLine, kBlack, kWhite, font));
    EXPECT_TRUE(HoldsText(bitmap, 110, 822, "KOVA 语图分析", kBlack, kWhite, font));
    // White under the title line, beside the icon.
    for (int y = 835; y < 900; ++y)
        for (int x = 0; x < 1280; ++x)
            if (!iconBox.Contains(x, y)) {
                ASSERT_EQ(bitmap.ColorAt(x, y), kWhite) << x << "," << y;
            }
}

TEST_F(FixedLayout, TheHostsIconStandsLeftOfTheTitle)
{
    host->SetIcon(130, platform::Bitmap(32, 32, platform::PixelFromColor(0x0000FF)));
    platform::Bitmap bitmap(1280, 900);
    DrawOnto(bitmap, false);
    EXPECT_EQ(bitmap.ColorAt(65, 822), 0x0000FFu);
    EXPECT_EQ(bitmap.ColorAt(96, 853), 0x0000FFu);
    EXPECT_EQ(bitmap.ColorAt(97, 840), kWhite);
    EXPECT_EQ(bitmap.ColorAt(64, 840), kWhite);
    EXPECT_EQ(bitmap.ColorAt(70, 854), kWhite);
    EXPECT_TRUE(HoldsText(bitmap, 110, 822, "KOVA 语图分析", kBlack, kWhite, ScreenFont()));
}

TEST_F(FixedLayout, PrintingScalesThePictureOntoThePage)
{
    // Printable height 2000: B = 1600, viewport 1066 x 800 at (160, 80), so
    // logical y maps one to one and x by 1066/1280.
    constexpr COLORREF kPaper = 0x00FF00;
    platform::Bitmap bitmap(1300, 2000, platform::PixelFromColor(kPaper));
    DrawOnto(bitmap, true);

    EXPECT_EQ(page.GetMapMode(), platform::MapMode::Anisotropic);
    EXPECT_EQ(page.LogicalToDevice(0, 0), (platform::Point{160, 80}));
    EXPECT_EQ(page.LogicalToDevice(1280, 800), (platform::Point{1226, 880}));

    // The white reaches down to logical 1600 and no further.
    EXPECT_EQ(bitmap.ColorAt(159, 500), kPaper);
    EXPECT_EQ(bitmap.ColorAt(160, 500), kWhite);
    EXPECT_EQ(bitmap.ColorAt(1225, 1679), kWhite);
    EXPECT_EQ(bitmap.ColorAt(1226, 500), kPaper);
    EXPECT_EQ(bitmap.ColorAt(500, 1680), kPaper);

    EXPECT_EQ(bitmap.ColorAt(page.LogicalToDevice(59, 50).x, 130), kBlack);

    // lh = 27: the three lines at logical 804, 831 and 858, in a font of 27 units.
    const auto font = display::MakePictureFont(27);
    const int x = page.LogicalToDevice(64, 0).x;
    EXPECT_TRUE(HoldsText(bitmap, x, 80 + 804, identification, kBlack, kWhite, font));
    EXPECT_TRUE(HoldsText(bitmap, x, 80 + 831, dateLine, kBlack, kWhite, font));
    EXPECT_TRUE(HoldsText(bitmap, page.LogicalToDevice(110, 0).x, 80 + 858, "KOVA 语图分析", kBlack,
                          kWhite, font));
}

} // namespace
