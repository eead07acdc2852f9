// AfterLiveBlock: the shift of the matrix every fifth block, the scroll of
// the window's pixels, the strip left to repaint and the pump.

#include "cli/headless/HeadlessUi.h"
#include "platform/window/Window.h"
#include "support/HostedView.h"
#include "view/acquisition/LiveRun.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A view in a window of the given client size, its surface painted with a
// pattern whose every pixel tells its own column.
class LiveStepTest : public testing::Test, protected HostedView<> {
protected:
    CPELView& Open(int width, int height = 507)
    {
        host.SetUi(&ui);
        window = std::make_unique<platform::Window>(width, height);
        view = MakeView();
        view->AttachWindow(window.get());
        ui.SetPump([this] { ++pumps; });
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                window->Surface().Set(x, y, static_cast<platform::Pixel>(x));
        window->ValidateAll();
        return *view;
    }

    LiveRun Run(bool timePanel = false)
    {
        view->m_settings.m_bShowTimeDomain = timePanel;
        return MakeLiveRun(view->GetClientRect(), timePanel, 1.0, drivers::kDeviceGenerator);
    }

    cli::HeadlessUi ui;
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<CPELView> view;
    int pumps = 0;
};

} // namespace

TEST_F(LiveStepTest, BeforeTheFifthBlockNothingButTheCountHappens)
{
    CPELView& v = Open(620);
    LiveRun run = Run();
    v.m_nLiveColumn = 503;
    v.m_dSpectrogram.At(0, 0) = 1.0;
    v.AfterLiveBlock(run);
    EXPECT_EQ(run.blocks, 1);
    EXPECT_EQ(v.m_nLiveColumn, 503);
    EXPECT_EQ(v.m_dSpectrogram.At(0, 0), 1.0);
    EXPECT_FALSE(window->NeedsPaint());
    EXPECT_EQ(pumps, 0);
}

TEST_F(LiveStepTest, TheMatrixAndTheExtremesShiftLeftByFiveColumns)
{
    CPELView& v = Open(620);
    for (int c = 0; c < 505; ++c) {
        for (int j = 0; j < kLines; ++j)
            v.m_dSpectrogram.At(c, j) = c * 1000.0 + j;
        v.m_dColMax[c] = c;
        v.m_dColMin[c] = -c;
    }
    v.m_nLiveColumn = 505;
    LiveRun run = Run();
    v.AfterLiveBlock(run);

    EXPECT_EQ(v.m_nLiveColumn, 500);
    EXPECT_EQ(v.m_dSpectrogram.At(0, 0), 5000.0);
    EXPECT_EQ(v.m_dSpectrogram.At(0, 406), 5406.0);
    EXPECT_EQ(v.m_dSpectrogram.At(499, 17), 504017.0);
    // The spare columns keep what they held; the next five blocks overwrite them.
    EXPECT_EQ(v.m_dSpectrogram.At(500, 0), 500000.0);
    EXPECT_EQ(v.m_dSpectrogram.At(504, 406), 504406.0);
    EXPECT_EQ(v.m_dColMax[0], 5.0);
    EXPECT_EQ(v.m_dColMax[499], 504.0);
    EXPECT_EQ(v.m_dColMin[499], -504.0);
    EXPECT_EQ(v.m_dColMax[500], 500.0);
    EXPECT_EQ(pumps, 1);
}

TEST_F(LiveStepTest, ScrollsThePlotByAHundredthOfItsWidthAndLeavesTheStripToPaint)
{
    struct Case {
        int plotWidth;
        int dx;
        int x0, x1;   // the strip of the five newest columns
    };
    const Case cases[] = {
        {500, -5, 60 + 495, 60 + 500},
        {250, -2, 60 + 247, 60 + 250},
        {100, -1, 60 + 99, 60 + 100},
        {99, 0, 60 + 98, 60 + 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "W = " << c.plotWidth);
        CPELView& v = Open(c.plotWidth + 120);
        v.m_nLiveColumn = 505;
        LiveRun run = Run();
        v.AfterLiveBlock(run);
        EXPECT_EQ(v.m_nScrollDx, c.dx);

        const platform::Rect& p = run.layout.plot;
        const platform::Bitmap& s = window->Surface();
        // Inside P the pixels came from dx to the right; outside P they stayed.
        EXPECT_EQ(s.At(p.left, p.top), static_cast<platform::Pixel>(p.left - c.dx));
        EXPECT_EQ(s.At(p.left + 40, p.bottom - 1), static_cast<platform::Pixel>(p.left + 40 - c.dx));
        EXPECT_EQ(s.At(p.left - 1, p.top), static_cast<platform::Pixel>(p.left - 1));
        EXPECT_EQ(s.At(p.left, p.top - 1), static_cast<platform::Pixel>(p.left));
        EXPECT_EQ(s.At(p.right, p.top), static_cast<platform::Pixel>(p.right));

        platform::Region expected({c.x0, p.top, c.x1, p.bottom});
        expected.Add({p.right + c.dx, p.top, p.right, p.bottom});
        EXPECT_EQ(window->InvalidRegion(), expected);
    }
}

TEST_F(LiveStepTest, WithTheTimePanelItScrollsTooAndTheStripReachesItsBottom)
{
    CPELView& v = Open(620);
    v.m_nLiveColumn = 505;
    LiveRun run = Run(true);
    // S = 405; P = 60, 50, 560, 355; T = 60, 405, 559, 457.
    ASSERT_EQ(run.layout.plot, (platform::Rect{60, 50, 560, 355}));
    ASSERT_EQ(run.panel, (platform::Rect{60, 405, 559, 457}));
    v.AfterLiveBlock(run);

    const platform::Bitmap& s = window->Surface();
    EXPECT_EQ(s.At(100, 420), static_cast<platform::Pixel>(105));
    EXPECT_EQ(s.At(100, 380), static_cast<platform::Pixel>(100));   // between P and T nothing moves
    platform::Region expected({555, 50, 560, 457});
    expected.Add({555, 50, 560, 355});
    expected.Add({554, 405, 559, 457});
    EXPECT_EQ(window->InvalidRegion(), expected);
}
