#include "display/TimePanel.h"

#include "display/Labels.h"

#include <algorithm>
#include <string>

namespace display {

namespace {

// Far beyond any picture, and far inside the int range: a sample of any
// magnitude stays a point that a line can be drawn to.
constexpr double kMaxTraceOffset = 1 << 24;

} // namespace

int SampleY(int zeroY, int hq, double v, int fullScaleMv)
{
    const double scale = static_cast<double>(static_cast<unsigned>(fullScaleMv));
    const double offset = hq * v * 0.5 / scale;
    return zeroY - TruncToInt(std::clamp(offset, -kMaxTraceOffset, kMaxTraceOffset));
}

void DrawTimePanelFrame(platform::DrawContext& dc, const Layout& layout, int fullScaleMv, int hop,
                        double fs, bool columnTimeScale)
{
    const platform::Rect& q = layout.panel;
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
    dc.TextOut(q.left - dc.GetTextWidth(bottom), q.bottom - layout.lh / 2, bottom);
    const std::string top = FullScaleLabel(fullScaleMv);
    dc.TextOut(q.left - dc.GetTextWidth(top), q.top - layout.lh / 2, top);

    dc.TextOut(q.left, q.bottom + 10, "0S");
    for (int i = 1; i <= 10; ++i) {
        const double t = columnTimeScale ? ColumnScaleSeconds(hop, i, fs) : TraceScaleSeconds(i, fs);
        const std::string label = SecondsLabel(t);
        const int x = (i * layout.wq) / 10 + q.left - dc.GetTextWidth(label) / 2;
        dc.TextOut(x, q.bottom + 10, label);
    }
}

void DrawEnvelope(platform::DrawContext& dc, const Layout& layout, int c, double minimum,
                  double maximum, int fullScaleMv)
{
    if (fullScaleMv == 0)
        return;
    const int zeroY = PaintZeroY(layout);
    const int yMin = SampleY(zeroY, layout.hq, minimum, fullScaleMv);
    const int yMax = SampleY(zeroY, layout.hq, maximum, fullScaleMv);
    const int left = layout.panel.left + static_cast<int>(layout.wq * c * kColumnScale);
    const int right = layout.panel.left + static_cast<int>(layout.wq * (c + 1) * kColumnScale);
    for (int x = left; x < right; ++x) {
        dc.MoveTo(x, yMin);
        dc.LineTo(x, yMax);
    }
}

void DrawTimeTrace(platform::DrawContext& dc, const Layout& layout, const double* s, int zeroY,
                   int fullScaleMv)
{
    if (fullScaleMv == 0)
        return;
    const int left = layout.panel.left;
    dc.MoveTo(left, SampleY(zeroY, layout.hq, s[0], fullScaleMv));
    for (int i = 1; i < kTraceSamples; ++i)
        dc.LineTo(left + i * layout.wq / kTraceSamples, SampleY(zeroY, layout.hq, s[i], fullScaleMv));
}

TraceExtremes FindTraceExtremes(const double* s)
{
    TraceExtremes e;
    for (int i = 1; i < kTraceSamples; ++i) {
        if (s[i] < e.minimum)
            e.minimum = s[i];
        if (s[i] > e.maximum)
            e.maximum = s[i];
    }
    return e;
}

void WriteMinMaxLine(platform::DrawContext& dc, const Layout& layout, const TraceExtremes& e)
{
    dc.TextOut(layout.plot.left + 20, layout.plot.bottom + 30, MinMaxText(e.minimum, e.maximum));
}

} // namespace display
