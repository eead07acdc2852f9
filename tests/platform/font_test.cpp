/*
 * Checks font selection, metrics, glyph bitmaps and text widths against the fonts installed on the
 * machine. The tests build fonts through MakeFont and compare the glyphs with the helpers for
 * counting coverage and for equality. Negative heights ask for an em size in pixels, positive ones
 * for the height of the whole cell. The last tests cover glyphs shared between fonts and use from
 * several threads.
 */
#include "platform/gfx/Font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace platform {
namespace {

std::shared_ptr<const Font> MakeFont(const std::string& face, int height)
{
    FontRequest request;
    request.face = face;
    request.height = height;
    return Font::Create(request);
}

int CountCoverage(const Font::Glyph& glyph, unsigned char level)
{
    return static_cast<int>(std::count(glyph.coverage, glyph.coverage + glyph.width * glyph.rows, level));
}

bool SameGlyph(const Font::Glyph& a, const Font::Glyph& b)
{
    // The sizes are compared first, so std::equal never reads past the end of b's coverage.
    return a.width == b.width && a.rows == b.rows && a.advance == b.advance && a.left == b.left
        && a.top == b.top && std::equal(a.coverage, a.coverage + a.width * a.rows, b.coverage);
}

constexpr char32_t kYu = U'语';
const std::string kFallbackFace = "AR PL UMing CN";

TEST(Font, AMissingFaceFallsBackToTheChineseSerifFace)
{
    const auto fallback = MakeFont("No Such Face For Pel", -12);
    const auto uming = MakeFont(kFallbackFace, -12);
    ASSERT_TRUE(fallback && uming);
    // Pins the face itself; otherwise both requests could land on the same wrong file and still
    // agree.
    EXPECT_NE(uming->FileName().find("uming"), std::string::npos) << uming->FileName();
    EXPECT_EQ(fallback->FileName(), uming->FileName());
}

TEST(Font, ScreenFontHasTwelvePixelEmAndChineseGlyphs)
{
    const auto font = MakeFont("宋体", -12);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->PixelSize(), 12);
    EXPECT_GE(font->Ascent(), 9);
    EXPECT_LE(font->Ascent(), 12);
    EXPECT_GE(font->Descent(), 1);
    EXPECT_LE(font->Descent(), 4);
    EXPECT_EQ(font->Height(), font->Ascent() + font->Descent());

    const Font::Glyph& yu = font->GlyphFor(kYu);
    EXPECT_EQ(yu.advance, 12);
    // U+10FFFF is a noncharacter, so its glyph is the one shown for missing code points.
    EXPECT_FALSE(SameGlyph(yu, font->GlyphFor(0x10FFFF))) << "the face has no glyph for 语";
}

TEST(Font, WidthsAreSumsOfWholePixelAdvances)
{
    const auto font = MakeFont(kFallbackFace, -12);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->TextWidth(""), 0);
    // Three half-width characters of 6 pixels make 18, and four full-width ones of 12 make 48 on
    // the next line.
    EXPECT_EQ(font->TextWidth("0Hz"), 18);
    EXPECT_EQ(font->TextWidth("语图分析"), 48);
    EXPECT_EQ(font->TextWidth("0Hz语图分析"), 18 + 48);
}

int CountRowCoverage(const Font::Glyph& glyph, int row)
{
    int inked = 0;
    for (int x = 0; x < glyph.width; ++x)
        inked += glyph.coverage[row * glyph.width + x] != 0;
    return inked;
}

TEST(Font, ScreenSizeUsesTheCrispEmbeddedBitmaps)
{
    const auto font = MakeFont(kFallbackFace, -12);
    ASSERT_TRUE(font);
    for (char32_t c : {U'A', kYu}) {
        const Font::Glyph& glyph = font->GlyphFor(c);
        ASSERT_GT(glyph.width, 0);
        ASSERT_GT(glyph.rows, 0);
        const int solid = CountCoverage(glyph, 255);
        EXPECT_GT(solid, 5);
        // Fully inked and empty pixels together must fill the bitmap, so any level between 0 and
        // 255 breaks the sum.
        EXPECT_EQ(solid + CountCoverage(glyph, 0), glyph.width * glyph.rows) << "gray pixel in a strike glyph";
        // The ink, not necessarily the glyph's box, lies inside the 12-pixel cell.
        int firstInkRow = 0;
        while (firstInkRow < glyph.rows && CountRowCoverage(glyph, firstInkRow) == 0)
            ++firstInkRow;
        EXPECT_GT(glyph.top, 0);
        // top counts from the baseline up to the bitmap's first row, so blank rows are taken off:
        // top 11 with one blank row puts the ink 10 above the baseline.
        EXPECT_LE(glyph.top - firstInkRow, font->Ascent());
        EXPECT_LE(glyph.rows - glyph.top, font->Descent());
    }
    EXPECT_EQ(font->Height(), 12);
}

TEST(Font, PositiveHeightIsTheLargestCellThatFits)
{
    const auto font = MakeFont("宋体", 27);
    ASSERT_TRUE(font);
    EXPECT_LE(font->Height(), 27);
    EXPECT_GE(font->Height(), 25);
    // An em one pixel larger must overshoot 27, which shows that no bigger size would have fitted.
    const auto larger = MakeFont("宋体", -(font->PixelSize() + 1));
    ASSERT_TRUE(larger);
    EXPECT_GT(larger->Height(), 27);
    EXPECT_EQ(font->GlyphFor(kYu).advance, font->PixelSize());
}

TEST(Font, SizesWithoutAStrikeAreAntiAliased)
{
    const auto font = MakeFont(kFallbackFace, 27);
    ASSERT_TRUE(font);
    const Font::Glyph& glyph = font->GlyphFor(kYu);
    const int partial = glyph.width * glyph.rows - CountCoverage(glyph, 0) - CountCoverage(glyph, 255);
    EXPECT_GT(partial, 0);
}

TEST(Font, MissingCodePointsShowTheMissingGlyph)
{
    const auto font = MakeFont(kFallbackFace, -12);
    ASSERT_TRUE(font);
    const Font::Glyph& missing = font->GlyphFor(0x10FFFF);
    EXPECT_GT(missing.advance, 0);
    // The first reference is still in use after a second lookup, so glyphs must stay in place once
    // handed out.
    EXPECT_TRUE(SameGlyph(missing, font->GlyphFor(0x10FFFE)));
}

TEST(Font, InvalidUtf8IsMeasuredAsReplacementCharacters)
{
    const auto font = MakeFont(kFallbackFace, -12);
    ASSERT_TRUE(font);
    const int replacement = font->GlyphFor(0xFFFD).advance;
    // The literal is split because b is a hex digit and would otherwise join the escape.
    EXPECT_EQ(font->TextWidth("a\xFF" "b"), font->TextWidth("ab") + replacement);
    // E8 AF begins a three-byte sequence that is cut short; the two bytes together count as one
    // replacement.
    EXPECT_EQ(font->TextWidth("a\xE8\xAF"), font->TextWidth("a") + replacement);
}

TEST(Font, FontsOfOneFaceAndSizeShareTheirGlyphs)
{
    const auto first = MakeFont("宋体", -12);
    const auto second = MakeFont("宋体", -12);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    // Comparing addresses shows that one stored glyph serves both fonts, although the Font objects
    // differ.
    EXPECT_EQ(&first->GlyphFor(U'A'), &second->GlyphFor(U'A'));
    EXPECT_EQ(first->Request().face, "宋体");
    EXPECT_EQ(first->Request().height, -12);
}

TEST(Font, CanBeUsedFromSeveralThreads)
{
    const std::string line = "频率 1234.5Hz 时间 12.3s 幅值 -45.6dB";
    const int expected = MakeFont("宋体", -12)->TextWidth(line);
    std::vector<int> widths(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < widths.size(); ++t) {
        // t is copied because the loop goes on changing it. widths is shared, but each thread
        // writes only its own element.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                const auto font = MakeFont(i % 2 ? "宋体" : "No Such Face For Pel", -(12 + i % 7));
                // Each thread asks for its own 50 code points, thread 1 starting at 0x4E32, while
                // the sizes from 12 to 18 pixels overlap between threads.
                font->GlyphFor(static_cast<char32_t>(0x4E00 + 50 * t + i));
            }
            widths[t] = MakeFont("宋体", -12)->TextWidth(line);
        });
    }
    // Joining comes before the widths are read, so every result is written by then.
    for (std::thread& thread : threads)
        thread.join();
    for (int width : widths)
        EXPECT_EQ(width, expected);
}

} // namespace
} // namespace platform
