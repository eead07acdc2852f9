// The off-screen picture: paints build the whole picture and copy it to the
// window inside the update region only.

#include "DisplayFixture.h"

namespace {

// Drives the view's paint handler against windows whose update region is set up beforehand, then
// reads back pixels, the region and the view's memory context. Patterned levels go in first, so a
// cell's colour can be worked out, and full repaints serve as references for the partial one.
class Paint : public DisplayTest {};

TEST_F(Paint, InitialUpdateGivesTheMemoryContextItsDevice)
{
    auto secondView = std::make_unique<CPELView>(host);
    CPELView& second = *secondView;
    platform::Window other(200, 100);
    second.AttachWindow(&other);
    // Emptied so that the full client area found invalid below must come from OnInitialUpdate.
    other.ValidateAll();
    EXPECT_FALSE(second.m_pMemDC->HasDevice());

    second.OnInitialUpdate();
    EXPECT_TRUE(second.m_pMemDC->HasDevice());
    EXPECT_EQ(other.InvalidRegion(), platform::Region(other.GetClientRect()));
    second.OnInitialUpdate();
    EXPECT_TRUE(second.m_pMemDC->HasDevice());
}

TEST_F(Paint, APaintValidatesTheWindowAndKeepsNoBitmap)
{
    FillPattern();
    view->OnPaint();
    EXPECT_FALSE(window.NeedsPaint());
    EXPECT_EQ(view->m_pMemBitmap, nullptr);
    EXPECT_EQ(view->m_pMemDC->GetBitmap(), nullptr);
    EXPECT_EQ(At(60, 457), LevelToColor(LevelFromDb(PatternDb(0, 0), 20, 80, 255), 0));
}

TEST_F(Paint, ANarrowUpdateRegionChangesOnlyThatStrip)
{
    FillPattern();
    const platform::Bitmap before = FreshPaint();

    view->m_settings.m_dDbLow = -50.0;   // changes every cell's colour
    const platform::Rect strip{300, 0, 310, kHeight};
    // The region must hold the strip alone: anything else left invalid would be copied too and
    // break the comparison with before.
    window.ValidateAll();
    window.InvalidateRect(strip);
    view->OnPaint();
    // Copied now, because the next FreshPaint redraws the window.
    const platform::Bitmap partly = window.Surface();
    const platform::Bitmap full = FreshPaint();

    int changed = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (strip.Contains(x, y)) {
                ASSERT_EQ(partly.At(x, y), full.At(x, y)) << x << "," << y;
                changed += partly.At(x, y) != before.At(x, y);
            } else {
                ASSERT_EQ(partly.At(x, y), before.At(x, y)) << x << "," << y;
            }
        }
    // The strip crosses 10 columns of 407 cells, 4070 pixels, so about half must change.
    EXPECT_GT(changed, 2000);
}

TEST_F(Paint, AResizedWindowIsDrawnAtItsNewSize)
{
    FillPattern();
    PaintAll();
    window.Resize(800, 600);
    view->OnPaint();
    // P = (60, 50, 740, 550): the frame's right edge and the strip moved.
    EXPECT_EQ(At(740, 50), kGrid);
    // The strip begins 5 pixels right of the plot and is 50 wide, so 795 is the first column past
    // it.
    EXPECT_EQ(At(745, 50), kGrid);
    EXPECT_EQ(At(795, 300), kBackground);
}

} // namespace
