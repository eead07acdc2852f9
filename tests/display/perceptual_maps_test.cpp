// The perceptual maps: the published tables, and batch pictures painted in
// them while the seven colour modes stay as they are.

#include "DisplayFixture.h"

#include "display/PerceptualMaps.h"
#include "display/Picture.h"
#include "view/display/ViewPicture.h"

namespace {

using display::PerceptualColors;
using display::PerceptualMap;

// The name serves twice: as the key looked up in the test and as the suffix of the test's name,
// which must therefore be unique.
struct MapCase {
    const char* name;
    PerceptualMap map;
    // The published value of levels 0, 128 and 255 times 255, rounded.
    COLORREF at0, at128, at255;
};

void PrintTo(const MapCase& c, std::ostream* out) { *out << c.name; }

class PublishedTable : public testing::TestWithParam<MapCase> {};

// Level 128 matters because the ends do not tell the maps apart: magma and inferno both start at
// 0, 0, 4, but are 183, 55, 121 and 188, 55, 84 in the middle.
TEST_P(PublishedTable, GivesItsColoursAtTheEndsAndTheMiddle)
{
    const MapCase& c = GetParam();
    // An unknown name gives no map and so is unequal to the expected one; the test then stops
    // before it reads a table.
    ASSERT_EQ(display::PerceptualMapNamed(c.name), c.map);
    const display::ColorTable& colours = PerceptualColors(c.map);
    EXPECT_EQ(colours[0], c.at0);
    EXPECT_EQ(colours[128], c.at128);
    EXPECT_EQ(colours[255], c.at255);
}

INSTANTIATE_TEST_SUITE_P(
    Maps, PublishedTable,
    testing::Values(
        // viridis 0: 0.267004, 0.004874, 0.329415 -> 68.09, 1.24, 84.00
        MapCase{"viridis", PerceptualMap::Viridis, platform::Rgb(68, 1, 84), platform::Rgb(33, 145, 140),
                platform::Rgb(253, 231, 37)},
        MapCase{"magma", PerceptualMap::Magma, platform::Rgb(0, 0, 4), platform::Rgb(183, 55, 121),
                platform::Rgb(252, 253, 191)},
        MapCase{"inferno", PerceptualMap::Inferno, platform::Rgb(0, 0, 4), platform::Rgb(188, 55, 84),
                platform::Rgb(252, 255, 164)},
        // cividis 255: 0.995737, 0.909344, 0.217772 -> 253.91, 231.88, 55.53
        MapCase{"cividis", PerceptualMap::Cividis, platform::Rgb(0, 34, 78), platform::Rgb(125, 124, 120),
                platform::Rgb(254, 232, 56)}),
    [](const auto& param) { return std::string(param.param.name); });

// Dark to bright: each step is at least as light as the one before, by the
// usual weighting of the channels.
TEST(PerceptualMaps, RiseInLightnessFromLevel0To255)
{
    for (const PerceptualMap map :
         {PerceptualMap::Viridis, PerceptualMap::Magma, PerceptualMap::Inferno, PerceptualMap::Cividis}) {
        const display::ColorTable& colours = PerceptualColors(map);
        // The weights add up to 1, so the result stays within 0 to 255. Viridis level 0, 68, 1,
        // 84, gives 20.3 + 0.6 + 9.6 = 30.5, and level 255 gives 215.5.
        auto luma = [&](int i) {
            const COLORREF c = colours[static_cast<std::size_t>(i)];
            return 0.299 * platform::RedOf(c) + 0.587 * platform::GreenOf(c) + 0.114 * platform::BlueOf(c);
        };
        // The slack of 0.6 is for channels rounded to whole numbers: green falling by one alone
        // costs 0.587 and passes, green and blue falling together cost 0.701 and fail.
        for (int i = 1; i < 256; ++i)
            ASSERT_GE(luma(i), luma(i - 1) - 0.6) << "map " << static_cast<int>(map) << ", level " << i;
    }
}

// Names must match exactly: a capital, a trailing blank, a number or the empty text gives no map.
TEST(PerceptualMaps, OnlyTheFourNamesAreMaps)
{
    for (const char* name : {"", "Viridis", "jet", "0", "viridis ", "gray"})
        EXPECT_FALSE(display::PerceptualMapNamed(name)) << '"' << name << '"';
}

// A batch picture: the view's picture input with a table in place of the mode.
class BatchColours : public DisplayTest {
protected:
    // Reads the view's settings as they are at the call, so a test sets them first. The input
    // keeps a pointer to the table, which must outlive it.
    display::PictureInput WithTable(const display::ColorTable& table) const
    {
        display::PictureInput in = display::PictureInputOf(*view, ScreenLayout(), false, ScreenFont());
        in.params.range.colors = &table;
        return in;
    }
};

// The pixel where cell (c, r) lands at this size.
platform::Point CellPixel(int c, int r) { return {60 + c, 457 - r}; }

TEST_F(BatchColours, PaintEveryCellFromTheTableAndLeaveTheModeAlone)
{
    FillPattern();
    // A mode with colours of its own, so cells painted from the mode instead of the table would
    // show up.
    view->m_settings.m_nColorMode = WhiteYellowRedBlack;
    view->m_settings.m_dDbLow = -90.0;
    view->m_settings.m_dDbHigh = 70.0;
    const display::ColorTable& magma = PerceptualColors(PerceptualMap::Magma);
    platform::Bitmap picture(kWidth, kHeight);
    platform::DrawContext dc(&picture);
    display::PictureInput in = WithTable(magma);
    display::DrawPicture(dc, in);

    // Steps of 7 columns and 5 lines sample the whole plot without testing every cell.
    for (int c = 0; c < kColumns; c += 7)
        for (int r = 0; r < kLines; r += 5) {
            // The crosshair lies over these cells, so their pixels do not show the table.
            if (c == in.params.cursorColumn || r == in.params.cursorLine)
                continue;
            const platform::Point p = CellPixel(c, r);
            // The limits repeat the settings made above; change both together.
            const int level = LevelFromDb(PatternDb(c, r), -90.0, 70.0, 255);
            ASSERT_EQ(picture.ColorAt(p.x, p.y), magma[static_cast<std::size_t>(level)]) << "cell " << c << "," << r;
        }
    EXPECT_EQ(view->m_settings.m_nColorMode, WhiteYellowRedBlack);

    // The cursor's redraw puts the table's colours back under the old crosshair.
    const int oldCol = in.params.cursorColumn;
    // The input now holds the new column, and the old one goes to RedrawCursor as an argument. The
    // line has not moved, so old and new line are the same.
    in.params.cursorColumn = oldCol + 1;
    display::RedrawCursor(dc, in, oldCol, in.params.cursorLine);
    for (int r = 0; r < kLines; r += 3) {
        // The crosshair's horizontal line still crosses the old column here.
        if (r == in.params.cursorLine)
            continue;
        const platform::Point p = CellPixel(oldCol, r);
        const int level = LevelFromDb(PatternDb(oldCol, r), -90.0, 70.0, 255);
        ASSERT_EQ(picture.ColorAt(p.x, p.y), magma[static_cast<std::size_t>(level)]) << "line " << r;
    }
}

TEST_F(BatchColours, WithoutATableAModeOutsideTheSevenStillPaintsWhite)
{
    FillPattern();
    // With no table set, the mode alone decides the colour, and 9 is none of the seven.
    view->m_settings.m_nColorMode = 9;
    PaintAll();
    const platform::Point p = CellPixel(10, 10);
    EXPECT_EQ(At(p.x, p.y), 0xFFFFFFu);
}

} // namespace
