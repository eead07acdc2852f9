#include "display/Legend.h"

#include "display/ColorMap.h"
#include "display/DrawTools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace display {

namespace {

constexpr int kLevels = 256;
constexpr int kBarColumns = 2 * kLevels;   // two pixel columns a level, where there is room
constexpr int kBarRows = 12;
constexpr int kBarTop = 3;                 // below the box's top, inside the frame
constexpr int kTickRows = 4;
constexpr int kTitleGap = 6;               // between "dB" and the bar
constexpr int kTitleRoom = 30;             // left of the bar in the export
constexpr int kMostIntervals = 7;          // between round levels

// The display level that pixel column i of a bar of `width` columns shows.
int LevelOfColumn(int i, int width) { return i * kLevels / width; }
// The first column of such a bar that shows the level.
int ColumnOfLevel(int level, int width) { return (level * width + kLevels - 1) / kLevels; }

// The smallest of 1, 2 and 5 times a power of ten that parts the span into
// no more than kMostIntervals intervals.
double RoundStep(double span)
{
    const double power = std::pow(10.0, std::floor(std::log10(span / kMostIntervals)));
    for (const double multiple : {1.0, 2.0, 5.0})
        if (span / (multiple * power) <= kMostIntervals)
            return multiple * power;
    return 10.0 * power;
}

// A level with `decimals` decimals; trimmed: no trailing zeros, no "-0".
std::string LevelText(double db, int decimals, bool trimmed)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, db);
    std::string s = text;
    if (trimmed && s.find('.') != std::string::npos) {
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.')
            s.pop_back();
    }
    return s == "-0" ? "0" : s;
}

// The round levels strictly inside the range, half a step or more from
// either end, from the low end to the high end.
std::vector<double> RoundLevels(double low, double high, double* step)
{
    std::vector<double> levels;
    const double lo = std::min(low, high);
    const double hi = std::max(low, high);
    const double span = hi - lo;
    if (!(span > 0.0) || !std::isfinite(span))
        return levels;
    *step = RoundStep(span);
    // Counted in steps, with room for the rounding of a decimal step.
    constexpr double kHalf = 0.5 - 1e-9;
    for (double n = std::floor(lo / *step) + 1.0; n * *step < hi; n += 1.0) {
        const double v = n * *step;
        if ((v - lo) / *step >= kHalf && (hi - v) / *step >= kHalf)
            levels.push_back(v);
    }
    if (low > high)
        std::reverse(levels.begin(), levels.end());
    return levels;
}

platform::Rect ToDevice(const platform::DrawContext& dc, const platform::Rect& r)
{
    const platform::Point a = dc.LogicalToDevice(r.left, r.top);
    const platform::Point b = dc.LogicalToDevice(r.right, r.bottom);
    return {a.x, a.y, b.x, b.y};
}

} // namespace

platform::Rect LegendBox(const Layout& layout, bool fixedLayout)
{
    if (fixedLayout) {
        const int top = layout.panel.bottom + 3 * layout.lh;   // the date line's top
        return {layout.plot.right - kBarColumns - kTitleRoom, top, layout.plot.right, top + kLegendBandHeight};
    }
    return {layout.rc.left, layout.rc.bottom, layout.rc.right, layout.rc.bottom + kLegendBandHeight};
}

LegendScale LegendScaleOf(const PictureInput& in)
{
    const Layout& l = in.params.layout;
    const platform::Rect box = LegendBox(l, in.params.fixedLayout);
    LegendScale scale;
    const int left = in.params.fixedLayout ? l.plot.right - kBarColumns : l.plot.left;
    const int width = in.params.fixedLayout ? kBarColumns : std::clamp(l.w, 0, kBarColumns);
    scale.bar = {left, box.top + kBarTop, left + width, box.top + kBarTop + kBarRows};
    if (width == 0)
        return scale;

    const double low = in.params.range.low;
    const double high = in.params.range.high;
    const auto textWidth = [&](const std::string& text) { return in.params.font->TextWidth(text); };
    const auto mark = [&](double db, std::string text) {
        const int level = LevelFromDb(db, low, high, kLevels - 1);
        const int x = left + ColumnOfLevel(level, width);
        const int textLeft = x - textWidth(text) / 2;
        return LegendMark{x, db, std::move(text), textLeft};
    };
    const int gap = textWidth(" ") / 2;

    // The ends' labels stand within the bar's width, the others centred on
    // their ticks where they keep half a space from their neighbours.
    LegendMark first = mark(low, LevelText(low, 2, true));
    first.textLeft = left;
    LegendMark last = mark(high, LevelText(high, 2, true));
    last.textLeft = scale.bar.right - textWidth(last.text);
    int free = first.textLeft + textWidth(first.text) + gap;
    scale.marks.push_back(std::move(first));
    double step = 0.0;
    const std::vector<double> round = RoundLevels(low, high, &step);
    const int decimals = step >= 1.0 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
    for (const double db : round) {
        LegendMark m = mark(db, LevelText(db, decimals, false));
        const int end = m.textLeft + textWidth(m.text) + gap;
        if (m.textLeft >= free && end <= last.textLeft) {
            free = end;
            scale.marks.push_back(std::move(m));
        }
    }
    if (last.textLeft >= free)
        scale.marks.push_back(std::move(last));
    return scale;
}

void DrawLegend(platform::DrawContext& dc, const PictureInput& in)
{
    const platform::Rect box = LegendBox(in.params.layout, in.params.fixedLayout);
    const std::optional<platform::Region> previousClip = dc.ClipRegion();
    platform::Region clip = previousClip.value_or(platform::Region(ToDevice(dc, box)));
    clip.IntersectWith(ToDevice(dc, box));
    dc.SetClipRegion(clip);
    auto previousFont = dc.SelectFont(in.params.font);
    const PenSet pens = in.params.fixedLayout
        ? BlackPens()
        : ScreenPens(in.params.colours.grid, in.params.colours.trace, in.params.colours.cursor, in.params.range.colorMode);
    const platform::Pen previousPen = dc.SelectPen(pens.frame);

    dc.FillRect(box, in.params.fixedLayout ? platform::DrawContext::StockWhiteBrush()
                                    : platform::Brush::Solid(in.params.colours.background));
    const LegendScale scale = LegendScaleOf(in);
    const platform::Rect& bar = scale.bar;
    const int width = bar.right - bar.left;
    for (int i = 0; i < width; ++i) {
        const platform::ColorRef colour = LevelColor(LevelOfColumn(i, width), in.params.range);
        dc.FillRect({bar.left + i, bar.top, bar.left + i + 1, bar.bottom}, platform::Brush::Solid(colour));
    }
    if (width > 0) {
        dc.MoveTo(bar.left - 1, bar.top - 1);
        dc.LineTo(bar.right, bar.top - 1);
        dc.LineTo(bar.right, bar.bottom);
        dc.LineTo(bar.left - 1, bar.bottom);
        dc.LineTo(bar.left - 1, bar.top - 1);
    }

    dc.SetTextColor(in.params.fixedLayout ? 0x000000 : in.params.colours.text);
    dc.SetBkMode(platform::BkMode::Transparent);
    const int labelTop = bar.bottom + 1 + kTickRows;
    for (const LegendMark& m : scale.marks) {
        dc.MoveTo(m.x, bar.bottom + 1);
        dc.LineTo(m.x, bar.bottom + 1 + kTickRows);
        dc.TextOut(m.textLeft, labelTop, m.text);
    }
    const std::string title = "dB";
    dc.TextOut(bar.left - kTitleGap - dc.GetTextWidth(title), bar.top + (kBarRows - in.params.font->Height()) / 2, title);

    dc.SelectPen(previousPen);
    dc.SelectFont(previousFont);
    if (previousClip)
        dc.SetClipRegion(*previousClip);
    else
        dc.ClearClipRegion();
}

} // namespace display
