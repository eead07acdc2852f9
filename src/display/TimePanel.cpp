/*
 * Draws the time-domain panel: frame and scales, then the signal as envelope strokes or as a
 * trace. Both forms turn millivolts into y through SampleY about a zero line, which DrawEnvelope
 * takes from PaintZeroY and DrawTimeTrace from its caller. What FindTraceExtremes returns is the
 * input of WriteMinMaxLine. Nothing is kept between calls; pen, brush and font are those already
 * selected in the context.
 */
#include "display/TimePanel.h"

#include "display/LabelRow.h"
#include "display/Labels.h"

#include <algorithm>
#include <string>

namespace display {

namespace {

// Far beyond any picture, and far inside the int range: a sample of any
// magnitude stays a point that a line can be drawn to.
constexpr double kMaxTraceOffset = 1 << 24;

// Top of the min/max line: 30 units below the plot, or higher where the
// glyphs would reach the panel's frame there. The text is ASCII; the
// lowest row of its ink, from the cell's top, is measured on the device
// and taken back to logical units, rounded up.
int MinMaxLineY(const platform::DrawContext& dc, const Layout& layout, const std::string& text)
{
    const platform::Font& font = *dc.CurrentFont();
    int inkBottom = 0;
    for (const char c : text) {
        const platform::Font::Glyph& g = font.GlyphFor(static_cast<unsigned char>(c));
        // Glyphs without rows have no ink to measure. With ascent 12, a glyph with top 9 and 11
        // rows ends at 14.
        if (g.rows > 0)
            inkBottom = std::max(inkBottom, font.Ascent() - g.top + g.rows);
    }
    // Device pixels per 1000 logical units; taking the difference of two points cancels the
    // mapping's origin. It must be positive, as the next step divides by it.
    const int span = dc.LogicalToDevice(0, 1000).y - dc.LogicalToDevice(0, 0).y;
    const int ink = (inkBottom * 1000 + span - 1) / span;
    return std::min(layout.plot.bottom + 30, layout.panel.top - 1 - ink);
}

} // namespace

int SampleY(int zeroY, int hq, double v, int fullScaleMv)
{
    const double scale = static_cast<double>(static_cast<unsigned>(fullScaleMv));
    // Half the panel's height stands for the full scale: with hq 200 and 5000 mV, 2500 mV lies 50
    // above the zero line.
    const double offset = hq * v * 0.5 / scale;
    return zeroY - TruncToInt(std::clamp(offset, -kMaxTraceOffset, kMaxTraceOffset));
}

void DrawTimePanelFrame(platform::DrawContext& dc, const Layout& layout, int fullScaleMv, int hop,
                        double fs, bool columnTimeScale)
{
    const platform::Rect& q = layout.panel;
    // The frame comes first, since its brush fill would cover lines already drawn inside it.
    dc.Rectangle(q.left, q.top, q.right, q.bottom + 1);

    const int yc = static_cast<int>(layout.hq * 0.5 + q.top);
    dc.MoveTo(q.left, yc);
    dc.LineTo(q.right, yc);

    for (int n = 1; n <= 3; ++n) {
        const int y = static_cast<int>(n * layout.hq * 0.25 + q.top);
        dc.MoveTo(q.left, y);
        dc.LineTo(q.left - 10, y);
    }
    for (int n = 0; n <= 10; ++n) {
        const int x = static_cast<int>(n * layout.wq * 0.1 + q.left);
        dc.MoveTo(x, q.bottom);
        dc.LineTo(x, q.bottom + 10);
    }

    const std::string bottom = NegativeFullScaleLabel(fullScaleMv);
    // Subtracting the text's width makes the label end at the panel's left edge, whatever its
    // length.
    dc.TextOut(q.left - dc.GetTextWidth(bottom), q.bottom - layout.lh / 2, bottom);
    const std::string top = FullScaleLabel(fullScaleMv);
    dc.TextOut(q.left - dc.GetTextWidth(top), q.top - layout.lh / 2, top);

    LabelRow times(dc, q.bottom + 10);
    times.WriteAt(q.left, "0S");
    for (int i = 1; i <= 10; ++i) {
        const double t = columnTimeScale ? ColumnScaleSeconds(hop, i, fs) : TraceScaleSeconds(i, fs);
        times.WriteCentred((i * layout.wq) / 10 + q.left, SecondsLabel(t));
    }
}

void DrawEnvelope(platform::DrawContext& dc, const Layout& layout, int c, double minimum,
                  double maximum, int fullScaleMv)
{
    // With a full scale of 0, a sample of 0 mV would give 0/0, a NaN that the clamp in SampleY
    // does not bound.
    if (fullScaleMv == 0)
        return;
    const int zeroY = PaintZeroY(layout);
    const int yMin = SampleY(zeroY, layout.hq, minimum, fullScaleMv);
    const int yMax = SampleY(zeroY, layout.hq, maximum, fullScaleMv);
    const int left = layout.panel.left + static_cast<int>(layout.wq * c * kColumnScale);
    // The same expression as left with c + 1, so neighbouring columns meet without gap or overlap.
    const int right = layout.panel.left + static_cast<int>(layout.wq * (c + 1) * kColumnScale);
    for (int x = left; x < right; ++x) {
        dc.MoveTo(x, yMin);
        dc.LineTo(x, yMax);
    }
}

void DrawTimeTrace(platform::DrawContext& dc, const Layout& layout,
                   std::span<const double, kTraceSamples> s, int zeroY, int fullScaleMv)
{
    if (fullScaleMv == 0)
        return;
    const int left = layout.panel.left;
    dc.MoveTo(left, SampleY(zeroY, layout.hq, s[0], fullScaleMv));
    // Multiplying before dividing keeps the fraction: with wq 500, sample 512 lands at 250, while
    // 500 / 1024 alone is 0.
    for (int i = 1; i < kTraceSamples; ++i)
        dc.LineTo(left + i * layout.wq / kTraceSamples, SampleY(zeroY, layout.hq, s[i], fullScaleMv));
}

TraceExtremes FindTraceExtremes(std::span<const double, kTraceSamples> s)
{
    TraceExtremes e;
    for (int i = 1; i < kTraceSamples; ++i) {
        if (s[i] < e.minimum)
            e.minimum = s[i];
        // Not an else branch: the first sample compared, say 5 mV, has to replace both starting
        // values.
        if (s[i] > e.maximum)
            e.maximum = s[i];
    }
    return e;
}

void WriteMinMaxLine(platform::DrawContext& dc, const Layout& layout, const TraceExtremes& e)
{
    const std::string text = MinMaxText(e.minimum, e.maximum);
    dc.TextOut(layout.plot.left + 20, MinMaxLineY(dc, layout, text), text);
}

} // namespace display
