#pragma once

#include "display/ColorMap.h"
#include "display/DrawTools.h"
#include "display/Labels.h"
#include "display/Layout.h"
#include "drivers/SimulatedCard.h"
#include "drivers/SimulatedKit.h"
#include "platform/window/Window.h"
#include "support/HostedView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// A view on the simulated generator card, attached to a window of the size
// where every cell is one pixel, made in a temporary current directory so
// that its settings file and the host's configuration file land there.
class DisplayTest : public testing::Test,
                    protected HostedView<std::unique_ptr<drivers::SimulatedCard>, drivers::SimulatedKit> {
protected:
    static constexpr int kWidth = 620;
    static constexpr int kHeight = 507;
    static constexpr COLORREF kGrid = 0x808080;
    static constexpr COLORREF kText = 0xFFFFFF;
    static constexpr COLORREF kBackground = 0x000000;
    static constexpr COLORREF kTrace = 0x00FF00;
    static constexpr COLORREF kRed = 0x0000FF;

    explicit DisplayTest(int width = kWidth, int height = kHeight)
        : HostedView("host.ini"), window(width, height)
    {
    }

    void SetUp() override { view = OpenView(window); }

    void TearDown() override
    {
        g_bRunning = 0;
        display::SetLocalClock(nullptr);
        view.reset();
    }

    // A matrix that runs through every level below the upper limit, so the
    // profile stays inside its strip: -100 .. 79 dB.
    static double PatternDb(int c, int r) { return -100.0 + (c * 7 + r * 13) % 180; }
    void FillPattern()
    {
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kLines; ++r)
                view->m_dSpectrogram.At(c, r) = PatternDb(c, r);
        view->m_nDataState = DATA_READY;
    }
    // Samples inside half the full scale, different in every frame.
    void FillSamples()
    {
        for (int i = 0; i < kSampleCapacity; ++i)
            view->m_dSamples.All()[i] = ((i * 37) % 1000 - 500) * 0.9 * view->m_nTraceRangeMv / 1000.0;
    }

    void PaintAll()
    {
        window.Invalidate();
        view->OnPaint();
    }
    platform::Bitmap FreshPaint()
    {
        PaintAll();
        return window.Surface();
    }
    COLORREF At(int x, int y) const { return window.Surface().ColorAt(x, y); }

    display::Layout ScreenLayout() const
    {
        return display::ComputeLayout(window.GetClientRect(), false, view->m_settings.m_bShowTimeDomain != 0);
    }

    platform::Window window;
    std::unique_ptr<CPELView> view;
};

namespace platform {
inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << "," << p.y << ")"; }
} // namespace platform

// The screen font the picture uses at 96 dots per inch.
inline std::shared_ptr<const platform::Font> ScreenFont()
{
    return display::MakePictureFont(display::ScreenFontHeight(96));
}

// Pixels where two pictures of the same size differ.
inline std::vector<platform::Point> Differences(const platform::Bitmap& a, const platform::Bitmap& b)
{
    std::vector<platform::Point> out;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.At(x, y) != b.At(x, y))
                out.push_back({x, y});
    return out;
}

// Whether the box of a picture holds exactly text written at (x, y) on a
// plain background: the text is rendered alone with the same font and the
// box compared pixel by pixel. The box is the text cell: glyphs of the
// 12-pixel face stay inside their advance.
inline testing::AssertionResult HoldsText(const platform::Bitmap& picture, int x, int y,
                                          const std::string& text, COLORREF textColour,
                                          COLORREF background,
                                          const std::shared_ptr<const platform::Font>& font)
{
    platform::Bitmap reference(picture.Width(), picture.Height(), platform::PixelFromColor(background));
    platform::DrawContext dc(&reference);
    dc.SelectFont(font);
    dc.SetBkMode(platform::BkMode::Transparent);
    dc.SetTextColor(textColour);
    dc.TextOut(x, y, text);
    const platform::Rect box = platform::Rect{x, y, x + font->TextWidth(text), y + font->Height()}
                                   .Intersected(picture.Bounds());
    int inked = 0;
    for (int py = box.top; py < box.bottom; ++py)
        for (int px = box.left; px < box.right; ++px) {
            if (picture.At(px, py) != reference.At(px, py))
                return testing::AssertionFailure()
                    << "\"" << text << "\" at (" << x << "," << y << "): pixel (" << px << ","
                    << py << ") differs";
            inked += reference.At(px, py) != platform::PixelFromColor(background);
        }
    if (inked == 0)
        return testing::AssertionFailure() << "\"" << text << "\" draws nothing";
    return testing::AssertionSuccess();
}
