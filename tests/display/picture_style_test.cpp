// The host's picture style: a perceptual colour map in place of the colour
// mode, and the legend, in the window (whose picture, clicks and cursor
// then leave the legend's band at the bottom), the export and the page.

#include "DisplayFixture.h"

#include "cli/headless/HeadlessUi.h"
#include "display/Legend.h"
#include "display/PerceptualMaps.h"
#include "export/ExportPicture.h"
#include "host/CommandIds.h"
#include "platform/window/App.h"

namespace {

class PictureStyle : public DisplayTest {
protected:
    explicit PictureStyle(int height = kHeight) : DisplayTest(kWidth, height) {}

    void SetUp() override
    {
        DisplayTest::SetUp();
        host.SetUi(&ui);
        platform::SetCurrentApp(&host);
        FillPattern();   // -100 .. 79 dB against the range 20 .. 80 dB
    }

    static const display::ColorTable& Viridis() { return display::PerceptualColors(display::PerceptualMap::Viridis); }
    // Pixels of the picture in [top, bottom) that have colour `colour`.
    static int Count(const platform::Bitmap& picture, COLORREF colour, int top, int bottom)
    {
        int count = 0;
        for (int y = std::max(0, top); y < std::min(bottom, picture.Height()); ++y)
            for (int x = 0; x < picture.Width(); ++x)
                count += picture.ColorAt(x, y) == colour;
        return count;
    }
    platform::Bitmap ExportPicture()
    {
        platform::Bitmap drawn(1280, 900);
        platform::DrawContext dc(&drawn);
        view->m_bExportDraw = 1;
        view->OnDraw(&dc);
        view->m_bExportDraw = 0;
        return drawn;
    }

    cli::HeadlessUi ui;
};

// Cell (0, 0) holds -100 dB, level 0: white in colour mode 0, viridis' darkest.
TEST_F(PictureStyle, AMapsColoursReplaceTheModesInTheWindow)
{
    const display::Layout l = ScreenLayout();
    PaintAll();
    EXPECT_EQ(At(l.ColumnX(0), l.LineY(1) + 1), 0xFFFFFFu);

    view->SetPictureStyle({"viridis", false});
    PaintAll();
    EXPECT_EQ(At(l.ColumnX(0), l.LineY(1) + 1), Viridis()[0]);
    EXPECT_EQ(view->m_settings.m_nColorMode, 0) << "the settings keep their mode";

    view->SetPictureStyle({"", false});
    PaintAll();
    EXPECT_EQ(At(l.ColumnX(0), l.LineY(1) + 1), 0xFFFFFFu);
}

// A window the legend's band higher than the one of a pixel per cell: with
// the legend, the picture above the band has a pixel per cell again.
class LegendInTheWindow : public PictureStyle {
protected:
    static constexpr int kTall = kHeight + display::kLegendBandHeight;
    LegendInTheWindow() : PictureStyle(kTall) {}
};

TEST_F(LegendInTheWindow, TakesABandAtTheBottomAndThePictureTheRest)
{
    PaintAll();
    EXPECT_EQ(Count(window.Surface(), Viridis()[255], kHeight, kTall), 0);

    view->SetPictureStyle({"viridis", true});
    const platform::Bitmap picture = FreshPaint();
    const display::Layout shortened = display::ComputeLayout({0, 0, kWidth, kHeight}, false, false);
    EXPECT_EQ(picture.ColorAt(shortened.ColumnX(0), shortened.LineY(1) + 1), Viridis()[0]);
    EXPECT_GT(Count(picture, Viridis()[0], kHeight, kTall), 0);
    EXPECT_GT(Count(picture, Viridis()[255], kHeight, kTall), 0);

    // A click lands on the cell the shortened picture shows there.
    view->OnLButtonDown(platform::kLeftButton, {shortened.ColumnX(100), shortened.LineY(201) + 1});
    EXPECT_EQ(view->m_nCursorCol, 100);
    EXPECT_EQ(view->m_nCursorLine, 200);
}

TEST_F(PictureStyle, TheExportAndThePrintedPageDrawWithTheMapAndTheLegend)
{
    EXPECT_EQ(Count(ExportPicture(), Viridis()[255], 0, 900), 0);
    view->SetPictureStyle({"viridis", true});
    const platform::Bitmap exported = ExportPicture();
    const platform::Rect box = display::LegendBox(ExportLayout(false), true);
    EXPECT_GT(Count(exported, Viridis()[0], 0, 900), 0);
    EXPECT_GT(Count(exported, Viridis()[255], box.top, box.bottom), 0) << "the legend's high end";

    ui.QueueFile((dir.Path() / "page.bmp").string());
    ASSERT_TRUE(view->OnCommand(cmd::kPrint));
    ASSERT_EQ(ui.PrintedPages().size(), 1u);
    const platform::Bitmap& page = ui.PrintedPages().front();
    EXPECT_GT(Count(page, Viridis()[0], 0, page.Height()), 0);
    EXPECT_GT(Count(page, Viridis()[255], 0, page.Height()), 0);
}

TEST_F(PictureStyle, ANameTheViewDoesNotKnowDrawsWithTheMode)
{
    view->SetPictureStyle({"rainbow", false});
    const display::Layout l = ScreenLayout();
    PaintAll();
    EXPECT_EQ(At(l.ColumnX(0), l.LineY(1) + 1), 0xFFFFFFu);
}

} // namespace
