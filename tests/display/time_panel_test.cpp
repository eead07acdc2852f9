// The time panel under the spectrogram, at 620 x 507: Q = (60, 405, 560, 457).

#include "DisplayFixture.h"

#include "display/TimePanel.h"

#include <cmath>

namespace {

class TimePanel : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        view->m_settings.m_bShowTimeDomain = 1;
        view->m_nTraceRangeMv = 1000;
        view->m_dSampleRate = 51200.0;
    }

    // The panel's inside (x 61..558, y 406..456) is the panel colour, the
    // centre line at 431 and, over both, the trace pixels that `trace` names.
    template <typename IsTrace>
    void ExpectPanelInside(IsTrace trace)
    {
        for (int y = 406; y < 457; ++y)
            for (int x = 61; x < 559; ++x) {
                const COLORREF expected = trace(x, y) ? kTrace : y == 431 ? kGrid : kBackground;
                ASSERT_EQ(At(x, y), expected) << x << "," << y;
            }
    }
};

TEST_F(TimePanel, FrameScalesAndColumnTimesWithoutData)
{
    PaintAll();
    for (int x = 60; x < 560; ++x) {
        ASSERT_EQ(At(x, 405), kGrid) << x;
        ASSERT_EQ(At(x, 457), kGrid) << x;
    }
    for (int y = 405; y <= 457; ++y) {
        ASSERT_EQ(At(60, y), kGrid) << y;
        ASSERT_EQ(At(559, y), kGrid) << y;
    }
    ExpectPanelInside([](int, int) { return false; });
    for (int y : {418, 431, 444}) {
        for (int x = 51; x < 60; ++x)
            ASSERT_EQ(At(x, y), kGrid) << x << "," << y;
        EXPECT_EQ(At(50, y), kBackground);
    }
    for (int n = 0; n <= 10; ++n)
        for (int y = 457; y < 467; ++y)
            ASSERT_EQ(At(60 + 50 * n, y), kGrid);

    const auto font = ScreenFont();
    const platform::Bitmap& s = window.Surface();
    EXPECT_TRUE(HoldsText(s, 60 - font->TextWidth("1000mv"), 396, "1000mv", kText, kBackground, font));
    EXPECT_TRUE(HoldsText(s, 60 - font->TextWidth("-1000mv"), 448, "-1000mv", kText, kBackground, font));
    EXPECT_TRUE(HoldsText(s, 60, 467, "0S", kText, kBackground, font));
    // Without data the panel counts 50 columns per interval, like the plot.
    for (int i = 1; i <= 10; ++i) {
        const std::string label = display::SecondsLabel(i * 1.0);
        EXPECT_TRUE(HoldsText(s, 50 * i + 60 - font->TextWidth(label) / 2, 467, label, kText,
                              kBackground, font));
    }
    // The plot above ends 50 pixels over the split line.
    EXPECT_EQ(At(300, 355), kGrid);
    EXPECT_EQ(At(300, 356), kBackground);
}

TEST_F(TimePanel, CompletePictureShowsTheCursorColumnsSamples)
{
    FillPattern();
    view->m_nBlockIndex = 7;
    const int start = view->m_dSamples.FrameStart(250);
    for (int i = 0; i < 1024; ++i)
        view->m_dSamples.All()[start + i] = 450.0 * std::sin(i / 40.0);
    view->m_dSamples.All()[start] = 499.0;   // drawn, but not one of the extremes
    PaintAll();

    // Each sample's point on the line of its zero at 431, 52 pixels for 2 x 1000 mV.
    auto pointOf = [&](int i) {
        return platform::Point{60 + i * 500 / 1024,
                               431 - static_cast<int>(52 * view->m_dSamples.All()[start + i] * 0.5 / 1000)};
    };
    for (int i : {1, 100, 250, 511, 700, 1000})
        EXPECT_EQ(At(pointOf(i).x, pointOf(i).y), kTrace) << i;
    EXPECT_EQ(At(60, 431 - 12), kTrace);   // the first point lies on the frame's left edge

    double lowest = 1e9, highest = -1e9;
    for (int i = 1; i < 1024; ++i) {
        lowest = std::min(lowest, view->m_dSamples.All()[start + i]);
        highest = std::max(highest, view->m_dSamples.All()[start + i]);
    }
    const auto font = ScreenFont();
    EXPECT_TRUE(HoldsText(window.Surface(), 80, 385, display::MinMaxText(lowest, highest), kText,
                          kBackground, font));
    // With data the panel's scale is that of the 1024-sample trace.
    EXPECT_TRUE(HoldsText(window.Surface(), 110 - font->TextWidth("0.002S") / 2, 467, "0.002S",
                          kText, kBackground, font));
}

TEST_F(TimePanel, AConstantTraceIsOneRowOfThePanel)
{
    FillPattern();
    std::fill_n(view->m_dSamples.All().data(), kSampleCapacity, 500.0);
    PaintAll();
    // 500 of 1000 mV: 13 rows above the zero line, x 60 .. 558.
    ExpectPanelInside([](int, int y) { return y == 418; });
    EXPECT_EQ(At(60, 418), kTrace);
    EXPECT_EQ(At(559, 418), kGrid);
}

TEST_F(TimePanel, RunPaintsTheEnvelopeOfTheNewColumns)
{
    FillPattern();
    for (int c = 495; c < 500; ++c) {
        view->m_dColMin[c] = -400.0;
        view->m_dColMax[c] = 200.0;
    }
    view->m_dColMin[497] = 0.0;
    view->m_dColMax[497] = 0.0;
    g_bRunning = 1;
    view->m_nLiveColumn = 500;
    PaintAll();

    // Strokes from 431 + 10 (the minimum) up to, not including, 431 - 5 (the
    // maximum), one per pixel column of columns 495..499; an empty range
    // draws nothing.
    ExpectPanelInside([](int x, int y) { return x >= 555 && x != 557 && y <= 441 && y > 426; });
    for (int y = 406; y < 457; ++y)
        ASSERT_EQ(At(559, y), y == 441 || (y > 426 && y < 441) ? kTrace : kGrid) << y;
}

TEST_F(TimePanel, NoFullScaleDrawsNoTrace)
{
    FillPattern();
    FillSamples();
    view->m_nTraceRangeMv = 0;
    PaintAll();
    ExpectPanelInside([](int, int) { return false; });
    const auto font = ScreenFont();
    EXPECT_TRUE(HoldsText(window.Surface(), 60 - font->TextWidth("0mv"), 396, "0mv", kText,
                          kBackground, font));
    EXPECT_TRUE(HoldsText(window.Surface(), 60 - font->TextWidth("-0mv"), 448, "-0mv", kText,
                          kBackground, font));
}

// Samples of any magnitude: the trace goes to the panel's edge and beyond
// without overflow, and only the visible part is drawn.
TEST_F(TimePanel, HugeSamplesRunOffThePanelAtOnce)
{
    FillPattern();
    for (int i = 0; i < kSampleCapacity; ++i)
        view->m_dSamples.All()[i] = i % 2 ? 1e9 : -1e300;
    view->m_dSamples.All()[1] = std::nan("");
    PaintAll();
    // Every pixel column of the panel is crossed from edge to edge.
    for (int x = 70; x < 550; x += 10)
        for (int y = 406; y < 457; ++y)
            ASSERT_EQ(At(x, y), kTrace) << x << "," << y;
}

TEST(SampleY, HoldsTheOffsetWithinTwoToTheTwentyFour)
{
    EXPECT_EQ(display::SampleY(100, 50, 1e300, 1000), 100 - (1 << 24));
    EXPECT_EQ(display::SampleY(100, 50, -1e300, 1000), 100 + (1 << 24));
    EXPECT_EQ(display::SampleY(100, 50, std::nan(""), 1000), 100);
    EXPECT_EQ(display::SampleY(100, 50, 500.0, 1000), 88);   // 50 * 500 * 0.5 / 1000 = 12.5
}

} // namespace
