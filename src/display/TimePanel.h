#pragma once

#include "display/Layout.h"
#include "platform/gfx/DrawContext.h"
#include "state/PictureShape.h"

#include <span>

// The time-domain panel under the spectrogram: frame and scales, the
// envelope of a column while a run paints it, and the 1024 samples of the
// cursor column's frame with their extremes. The full scale F (mV) stands at
// the panel's top edge, -F at its bottom edge.
namespace display {

inline constexpr int kTraceSamples = kFrame;

// y of a sample v (mV) about a zero line: zeroY - trunc(hq * v * 0.5 / F),
// F taken as an unsigned integer; the offset is held within 2^24 pixels, so
// that samples of any magnitude give a point without overflow.
int SampleY(int zeroY, int hq, double v, int fullScaleMv);

// The zero line of the full paint; the cursor redraw uses the centre line
// Q.top + hq/2 instead, one pixel higher when hq is odd.
inline int PaintZeroY(const Layout& l) { return l.panel.bottom - l.hq / 2; }
inline int CentreLineY(const Layout& l) { return l.panel.top + l.hq / 2; }

// Frame, centre line, amplitude and time ticks and their labels, with the
// current pen and brush. columnTimeScale: label 50 columns per interval (the
// envelope's scale) rather than 102.4 samples (the trace's).
void DrawTimePanelFrame(platform::DrawContext& dc, const Layout& layout, int fullScaleMv, int hop,
                        double fs, bool columnTimeScale);

// Vertical strokes from the column's minimum to its maximum across the
// pixel columns of spectrogram column c, in the current pen.
void DrawEnvelope(platform::DrawContext& dc, const Layout& layout, int c, double minimum,
                  double maximum, int fullScaleMv);

// The 1024 samples from s across the panel in the current pen. A full scale
// of 0 gives no trace.
void DrawTimeTrace(platform::DrawContext& dc, const Layout& layout,
                   std::span<const double, kTraceSamples> s, int zeroY, int fullScaleMv);

// Extremes of samples 1..1023 (the points the trace's lines end at), from
// 10000 and -10000.
struct TraceExtremes {
    double minimum = 10000.0;
    double maximum = -10000.0;
};
TraceExtremes FindTraceExtremes(std::span<const double, kTraceSamples> s);

// "min=... max=..." between the plot's time labels and the panel, 30 units
// below the plot. A font too tall for that, as on the printed page, would
// reach the panel's frame: the line is then raised until its glyphs end a
// unit above the frame. Takes the selected font, which the picture always
// sets.
void WriteMinMaxLine(platform::DrawContext& dc, const Layout& layout, const TraceExtremes& e);

} // namespace display
