/*
 * Checks text drawing by comparing bitmaps with an independent rendering and by looking at which
 * pixels changed. The fixture draws on a bitmap filled with kPaper, so a pixel of another colour
 * was touched by the text. ExpectedGlyph repeats the blending from the font's own coverage data,
 * which lets single glyphs be compared exactly. Other tests cover the opaque background, advances,
 * clipping and mapped coordinates, and measuring without a selected font.
 */
#include "platform/gfx/DrawContext.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

constexpr ColorRef kPaper = Rgb(0, 0, 40);
constexpr ColorRef kText = Rgb(200, 100, 50);

std::shared_ptr<const Font> MakeFont(int pixels)
{
    FontRequest request;
    request.face = "宋体";
    request.height = -pixels;
    return Font::Create(request);
}

// What one glyph over the paper colour must give, pixel by pixel.
Bitmap ExpectedGlyph(const Font& font, char32_t cp, Point cell, int width, int height)
{
    // Starts from the same paper colour as the fixture's bitmap, so the two can be compared whole.
    Bitmap expected(width, height, PixelFromColor(kPaper));
    const Font::Glyph& g = font.GlyphFor(cp);
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.width; ++c) {
            const unsigned cov = g.coverage[r * g.width + c];
            const int x = cell.x + g.left + c;
            // The glyph's top is measured upwards from the baseline, which lies Ascent() below the
            // top of the cell. With an ascent of 10 and a top of 8, row 0 lands 2 pixels below
            // cell.y.
            const int y = cell.y + font.Ascent() - g.top + r;
            if (cov == 0 || !expected.Bounds().Contains(x, y))
                continue;
            // Weighted mean in integers, with 127 added so the division rounds to nearest.
            // Coverage 255 gives the text value exactly; coverage 128 with blue 50 over 40 gives
            // (6400 + 5080 + 127) / 255 = 45.
            auto mix = [cov](int text, int paper) {
                return static_cast<int>((text * cov + paper * (255 - cov) + 127) / 255);
            };
            expected.Set(x, y, PixelFromColor(Rgb(mix(RedOf(kText), RedOf(kPaper)),
                                                  mix(GreenOf(kText), GreenOf(kPaper)),
                                                  mix(BlueOf(kText), BlueOf(kPaper)))));
        }
    return expected;
}

class TextOutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        font = MakeFont(12);
        // A fatal failure here keeps the test body from running, so the tests can use font without
        // checking it.
        ASSERT_TRUE(font) << "no font file on this system";
        dc.SelectFont(font);
        dc.SetTextColor(kText);
        dc.SetBkMode(BkMode::Transparent);
    }
    // Whether every changed pixel lies inside r.
    bool ChangesOnlyInside(const Rect& r) const
    {
        // A pixel repainted in exactly the paper colour counts as unchanged.
        for (int y = 0; y < bitmap.Height(); ++y)
            for (int x = 0; x < bitmap.Width(); ++x)
                if (bitmap.ColorAt(x, y) != kPaper && !r.Contains(x, y))
                    return false;
        return true;
    }
    int CountOf(ColorRef c) const
    {
        int n = 0;
        for (int y = 0; y < bitmap.Height(); ++y)
            for (int x = 0; x < bitmap.Width(); ++x)
                n += bitmap.ColorAt(x, y) == c;
        return n;
    }

    // Must be declared before dc, which is built from its address and has to be destroyed first.
    Bitmap bitmap{120, 60, PixelFromColor(kPaper)};
    DrawContext dc{&bitmap};
    std::shared_ptr<const Font> font;
};

} // namespace

TEST_F(TextOutTest, GlyphsBlendTheTextColourByCoverage)
{
    for (int pixels : {12, 40}) {
        auto sized = MakeFont(pixels);
        dc.SelectFont(sized);
        // Wipes the previous size's glyph, which would otherwise show up in the comparison.
        bitmap.Fill(PixelFromColor(kPaper));
        dc.TextOut(7, 5, "0");
        EXPECT_EQ(bitmap, ExpectedGlyph(*sized, U'0', {7, 5}, 120, 60)) << pixels << " px";
    }
}

TEST_F(TextOutTest, TransparentTextStaysInsideItsCell)
{
    dc.TextOut(10, 20, "0Hz");
    const int width = dc.GetTextWidth("0Hz");
    EXPECT_GT(width, 0);
    EXPECT_EQ(width, font->TextWidth("0Hz"));
    EXPECT_TRUE(ChangesOnlyInside({10, 20, 10 + width, 20 + font->Height()}));
    EXPECT_GT(CountOf(kText), 0);
}

TEST_F(TextOutTest, OpaqueTextFillsItsCellWithTheBackgroundFirst)
{
    constexpr ColorRef kBk = Rgb(255, 255, 0);
    dc.SetBkMode(BkMode::Opaque);
    dc.SetBkColor(kBk);
    dc.TextOut(10, 20, "0Hz");
    const Rect cell{10, 20, 10 + font->TextWidth("0Hz"), 20 + font->Height()};
    EXPECT_TRUE(ChangesOnlyInside(cell));
    // Holds only if no cell pixel still has the paper colour. Blends of text and background keep
    // red at 200 or more, so they cannot be mistaken for paper, whose red is 0.
    EXPECT_EQ(CountOf(kPaper), 120 * 60 - cell.Width() * cell.Height());
    EXPECT_GT(CountOf(kBk), 0);
    EXPECT_GT(CountOf(kText), 0);
}

TEST_F(TextOutTest, CodePointsFollowEachOtherByTheirAdvance)
{
    dc.TextOut(3, 4, "语图");
    // A copy of the pixels, needed because the bitmap is refilled and drawn again below.
    const Bitmap together = bitmap;
    bitmap.Fill(PixelFromColor(kPaper));
    dc.TextOut(3, 4, "语");
    dc.TextOut(3 + font->GlyphFor(U'语').advance, 4, "图");
    EXPECT_EQ(bitmap, together);
    EXPECT_EQ(dc.GetTextWidth("语图"), font->GlyphFor(U'语').advance + font->GlyphFor(U'图').advance);
}

TEST_F(TextOutTest, TextIsClipped)
{
    // The clip ends at x = 14 and the text starts at 10, so at most four columns may change.
    dc.SetClipRegion(Region(Rect{0, 0, 14, 60}));
    dc.TextOut(10, 20, "0Hz");
    EXPECT_TRUE(ChangesOnlyInside({10, 20, 14, 60}));
}

TEST_F(TextOutTest, MappedTextKeepsTheFontSizeAndMeasuresInLogicalUnits)
{
    dc.SetMapMode(MapMode::Anisotropic);
    // Extents of 100 to 50 halve x and 100 to 200 double y. Position is mapped this way, but the
    // glyph keeps its pixel size.
    dc.SetWindowExt(100, 100);
    dc.SetViewportExt(50, 200);
    dc.TextOut(40, 5, "0");   // cell at device (20, 10)
    EXPECT_EQ(bitmap, ExpectedGlyph(*font, U'0', {20, 10}, 120, 60));
    const int pixels = font->TextWidth("0Hz");
    // One logical unit is half a device pixel across, so the width in logical units is twice the
    // pixel width.
    EXPECT_EQ(dc.GetTextWidth("0Hz"), pixels * 2);
}

TEST(TextWidthTest, WithoutAFontTheDefaultFontMeasures)
{
    // Has neither a bitmap nor a selected font; measuring must still work and agree with the 12
    // pixel font.
    DrawContext dc;
    auto fallback = MakeFont(12);
    ASSERT_TRUE(fallback);
    EXPECT_EQ(dc.GetTextWidth("0Hz"), fallback->TextWidth("0Hz"));
    EXPECT_GT(dc.GetTextWidth("0Hz"), 0);
}
