// The time scales of pictures narrower than their labels need: a label that
// would overlap or touch the last one written is left out, and what is
// written stands where the scale puts it. From the default size up every
// label is written.

#include "DisplayFixture.h"

#include <optional>
#include <set>

namespace {

using platform::Bitmap;

// With fs = 51200 and 1024 samples per column the labels read 1.000S to
// 10.000S, 36 and 42 pixels wide in the 12-pixel font; "0S" is 12, a space 6.
struct NarrowCase {
    const char* name;
    int width, height;
    bool timePanel;
    std::set<int> written;   // the labels i = 0 .. 10 that stand
};
void PrintTo(const NarrowCase& c, std::ostream* os) { *os << c.name; }

class NarrowScales : public DisplayTest, public testing::WithParamInterface<NarrowCase> {
protected:
    NarrowScales() : DisplayTest(GetParam().width, GetParam().height) {}

    void SetUp() override
    {
        DisplayTest::SetUp();
        view->m_dSampleRate = 51200.0;
        view->m_settings.m_bShowTimeDomain = GetParam().timePanel ? 1 : 0;
        view->m_nTraceRangeMv = 1000;
    }

    // Label i's text cell on the row at y under a scale from left, width w.
    static platform::Rect LabelBox(const platform::Font& font, int left, int w, int y, int i)
    {
        const std::string text = i == 0 ? "0S" : display::SecondsLabel(i * 1.0);
        const int x = i == 0 ? left : (w * i) / 10 + left - font.TextWidth(text) / 2;
        return {x, y, x + font.TextWidth(text), y + font.Height()};
    }

    // The row's written labels stand whole at their places, and nothing else
    // is inked between the row's first and last pixel column.
    void ExpectRow(const Bitmap& s, int left, int w, int y, const char* row)
    {
        SCOPED_TRACE(row);
        const auto font = ScreenFont();
        std::vector<platform::Rect> boxes;
        for (int i : GetParam().written) {
            const platform::Rect box = LabelBox(*font, left, w, y, i);
            const std::string text = i == 0 ? "0S" : display::SecondsLabel(i * 1.0);
            EXPECT_TRUE(HoldsText(s, box.left, y, text, kText, kBackground, font)) << "label " << i;
            boxes.push_back(box);
        }
        int stray = 0;
        std::optional<platform::Point> first;
        for (int py = y; py < y + font->Height(); ++py)
            for (int px = 0; px < s.Width(); ++px) {
                const bool inLabel = std::any_of(boxes.begin(), boxes.end(),
                                                 [&](const platform::Rect& b) { return b.Contains(px, py); });
                if (!inLabel && s.ColorAt(px, py) != kBackground) {
                    ++stray;
                    first = first.value_or(platform::Point{px, py});
                }
            }
        if (first)
            ADD_FAILURE() << stray << " pixels inked outside the written labels, the first at "
                          << first->x << "," << first->y;
    }
};

TEST_P(NarrowScales, LeaveOutALabelThatWouldRunIntoTheOneBefore)
{
    const auto font = ScreenFont();
    ASSERT_EQ(font->TextWidth("0S"), 12);
    ASSERT_EQ(font->TextWidth("1.000S"), 36);
    ASSERT_EQ(font->TextWidth("10.000S"), 42);
    ASSERT_EQ(font->TextWidth(" "), 6);

    const Bitmap s = FreshPaint();
    const display::Layout l = ScreenLayout();
    ExpectRow(s, l.plot.left, l.w, l.plot.bottom + 10, "plot");
    if (GetParam().timePanel)
        ExpectRow(s, l.panel.left, l.wq, l.panel.bottom + 10, "time panel");
}

// Ticks every w/10 pixels, label i centred under tick i; a label may start
// 3 pixels (half a space) after the one before ends. Worked by hand:
// - 360: ticks 24 apart; 1 starts at 66, inside "0S"; 2 at 90, clear of it;
//   3 inside 2 and so on: every other label.
// - 420: ticks 30 apart; 1 starts at 72, right at the end of "0S": left out,
//   and from 2 on every other label, as at 360.
// - 480: ticks 36 apart, 1 stands, each next label would touch the last
//   one written: 1, 3, 5, 7, 9; 10, 42 wide, starts at 399, inside 9's 402.
// - 500: ticks 38 apart; 2 would start 1 pixel after 1's end: as at 480.
// - 530: ticks 41 apart, 5 pixels between the labels; 10 starts at 449,
//   2 pixels after 9's end at 447: left out.
// - 540: ticks 42 apart; 10 starts 3 pixels after 9: all stand.
const NarrowCase kNarrow[] = {
    {"Width360", 360, 300, false, {0, 2, 4, 6, 8, 10}},
    {"Width360TimePanel", 360, 300, true, {0, 2, 4, 6, 8, 10}},
    {"Width420", 420, 350, false, {0, 2, 4, 6, 8, 10}},
    {"Width480TimePanel", 480, 400, true, {0, 1, 3, 5, 7, 9}},
    {"Width500", 500, 400, false, {0, 1, 3, 5, 7, 9}},
    {"Width530TimePanel", 530, 400, true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    {"Width540", 540, 400, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    {"Default", 620, 507, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    {"DefaultTimePanel", 620, 507, true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    {"Large", 1280, 1024, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    {"LargeTimePanel", 1280, 1024, true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
};

INSTANTIATE_TEST_SUITE_P(Sizes, NarrowScales, testing::ValuesIn(kNarrow),
                         [](const testing::TestParamInfo<NarrowCase>& p) { return p.param.name; });

} // namespace
