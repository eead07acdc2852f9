// The complete analysis picture, drawn into whatever context it is handed:
// the off-screen picture of a paint, a printer page or the export bitmap.

#include "display/Picture.h"

#include "display/DrawTools.h"
#include "display/LabelRow.h"
#include "display/Labels.h"
#include "display/Legend.h"
#include "display/SelectionBoxes.h"
#include "display/TimePanel.h"
#include "platform/speed/ParallelParts.h"

#include <algorithm>
#include <array>
#include <string>

namespace display {
namespace {

using platform::Brush;
using platform::DrawContext;

// Where a frequency lies among the rows of an analyst's scale: the pixel
// row of its place between the two rows' centres around it.
int FrequencyY(const Layout& l, std::span<const double> rowHz, double hz)
{
    const auto above = std::upper_bound(rowHz.begin(), rowHz.end(), hz);
    const int r = std::clamp(static_cast<int>(above - rowHz.begin()) - 1, 0, kLines - 2);
    const double share = (hz - rowHz[r]) / (rowHz[r + 1] - rowHz[r]);
    return l.plot.bottom - static_cast<int>(l.h * (r + share + 0.5) * kLineScale);
}

// The frequency scale of an analyst's rows: a tick and a label at each round frequency.
void DrawChosenFrequencies(DrawContext& dc, const Layout& l, std::span<const double> rowHz,
                           std::span<const double> labelHz)
{
    const platform::Rect& p = l.plot;
    for (const double hz : labelHz) {
        const int y = FrequencyY(l, rowHz, hz);
        dc.MoveTo(p.left, y);
        dc.LineTo(p.left - 10, y);
        const std::string label = HzLabel(hz);
        dc.TextOut(p.left - dc.GetTextWidth(label) - 10, y - l.lh / 2, label);
    }
}

// Ticks every fifth of the height and every tenth of the width; the
// frequency labels end 10 units left of the frame, the time labels centre
// under their ticks, as many as have room. The time scale counts from start
// seconds.
void DrawPlotScales(DrawContext& dc, const Layout& l, const PictureInput& in)
{
    const int hop = in.params.hop;
    const double fs = in.params.sampleRate;
    const double start = in.params.startSeconds;
    const platform::Rect& p = l.plot;
    for (int i = 0; i <= 5 && in.params.rowHz.empty(); ++i) {
        const int y = static_cast<int>(l.h * i * 0.2 + p.top);
        dc.MoveTo(p.left, y);
        dc.LineTo(p.left - 10, y);
    }
    for (int i = 0; i <= 10; ++i) {
        const int x = static_cast<int>(l.w * i * 0.1 + p.left);
        dc.MoveTo(x, p.bottom);
        dc.LineTo(x, p.bottom + 10);
    }

    if (!in.params.rowHz.empty())
        DrawChosenFrequencies(dc, l, in.params.rowHz, in.params.labelHz);
    for (int i = 0; i <= 5 && in.params.rowHz.empty(); ++i) {
        const std::string label = FrequencyLabel(i, fs);
        dc.TextOut(p.left - dc.GetTextWidth(label) - 10, p.bottom - l.lh / 2 - (l.h * i) / 5, label);
    }

    // "0S" starts at the frame; a later start is centred under its tick like
    // the other labels, so that its longer text keeps clear of the next.
    LabelRow times(dc, p.bottom + 10);
    const std::string first = ScaleStartLabel(start);
    if (start == 0.0)
        times.WriteAt(p.left, first);
    else
        times.WriteCentred(p.left, first);
    for (int i = 1; i <= 10; ++i)
        times.WriteCentred((l.w * i) / 10 + p.left, SecondsLabel(start + ColumnScaleSeconds(hop, i, fs)));
}

// Where a live run lost samples, a thin column in the frame's colour at
// the left edge of the column after them, across the plot.
void DrawGaps(DrawContext& dc, const PictureInput& in, int first, int end, const PenSet& pens)
{
    const Layout& l = in.params.layout;
    for (int c = first; c < end; ++c) {
        if (!in.sources.spectrogram.GapBefore(c))
            continue;
        dc.SelectPen(pens.frame);
        dc.MoveTo(l.ColumnX(c), l.plot.top + 1);
        dc.LineTo(l.ColumnX(c), l.plot.bottom + 1);
        dc.SelectPen(pens.trace);
    }
}

// While a run goes only the five columns below the live column are painted;
// the run scrolls the rest of the picture itself.
void DrawNewestColumns(DrawContext& dc, const PictureInput& in, const PenSet& pens)
{
    const Layout& l = in.params.layout;
    for (int c = in.params.liveColumn - 5; c < in.params.liveColumn; ++c) {
        PaintRasterColumn(dc, l, in.sources.spectrogram, c, in.params.range);
        if (in.params.timeDomain)
            DrawEnvelope(dc, l, c, in.sources.columnMin[c], in.sources.columnMax[c], in.params.traceRangeMv);
    }
    DrawGaps(dc, in, in.params.liveColumn - 5, in.params.liveColumn, pens);
}

// The mean or the maximum of all columns in the profile strip, in a colour
// of its own, and over the strip the legend of the curves.
void DrawLongTermProfiles(DrawContext& dc, const PictureInput& in, const PenSet& pens)
{
    constexpr platform::ColorRef kMeanColour = 0x00A000;   // green
    constexpr platform::ColorRef kMaxColour = 0x0000E0;    // red (0x00BBGGRR)
    const struct {
        std::span<const double> levels;
        platform::ColorRef colour;
        const char* name;
    } curves[] = {{{}, pens.trace.color, "光标"}, {in.params.meanProfile, kMeanColour, "平均"}, {in.params.maxProfile, kMaxColour, "最大"}};
    if (in.params.meanProfile.empty() && in.params.maxProfile.empty())
        return;
    const Layout& l = in.params.layout;
    int x = l.ProfileStrip().left;
    for (const auto& curve : curves) {
        // A run has no cursor column until it ends.
        if (curve.levels.empty() && (curve.colour != pens.trace.color || in.params.running))
            continue;
        if (!curve.levels.empty()) {
            dc.SelectPen({platform::PenStyle::Solid, 0, curve.colour});
            DrawProfileCurve(dc, l, curve.levels, in.params.range);
        }
        dc.SetTextColor(curve.colour);
        dc.TextOut(x, l.plot.top - l.lh, curve.name);
        x += dc.GetTextWidth(curve.name) + 4;
    }
    dc.SelectPen(pens.trace);
    dc.SetTextColor(in.params.fixedLayout ? 0x000000 : in.params.colours.text);
}

// The raster, then what shows the cursor cell, when it is shown: its
// column's spectrum and samples, the crosshair, the readout and the
// samples' extremes.
void DrawCompletePicture(DrawContext& dc, const PictureInput& in, const PenSet& pens)
{
    const Layout& l = in.params.layout;
    // Each level's colour is worked out once, not once a cell: a colour
    // mode's ramps cell by cell took 0.3 ms more of the export picture's
    // 2.2 ms on one core.
    std::array<platform::ColorRef, 256> levelColours;
    for (int level = 0; level < static_cast<int>(levelColours.size()); ++level)
        levelColours[static_cast<std::size_t>(level)] = LevelColor(level, in.params.range);
    DisplayRange range = in.params.range;
    range.colors = &levelColours;
    // No two lines share a pixel, and filling a cell changes nothing in the
    // context but its pixels: bands of lines are painted side by side, each
    // thread writing whole rows of its own, and reading each column's levels
    // of its lines in one stretch; 16 bands, two for each of 8 threads.
    constexpr int kLinesPerBand = 26;
    constexpr int kBands = (kLines + kLinesPerBand - 1) / kLinesPerBand;
    platform::ForEachPart(kBands, platform::WorkThreads(), [&](int begin, int end) {
        PaintRasterCells(dc, l, in.sources.spectrogram,
                         {0, kColumns, begin * kLinesPerBand, std::min(end * kLinesPerBand, kLines)}, range);
    });
    DrawGaps(dc, in, 0, kColumns, pens);
    if (!in.params.boxes.empty())
        DrawSelectionBoxes(dc, in, pens.crosshair);
    if (!in.params.cursorShown)
        return;
    const int k = in.params.cursorColumn;
    const int j = in.params.cursorLine;
    DrawProfile(dc, l, in.sources.spectrogram, k, j, in.params.range, pens.trace, pens.marker);
    DrawLongTermProfiles(dc, in, pens);

    TraceExtremes extremes;
    if (in.params.timeDomain) {
        const SampleBuffer::ConstFrameSpan frame = in.sources.samples.Frame(k);
        DrawTimeTrace(dc, l, frame, PaintZeroY(l), in.params.traceRangeMv);
        extremes = FindTraceExtremes(frame);
    }

    dc.SelectPen(pens.crosshair);
    const platform::Rect& p = l.plot;
    const int xk = l.ColumnX(k);
    const int yj = l.LineY(j);
    dc.MoveTo(xk, p.top);
    dc.LineTo(xk, p.bottom);
    dc.MoveTo(p.left, yj);
    dc.LineTo(p.right, yj);

    const platform::Point at = l.ReadoutOrigin();
    dc.TextOut(at.x, at.y,
               ReadoutText(k, j, in.params.hop, in.params.sampleRate, in.sources.spectrogram.At(k, j), in.params.unitGbk, in.params.startSeconds,
                           in.params.rowHz));
    if (in.params.timeDomain)
        WriteMinMaxLine(dc, l, extremes);
}

// Under the picture: the test's identification and, on paper and in the
// export, the date and time, the title and the host's icon.
void DrawTextLines(DrawContext& dc, const PictureInput& in)
{
    const Layout& l = in.params.layout;
    const int left = l.plot.left + 4;
    const int base = l.panel.bottom;
    dc.TextOut(left, base + 2 * l.lh, in.params.identification);
    if (!in.params.fixedLayout)
        return;
    dc.TextOut(left, base + 3 * l.lh, DateTimeText(in.params.localTime));
    dc.TextOut(l.plot.left + 50, base + 4 * l.lh, "KOVA 语图分析");
    if (in.params.icon)
        DrawIcon(dc, l.plot.left + 5, base + 4 * l.lh, *in.params.icon);
}

} // namespace

void DrawPicture(DrawContext& dc, const PictureInput& in)
{
    const Layout& l = in.params.layout;
    const platform::Rect& rc = l.rc;
    const platform::Rect& p = l.plot;
    auto previousFont = dc.SelectFont(in.params.font);
    dc.SetBkMode(platform::BkMode::Transparent);

    // Paper and export extend the white below the 800 units for the text lines.
    const Brush white = DrawContext::StockWhiteBrush();
    if (in.params.fixedLayout)
        dc.FillRect({rc.left, rc.top, rc.right, 2 * rc.bottom - rc.top}, white);
    else
        dc.FillRect(rc, Brush::Solid(in.params.colours.background));

    dc.SetTextColor(in.params.fixedLayout ? 0x000000 : in.params.colours.text);
    const platform::Pen previousPen = dc.SelectPen(DrawContext::StockBlackPen());
    const Brush previousBrush = dc.SelectBrush(white);
    const PenSet pens = in.params.fixedLayout
        ? BlackPens()
        : ScreenPens(in.params.colours.grid, in.params.colours.trace, in.params.colours.cursor, in.params.range.colorMode);

    dc.SelectPen(pens.frame);
    dc.Rectangle(p.left - 1, p.top, p.right + 1, p.bottom + 1);
    DrawPlotScales(dc, l, in);

    if (!in.params.fixedLayout)
        dc.SelectBrush(Brush::Solid(in.params.colours.panel));
    const bool curves = !in.params.meanProfile.empty() || !in.params.maxProfile.empty();
    if (in.params.hasData && (in.params.running ? curves : in.params.cursorShown)) {
        const platform::Rect strip = l.ProfileStrip();
        dc.Rectangle(strip.left, strip.top, strip.right, strip.bottom);
    }
    if (in.params.timeDomain)
        DrawTimePanelFrame(dc, l, in.params.traceRangeMv, in.params.hop, in.params.sampleRate, !in.params.hasData);

    dc.SelectPen(pens.trace);
    if (in.params.hasData && in.params.running) {
        DrawNewestColumns(dc, in, pens);
        DrawLongTermProfiles(dc, in, pens);   // the run's columns so far
    }
    else if (in.params.hasData)
        DrawCompletePicture(dc, in, pens);

    dc.SelectPen(previousPen);
    dc.SelectBrush(previousBrush);

    DrawTextLines(dc, in);
    if (in.params.legend)
        DrawLegend(dc, in);
    dc.SelectFont(previousFont);
}

} // namespace display
