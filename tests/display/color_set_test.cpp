// "颜色设置": the host's colour dialog, then a repaint in the new colours.

#include "DisplayFixture.h"

#include "cli/headless/HeadlessUi.h"
#include "host/CommandIds.h"

#include <sstream>

namespace {

class ColourSet : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        host.SetUi(&ui);
    }
    std::ostringstream report;
    cli::HeadlessUi ui{&report};
};

TEST_F(ColourSet, TheNextPaintShowsTheChosenColours)
{
    FillPattern();
    PaintAll();
    ui.QueueColours({{"clrBk", 0x203040}, {"clrText", 0x00FFFF}, {"clrGrid", 0x0000FF}});

    EXPECT_TRUE(view->OnCommand(cmd::kColourSet));
    EXPECT_EQ(report.str(), "colours: clrBk=0x000000 clrWaveBk=0x000000 clrWaveLine=0x00FF00 "
                            "clrWaveFill=0xC0FFC0 clrAxis=0x808080 clrGrid=0x808080 "
                            "clrText=0xFFFFFF clrCursor=0x0000FF\n");
    // Invalidated, not yet painted: the members still hold the last paint's colours.
    EXPECT_EQ(window.InvalidRegion(), platform::Region(window.GetClientRect()));
    EXPECT_EQ(view->m_clrBk, 0x000000u);

    view->OnPaint();
    EXPECT_EQ(view->m_clrBk, 0x203040u);
    EXPECT_EQ(At(0, 0), 0x203040u);
    EXPECT_EQ(At(59, 100), 0x0000FFu);   // the frame in the grid colour
    const std::string identification =
        display::IdentificationText(view->m_settings.m_strTestName, view->m_settings.m_strTestNo, view->m_settings.m_strPointNo);
    EXPECT_TRUE(HoldsText(window.Surface(), 64, kHeight - 14, identification, 0x00FFFF, 0x203040,
                          ScreenFont()));

    // A cursor move after the paint draws in the same colours.
    view->OnKeyDown(platform::kKeyRight, 1, 0);
    EXPECT_EQ(At(600, 10), 0x203040u);   // the readout band
}

TEST_F(ColourSet, UnchangedColoursRepaintAsBefore)
{
    FillPattern();
    const platform::Bitmap before = FreshPaint();
    view->OnCommand(cmd::kColourSet);
    view->OnPaint();
    EXPECT_TRUE(window.Surface() == before);
}

} // namespace
