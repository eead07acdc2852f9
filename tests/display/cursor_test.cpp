// The cursor redraw in place and the keys that move the cursor or fit the range.

#include "DisplayFixture.h"

#include "display/TimePanel.h"
#include "support/MatrixCells.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

namespace {

using platform::Point;

struct PointLess {
    bool operator()(const Point& a, const Point& b) const { return std::tie(a.y, a.x) < std::tie(b.y, b.x); }
};
using PointSet = std::set<Point, PointLess>;

PointSet AsSet(const std::vector<Point>& points) { return {points.begin(), points.end()}; }

struct Move {
    unsigned key;
    int col, line;           // before
    int newCol, newLine;     // after
};

std::ostream& operator<<(std::ostream& os, const Move& m)
{
    return os << "key 0x" << std::hex << m.key << std::dec << " from " << m.col << "," << m.line;
}

const Move kMoves[] = {
    {platform::kKeyRight, 250, 203, 251, 203},
    {platform::kKeyLeft, 250, 203, 249, 203},
    {platform::kKeyUp, 250, 203, 250, 204},
    {platform::kKeyDown, 250, 203, 250, 202},
    {platform::kKeyPrior, 250, 203, 251, 204},
    {platform::kKeyNext, 250, 203, 251, 202},
    {platform::kKeyHome, 250, 203, 249, 204},
    {platform::kKeyEnd, 250, 203, 249, 202},
    // Clamped at the edges, each coordinate by itself.
    {platform::kKeyLeft, 0, 100, 0, 100},
    {platform::kKeyDown, 100, 0, 100, 0},
    {platform::kKeyRight, 499, 10, 499, 10},
    {platform::kKeyUp, 10, 406, 10, 406},
    {platform::kKeyPrior, 499, 406, 499, 406},
    {platform::kKeyEnd, 0, 0, 0, 0},
    {platform::kKeyNext, 10, 0, 11, 0},
    {platform::kKeyHome, 0, 406, 0, 406},
    {platform::kKeyHome, 499, 0, 498, 1},
};

// The redraw of the time panel refills the band above it in the panel colour
// and writes the min/max line alone there: the bottom row of the plot's time
// labels, which reaches into the band, is cut off.
void RefillBandAbovePanel(const CPELView& view, const display::Layout& l, platform::Bitmap& picture)
{
    platform::DrawContext dc(&picture);
    const platform::Rect& q = l.panel;
    dc.FillRect({q.left, q.top - 30, q.right, q.top}, platform::Brush::Solid(view.m_clrWaveBk));
    const double* frame = view.m_dSamples.All().data() + 1024 * ((view.m_nBlockIndex + view.m_nCursorCol) % 500);
    const auto [lowest, highest] = std::minmax_element(frame + 1, frame + 1024);
    dc.SelectFont(ScreenFont());
    dc.SetBkMode(platform::BkMode::Transparent);
    dc.SetTextColor(view.m_clrText);
    dc.TextOut(l.plot.left + 20, l.plot.bottom + 30, display::MinMaxText(*lowest, *highest));
}

// A window size and the time-domain option. Below 500 x 407 plot pixels
// cells share edges and some have no pixels; above, cells are several
// pixels wide or high.
struct Screen {
    int width, height;
    bool timePanel;
};

std::ostream& operator<<(std::ostream& os, const Screen& s)
{
    return os << s.width << "x" << s.height << (s.timePanel ? " with time panel" : "");
}

const Screen kScreens[] = {
    {620, 507, false},   // every cell one pixel
    {620, 507, true},    // plot 500 x 305
    {400, 300, false},   // plot 280 x 200
    {400, 300, true},    // plot 280 x 140
    {300, 200, false},   // plot 180 x 100
    {1000, 800, true},   // plot 880 x 540
};

class CursorMove : public DisplayTest, public testing::WithParamInterface<std::tuple<Move, Screen>> {
protected:
    CursorMove() : DisplayTest(std::get<1>(GetParam()).width, std::get<1>(GetParam()).height) {}

    // What the window shows after the move: the full paint at the new
    // position, but for what the redraw leaves as it was or draws its own way.
    platform::Bitmap ExpectedAfterMove(const platform::Bitmap& painted, const Move& m) const
    {
        platform::Bitmap expected = painted;
        platform::DrawContext dc(&expected);
        const display::Layout l = ScreenLayout();
        const platform::Rect& p = l.plot;
        const int xOld = l.ColumnX(m.col);
        const int xNew = l.ColumnX(m.newCol);
        const int yOld = l.LineY(m.line);
        const int yNew = l.LineY(m.newLine);

        // The crosshair's pixel on the frame's top edge is neither restored
        // nor drawn.
        if (xOld != xNew) {
            dc.SetPixel(xOld, p.top, kRed);
            dc.SetPixel(xNew, p.top, kGrid);
        }
        // A mark on the plot's bottom edge lies below the strip that is refilled.
        if (yOld != yNew && yOld == p.bottom)
            for (int x = p.right + 5; x < p.right + 55; ++x)
                if ((x - p.right - 5) % 6 < 3)
                    dc.SetPixel(x, yOld, kRed);
        if (view->m_settings.m_bShowTimeDomain && m.newCol != m.col)
            RefillBandAbovePanel(*view, l, expected);
        return expected;
    }
};

// After a move the window shows what a full paint at the new position shows
// but for the differences of ExpectedAfterMove: every pixel under the old
// crosshair is back in the colour of the cell that owns it.
TEST_P(CursorMove, RedrawsWhatAFullPaintWouldDraw)
{
    const auto& [move, screen] = GetParam();
    view->m_settings.m_bShowTimeDomain = screen.timePanel ? 1 : 0;
    FillPattern();
    FillSamples();
    view->m_nCursorCol = move.col;
    view->m_nCursorLine = move.line;
    PaintAll();

    view->OnKeyDown(move.key, 1, 0);
    ASSERT_EQ(view->m_nCursorCol, move.newCol);
    ASSERT_EQ(view->m_nCursorLine, move.newLine);
    EXPECT_FALSE(window.NeedsPaint());
    const platform::Bitmap moved = window.Surface();

    const platform::Bitmap painted = FreshPaint();
    EXPECT_EQ(AsSet(Differences(moved, ExpectedAfterMove(painted, move))), PointSet{});
    // Where every cell is one pixel only the two top pixels differ.
    if (screen.width == 620 && !screen.timePanel) {
        PointSet allowed;
        if (move.newCol != move.col)
            allowed = {{60 + move.col, 50}, {60 + move.newCol, 50}};
        if (move.line == 0 && move.newLine != 0)
            for (const Point& p : Differences(moved, painted))
                if (p.y == 457 && p.x >= 565)
                    allowed.insert(p);
        EXPECT_EQ(AsSet(Differences(moved, painted)), allowed);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, CursorMove, testing::Combine(testing::ValuesIn(kMoves), testing::ValuesIn(kScreens)));

class Cursor : public DisplayTest {};

TEST_F(Cursor, OtherKeysAreIgnored)
{
    FillPattern();
    PaintAll();
    const platform::Bitmap before = window.Surface();
    for (unsigned key : {0x20u, 0x41u, 0x77u, 0x79u, 0x2Du})
        view->OnKeyDown(key, 1, 0);
    EXPECT_EQ(view->m_nCursorCol, 250);
    EXPECT_EQ(view->m_nCursorLine, 203);
    EXPECT_TRUE(window.Surface() == before);
}

TEST_F(Cursor, KeysDoNothingWhileARunIsGoing)
{
    FillPattern();
    PaintAll();
    const platform::Bitmap before = window.Surface();
    g_bRunning = 1;
    for (unsigned key : {platform::kKeyRight, platform::kKeyUp, platform::kKeyHome, platform::kKeyF9})
        view->OnKeyDown(key, 1, 0);
    EXPECT_EQ(view->m_nCursorCol, 250);
    EXPECT_EQ(view->m_nCursorLine, 203);
    EXPECT_EQ(view->m_settings.m_dDbHigh, 80.0);
    EXPECT_TRUE(window.Surface() == before);
    EXPECT_FALSE(window.NeedsPaint());
}

TEST_F(Cursor, WithoutDataKeysMoveTheCursorButDrawNothing)
{
    PaintAll();
    const platform::Bitmap before = window.Surface();
    view->OnKeyDown(platform::kKeyPrior, 1, 0);
    view->OnKeyDown(platform::kKeyPrior, 1, 0);
    EXPECT_EQ(view->m_nCursorCol, 252);
    EXPECT_EQ(view->m_nCursorLine, 205);
    EXPECT_TRUE(window.Surface() == before);
}

TEST_F(Cursor, OnlyAColumnChangeRedrawsTheTimePanel)
{
    view->m_settings.m_bShowTimeDomain = 1;
    FillPattern();
    FillSamples();
    PaintAll();
    platform::DrawContext client = window.ClientContext();
    client.SetPixel(300, 450, 0x123456);

    view->OnKeyDown(platform::kKeyUp, 1, 0);
    view->OnKeyDown(platform::kKeyDown, 1, 0);
    EXPECT_EQ(At(300, 450), 0x123456u);
    view->OnKeyDown(platform::kKeyRight, 1, 0);
    EXPECT_NE(At(300, 450), 0x123456u);
}

TEST_F(Cursor, SamePositionRedrawsInPlace)
{
    FillPattern();
    PaintAll();
    const platform::Bitmap painted = window.Surface();
    view->DrawCursor(250, 203, 250, 203);
    EXPECT_TRUE(window.Surface() == painted);
}

// A panel of odd height (53 at 620 x 512): the redraw hangs the trace on the
// centre line Q.top + 26, the full paint on Q.bottom - 26, one row lower.
class OddPanelCursor : public DisplayTest {
protected:
    OddPanelCursor() : DisplayTest(620, 512) {}
};

TEST_F(OddPanelCursor, TheRedrawnTraceSitsOneRowHigher)
{
    view->m_settings.m_bShowTimeDomain = 1;
    FillPattern();
    FillSamples();
    const display::Layout l = ScreenLayout();
    ASSERT_EQ(l.hq, 53);
    PaintAll();
    view->OnKeyDown(platform::kKeyRight, 1, 0);
    const platform::Bitmap moved = window.Surface();
    const platform::Bitmap painted = FreshPaint();

    // Inside the panel (its left and right edges included, where the trace
    // may start and end) every pixel is the trace, the centre line or the
    // panel colour; the trace pixels are those of the full paint moved up one row.
    const platform::Rect& q = l.panel;
    auto traceOf = [&](const platform::Bitmap& b, int dy) {
        PointSet out;
        for (int y = q.top + 1; y < q.bottom; ++y)
            for (int x = q.left; x < q.right; ++x)
                if (b.ColorAt(x, y) == kTrace)
                    out.insert({x, y + dy});
        return out;
    };
    const PointSet movedTrace = traceOf(moved, 0);
    ASSERT_GT(movedTrace.size(), 500u);
    EXPECT_EQ(movedTrace, traceOf(painted, -1));
    const int centre = display::CentreLineY(l);
    for (int y = q.top + 1; y < q.bottom; ++y)
        for (int x = q.left; x < q.right; ++x) {
            if (movedTrace.count({x, y}))
                continue;
            const bool edge = x == q.left || x == q.right - 1 || y == centre;
            ASSERT_EQ(moved.ColorAt(x, y), edge ? kGrid : kBackground) << x << "," << y;
        }

    // Outside the panel only the two top pixels of the crosshair differ.
    platform::Bitmap refilled = painted;
    RefillBandAbovePanel(*view, l, refilled);
    PointSet outside;
    for (const Point& p : Differences(moved, refilled))
        if (!(p.x >= q.left && p.x < q.right && p.y > q.top && p.y < q.bottom))
            outside.insert(p);
    EXPECT_EQ(outside, (PointSet{{310, l.plot.top}, {311, l.plot.top}}));
}

struct FitCase {
    double largest;
    double high, low;
};

class FitRange : public DisplayTest, public testing::WithParamInterface<FitCase> {};

TEST_P(FitRange, HeadroomOfThreeAndSixtyFiveBelow)
{
    std::fill_n(MatrixCells(view->m_dSpectrogram).begin(), kColumns * kLines, -100.0);
    if (GetParam().largest > -100.0)
        view->m_dSpectrogram.At(123, 321) = GetParam().largest;
    view->m_dSpectrogram.At(kColumns, 0) = 500.0;   // a spare column does not count
    view->m_nDataState = DATA_READY;
    window.ValidateAll();

    view->OnKeyDown(platform::kKeyF9, 1, 0);
    EXPECT_EQ(view->m_settings.m_dDbHigh, GetParam().high);
    EXPECT_EQ(view->m_settings.m_dDbLow, GetParam().low);
    EXPECT_EQ(view->m_nCursorCol, 250);
    EXPECT_EQ(view->m_nCursorLine, 203);
    EXPECT_EQ(window.InvalidRegion(), platform::Region(window.GetClientRect()));
}

INSTANTIATE_TEST_SUITE_P(Cases, FitRange,
                         testing::Values(FitCase{57.9, 60.0, -5.0}, FitCase{-20.7, -17.0, -82.0},
                                         FitCase{-100.0, -97.0, -162.0}, FitCase{0.4, 3.0, -62.0}));

TEST_F(Cursor, FitWithoutDataDoesNothing)
{
    view->m_dSpectrogram.At(0, 0) = 50.0;
    window.ValidateAll();
    view->OnKeyDown(platform::kKeyF9, 1, 0);
    EXPECT_EQ(view->m_settings.m_dDbHigh, 80.0);
    EXPECT_EQ(view->m_settings.m_dDbLow, 20.0);
    EXPECT_FALSE(window.NeedsPaint());
}

} // namespace

namespace {

// Levels that are not numbers (a reference of 0 makes every one inf) give
// no range: F9 changes nothing, so no inf reaches the settings.
struct NonFiniteFitCase {
    const char* name;
    double level;            // every cell but one
    double other;            // cell (123, 321)
    double high, low;        // what F9 leaves
    bool repaints;
};

void PrintTo(const NonFiniteFitCase& c, std::ostream* out) { *out << c.name; }

class NonFiniteFit : public DisplayTest, public testing::WithParamInterface<NonFiniteFitCase> {};

TEST_P(NonFiniteFit, CountsOnlyFiniteLevels)
{
    const NonFiniteFitCase& c = GetParam();
    std::fill_n(MatrixCells(view->m_dSpectrogram).begin(), kColumns * kLines, c.level);
    view->m_dSpectrogram.At(123, 321) = c.other;
    view->m_nDataState = DATA_READY;
    window.ValidateAll();

    view->OnKeyDown(platform::kKeyF9, 1, 0);
    EXPECT_EQ(view->m_settings.m_dDbHigh, c.high);
    EXPECT_EQ(view->m_settings.m_dDbLow, c.low);
    EXPECT_EQ(window.NeedsPaint(), c.repaints);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NonFiniteFit,
    testing::Values(NonFiniteFitCase{"AllInfinite", INFINITY, INFINITY, 80.0, 20.0, false},
                    NonFiniteFitCase{"AllNotANumber", NAN, NAN, 80.0, 20.0, false},
                    NonFiniteFitCase{"AllMinusInfinity", -INFINITY, -INFINITY, 80.0, 20.0, false},
                    NonFiniteFitCase{"OneFiniteAmongInfinite", INFINITY, 40.5, 43.0, -22.0, true}),
    [](const testing::TestParamInfo<NonFiniteFitCase>& p) { return std::string(p.param.name); });

} // namespace
