// The screen picture at 620 x 507, where every cell is one pixel.

#include "DisplayFixture.h"

#include <set>
#include <utility>

namespace {

using platform::Point;
using platform::Rect;

class ScreenPicture : public DisplayTest {};

// The pixel where cell (c, r) lands at this size.
Point CellPixel(int c, int r) { return {60 + c, 457 - r}; }

TEST_F(ScreenPicture, EveryCellIsOnePixelInItsColour)
{
    FillPattern();
    view->m_settings.m_nColorMode = WhiteYellowRedBlack;
    view->m_settings.m_dDbLow = -90.0;
    view->m_settings.m_dDbHigh = 70.0;
    PaintAll();

    const int xk = CellPixel(view->m_nCursorCol, 0).x;
    const int yj = CellPixel(0, view->m_nCursorLine).y;
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kLines; ++r) {
            const Point p = CellPixel(c, r);
            if (p.x == xk || p.y == yj)
                continue;
            const COLORREF expected = LevelToColor(LevelFromDb(PatternDb(c, r), -90.0, 70.0, 255),
                                                   WhiteYellowRedBlack);
            ASSERT_EQ(At(p.x, p.y), expected) << "cell " << c << "," << r;
        }
    // The raster covers the frame's bottom edge, the frame's top edge stays.
    EXPECT_EQ(At(60, 457), LevelToColor(LevelFromDb(PatternDb(0, 0), -90.0, 70.0, 255), 5));
    EXPECT_EQ(At(100, 50), kGrid);
    EXPECT_EQ(At(59, 457), kGrid);
    EXPECT_EQ(At(560, 457), kGrid);
}

TEST_F(ScreenPicture, CrosshairMarksTheCursorCellsEdges)
{
    FillPattern();
    view->m_nCursorCol = 100;
    view->m_nCursorLine = 40;
    PaintAll();
    // Vertical from the frame's top edge down to just above the bottom edge.
    for (int y = 50; y < 457; ++y)
        ASSERT_EQ(At(160, y), kRed) << y;
    EXPECT_NE(At(160, 457), kRed);
    for (int x = 60; x < 560; ++x)
        ASSERT_EQ(At(x, 417), kRed) << x;
    EXPECT_EQ(At(560, 417), kGrid);

    // Modes with a red or pink middle get a dark green crosshair.
    view->m_settings.m_nColorMode = WhitePinkBlueBlack;
    PaintAll();
    EXPECT_EQ(At(160, 200), 0x008000u);
}

TEST_F(ScreenPicture, FrameTicksAndLabelsWithoutData)
{
    view->m_dSampleRate = 50000.0;
    PaintAll();

    // The frame and its white inside; nothing of the data.
    for (int x = 59; x <= 560; ++x) {
        ASSERT_EQ(At(x, 50), kGrid) << x;
        ASSERT_EQ(At(x, 457), kGrid) << x;
    }
    for (int y = 51; y < 457; ++y)
        for (int x = 61; x < 560; ++x)
            if (At(x, y) != 0xFFFFFFu)
                FAIL() << "plot pixel " << x << "," << y;

    // Frequency ticks every fifth of 407 rows, 10 pixels out from x 60.
    for (int y : {50, 131, 212, 294, 375, 457}) {
        for (int x = 51; x <= 60; ++x)
            ASSERT_EQ(At(x, y), kGrid) << x << "," << y;
        EXPECT_EQ(At(50, y), kBackground) << y;
    }
    // Time ticks every 50 columns, 10 pixels down from the bottom edge.
    for (int i = 0; i <= 10; ++i) {
        const int x = 60 + 50 * i;
        for (int y = 457; y < 467; ++y)
            ASSERT_EQ(At(x, y), kGrid) << x << "," << y;
    }

    const auto font = ScreenFont();
    const platform::Bitmap& s = window.Surface();
    for (int i = 0; i <= 5; ++i) {
        const std::string label = display::FrequencyLabel(i, 50000.0);
        EXPECT_TRUE(HoldsText(s, 60 - font->TextWidth(label) - 10, 457 - 9 - (407 * i) / 5, label,
                              kText, kBackground, font));
    }
    EXPECT_TRUE(HoldsText(s, 60, 467, "0S", kText, kBackground, font));
    for (int i = 1; i <= 10; ++i) {
        const std::string label = display::SecondsLabel(1024.0 * i * 50.0 / 50000.0);
        EXPECT_TRUE(HoldsText(s, 50 * i + 60 - font->TextWidth(label) / 2, 467, label, kText,
                              kBackground, font));
    }
    EXPECT_TRUE(HoldsText(s, 64, 493, "试验名: ABC  试验号: 1   测点号: 1", kText, kBackground, font));

    // No readout and no profile strip: the band above the plot and the strip
    // are background.
    for (int y = 0; y < 50; ++y)
        for (int x = 60; x < 620; ++x)
            ASSERT_EQ(At(x, y), kBackground) << x << "," << y;
    for (int y = 50; y < 457; ++y)
        for (int x = 561; x < 620; ++x)
            ASSERT_EQ(At(x, y), kBackground) << x << "," << y;
}

TEST_F(ScreenPicture, ProfileStripShowsTheCursorColumnsSpectrum)
{
    FillPattern();
    // Column 250 at 50 dB except line 100 at the upper limit; range 20..80.
    for (int r = 0; r < kLines; ++r)
        view->m_dSpectrogram.At(250, r) = r == 100 ? 79.0 : 50.0;
    PaintAll();

    // Frame of the strip in the grid colour, the inside in the panel colour.
    for (int x = 565; x < 615; ++x) {
        ASSERT_EQ(At(x, 50), kGrid);
        if (x != 590) {   // where the curve starts
            ASSERT_EQ(At(x, 456), kGrid);
        }
    }
    for (int y = 50; y < 457; ++y) {
        if (y == 254)   // the marker crosses both edges
            continue;
        ASSERT_EQ(At(565, y), kGrid);
        if (y != 356) {   // where the curve reaches the right edge
            ASSERT_EQ(At(614, y), kGrid);
        }
    }
    // 50 dB is level 25 of 50: the curve runs up x = 590, one row above each
    // line's bottom edge; line 100 (79 dB, level 49) pulls it out to 614.
    EXPECT_EQ(At(590, 456), kTrace);
    EXPECT_EQ(At(590, 300), kTrace);
    EXPECT_EQ(At(590, 51), kTrace);
    EXPECT_EQ(At(614, 457 - 100 - 1), kTrace);
    EXPECT_EQ(At(589, 300), kBackground);
    EXPECT_EQ(At(591, 300), kBackground);

    // The dotted marker on the cursor line: 3 on, 3 off from x 565, over the curve.
    const int yj = 457 - 203;
    for (int x = 566; x < 614; ++x) {
        const bool on = (x - 565) % 6 < 3;
        if (x == 590 && !on)
            continue;
        ASSERT_EQ(At(x, yj), on ? kRed : kBackground) << x;
    }
    EXPECT_EQ(At(615, yj), kBackground);
}

TEST_F(ScreenPicture, ReadoutNamesTheCursorCell)
{
    FillPattern();
    view->m_dSampleRate = 51200.0;
    view->m_dSpectrogram.At(250, 203) = 42.345;
    PaintAll();
    EXPECT_TRUE(HoldsText(window.Surface(), 60, 20,
                          "第251条谱线      t =5.000s      f =10150.00Hz    A =42.34dB", kText,
                          kBackground, ScreenFont()));
}

TEST_F(ScreenPicture, ColoursComeFromTheProfileAtEveryDraw)
{
    FillPattern();
    for (int r = 0; r < kLines; ++r)   // the profile curve on the strip's left edge
        view->m_dSpectrogram.At(250, r) = -100.0;
    PaintAll();
    EXPECT_EQ(At(5, 5), kBackground);

    host.WriteProfileInt("settings", "clrBk", 0x112233);
    host.WriteProfileInt("settings", "clrGrid", 0x445566);
    host.WriteProfileInt("settings", "clrWaveBk", 0x778899);
    host.WriteProfileInt("settings", "clrWaveLine", 0x0A0B0C);
    PaintAll();
    EXPECT_EQ(At(5, 5), 0x112233u);
    EXPECT_EQ(At(100, 50), 0x445566u);
    EXPECT_EQ(At(600, 400), 0x778899u);
    EXPECT_EQ(view->m_clrWaveLine, 0x0A0B0Cu);
    EXPECT_EQ(view->m_clrWaveFill, 0xC0FFC0u);
    EXPECT_EQ(view->m_clrAxis, 0x808080u);
}

TEST_F(ScreenPicture, ARunningAcquisitionPaintsOnlyTheFiveNewestColumns)
{
    FillPattern();
    g_bRunning = 1;
    view->m_nLiveColumn = 500;
    PaintAll();

    for (int c = 0; c < kColumns; ++c) {
        const Point p = CellPixel(c, 100);
        const COLORREF expected = c >= 495 ? LevelToColor(LevelFromDb(PatternDb(c, 100), 20, 80, 255), 0)
                                           : 0xFFFFFFu;
        ASSERT_EQ(At(p.x, p.y), expected) << c;
    }
    // No crosshair, no readout, no profile strip.
    EXPECT_EQ(At(310, 200), 0xFFFFFFu);
    for (int x = 60; x < 620; ++x)
        ASSERT_EQ(At(x, 25), kBackground);
    EXPECT_EQ(At(565, 200), kBackground);
}

TEST_F(ScreenPicture, EqualLimitsPaintEveryCellWhite)
{
    FillPattern();
    view->m_settings.m_dDbLow = view->m_settings.m_dDbHigh = 30.0;
    PaintAll();
    EXPECT_EQ(At(60, 457), 0xFFFFFFu);
    EXPECT_EQ(At(400, 100), 0xFFFFFFu);
}

TEST_F(ScreenPicture, ATinyWindowDrawsWithoutFailing)
{
    FillPattern();
    view->m_settings.m_bShowTimeDomain = 1;
    window.Resize(90, 70);
    PaintAll();
    window.Resize(1, 1);
    PaintAll();
    SUCCEED();
}

} // namespace
