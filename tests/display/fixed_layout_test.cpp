// The fixed 1280 x 800 layout in black on white: the export bitmap and the
// printed page.

#include "DisplayFixture.h"
#include "display/TimePanel.h"
#include "support/LocalTime.h"

#include <optional>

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
        view->m_settings.m_bShowTimeDomain = 1;
        view->m_settings.m_strTestName = "测试";
        view->m_settings.m_strTestNo = "12";
        view->m_settings.m_strPointNo = "3";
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
    const platform::Bitmap& icon = *host.Icon(130);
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
    host.SetIcon(130, platform::Bitmap(32, 32, platform::PixelFromColor(0x0000FF)));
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

// Text written alone in black on white at the top-left of a bitmap of its
// cell, and the box of its inked pixels.
struct Ink {
    platform::Bitmap picture;
    platform::Rect box;
};

Ink InkOf(const std::string& text, const std::shared_ptr<const platform::Font>& font)
{
    Ink ink{platform::Bitmap(font->TextWidth(text), font->Height(), platform::PixelFromColor(kWhite)), {}};
    platform::DrawContext dc(&ink.picture);
    dc.SelectFont(font);
    dc.SetBkMode(platform::BkMode::Transparent);
    dc.SetTextColor(kBlack);
    dc.TextOut(0, 0, text);
    ink.box = {ink.picture.Width(), ink.picture.Height(), 0, 0};
    for (int y = 0; y < ink.picture.Height(); ++y)
        for (int x = 0; x < ink.picture.Width(); ++x)
            if (ink.picture.ColorAt(x, y) != kWhite)
                ink.box = {std::min(ink.box.left, x), std::min(ink.box.top, y),
                           std::max(ink.box.right, x + 1), std::max(ink.box.bottom, y + 1)};
    return ink;
}

// Whether the page holds exactly the text's ink box with the text's cell at
// (x, y): nothing else crosses it.
bool HoldsInk(const platform::Bitmap& page, int x, int y, const Ink& ink)
{
    for (int py = ink.box.top; py < ink.box.bottom; ++py)
        for (int px = ink.box.left; px < ink.box.right; ++px)
            if (page.At(x + px, y + py) != ink.picture.At(px, py))
                return false;
    return true;
}

bool WhiteRow(const platform::Bitmap& page, int y, int left, int right)
{
    for (int x = left; x < right; ++x)
        if (page.ColorAt(x, y) != kWhite)
            return false;
    return true;
}

class PrintedExtremes : public FixedLayout, public testing::WithParamInterface<int> {};

// The printed page's font is 27 units high, where 30 units below the plot
// leave the screen's 12-pixel font room: the min/max line stands whole
// between the time labels and the panel's frame, a clear row from each.
TEST_P(PrintedExtremes, StandClearOfTheTimeLabelsAndThePanelFrame)
{
    const int printableHeight = GetParam();
    const display::PrintViewport v = display::ComputePrintViewport(printableHeight);
    platform::Bitmap bitmap(v.orgX + v.extX + 100, printableHeight, platform::PixelFromColor(kWhite));
    DrawOnto(bitmap, true);

    const SampleBuffer::ConstFrameSpan frame = view->m_dSamples.Frame(view->m_nCursorCol);
    const display::TraceExtremes e = display::FindTraceExtremes(frame);
    const Ink ink = InkOf(display::MinMaxText(e.minimum, e.maximum),
                          display::MakePictureFont(display::MulDiv(27, v.extY, 800)));

    const int x = page.LogicalToDevice(80, 0).x;
    std::optional<int> found;
    for (int y = page.LogicalToDevice(0, 590).y; y <= page.LogicalToDevice(0, 640).y && !found; ++y)
        if (HoldsInk(bitmap, x, y, ink))
            found = y;
    ASSERT_TRUE(found) << "the min/max line is not written whole below the plot";

    const int top = *found + ink.box.top;
    const int bottom = *found + ink.box.bottom;
    EXPECT_TRUE(WhiteRow(bitmap, top - 1, x + ink.box.left, x + ink.box.right)) << "row " << top - 1;
    EXPECT_TRUE(WhiteRow(bitmap, bottom, x + ink.box.left, x + ink.box.right)) << "row " << bottom;
    // The panel's frame runs on below the line, black.
    for (int y = bottom + 1; y < page.LogicalToDevice(0, 660).y; ++y)
        if (bitmap.ColorAt(x + ink.box.left, y) == kBlack)
            return;
    ADD_FAILURE() << "no frame below the min/max line";
}

// A page whose logical rows are device rows, and A4 at 300 dots per inch.
INSTANTIATE_TEST_SUITE_P(PrintableHeights, PrintedExtremes, testing::Values(2000, 3508));

// On the printed page the labels stand closest at 44100 Hz, "10.449S" next
// to "11.610S" under ticks 116 units apart: every label of the plot and of
// the panel is still written, whole, at its place.
TEST_F(FixedLayout, EveryTimeLabelIsOnThePrintedPage)
{
    view->m_dSampleRate = 44100.0;
    const int printableHeight = 3508;
    const display::PrintViewport v = display::ComputePrintViewport(printableHeight);
    platform::Bitmap bitmap(v.orgX + v.extX + 100, printableHeight, platform::PixelFromColor(kWhite));
    DrawOnto(bitmap, true);
    const auto font = display::MakePictureFont(display::MulDiv(27, v.extY, 800));
    page.SelectFont(font);   // for the widths in logical units

    struct Row {
        const char* name;
        int y;
        double (*seconds)(int i);
    };
    const Row rows[] = {
        {"plot", 590 + 10, [](int i) { return display::ColumnScaleSeconds(1024, i, 44100.0); }},
        {"time panel", 750 + 10, [](int i) { return display::TraceScaleSeconds(i, 44100.0); }},
    };
    for (const Row& row : rows)
        for (int i = 0; i <= 10; ++i) {
            const std::string text = i == 0 ? "0S" : display::SecondsLabel(row.seconds(i));
            const int x = i == 0 ? 60 : (1160 * i) / 10 + 60 - page.GetTextWidth(text) / 2;
            const platform::Point at = page.LogicalToDevice(x, row.y);
            EXPECT_TRUE(HoldsInk(bitmap, at.x, at.y, InkOf(text, font))) << row.name << " " << text;
        }
}

} // namespace
