// The cursor redrawn in place on the screen's picture, from the same input
// as the full paint, so that both give the same pixels.

#include "display/Picture.h"

#include "display/DrawTools.h"
#include "display/Labels.h"
#include "display/SelectionBoxes.h"
#include "display/TimePanel.h"

namespace display {
namespace {

// The samples of the new column's frame. The trace hangs on the centre line,
// one row above the full paint's zero line when the panel height is odd.
void RedrawTimePanel(platform::DrawContext& dc, const PictureInput& in, const PenSet& pens,
                     const platform::Brush& panel)
{
    // The fill also clears the min/max line above the panel.
    const Layout& l = in.params.layout;
    const platform::Rect& q = l.panel;
    dc.FillRect({q.left, q.top - 30, q.right, q.bottom}, panel);
    dc.SelectPen(pens.frame);
    dc.Rectangle(q.left, q.top, q.right, q.bottom + 1);
    const int m = CentreLineY(l);
    dc.MoveTo(q.left, m);
    dc.LineTo(q.right, m);

    dc.SelectPen(pens.trace);
    const SampleBuffer::ConstFrameSpan frame = in.sources.samples.Frame(in.params.cursorColumn);
    DrawTimeTrace(dc, l, frame, m, in.params.traceRangeMv);
    WriteMinMaxLine(dc, l, FindTraceExtremes(frame));
}

} // namespace

void RedrawCursor(platform::DrawContext& dc, const PictureInput& in, int oldColumn, int oldLine)
{
    const Layout& l = in.params.layout;
    const platform::Rect& p = l.plot;
    const int newCol = in.params.cursorColumn;
    const int newLine = in.params.cursorLine;

    const PenSet pens = ScreenPens(in.params.colours.grid, in.params.colours.trace, in.params.colours.cursor, in.params.range.colorMode);
    const platform::Brush background = platform::Brush::Solid(in.params.colours.background);
    const platform::Brush panel = platform::Brush::Solid(in.params.colours.panel);
    auto previousFont = dc.SelectFont(in.params.font);
    const platform::Pen previousPen = dc.SelectPen(pens.crosshair);
    dc.SetBkMode(platform::BkMode::Transparent);

    // Only the pixels under the old crosshair go back to the raster.
    if (oldLine != newLine)
        RestoreRasterRow(dc, l, in.sources.spectrogram, oldLine, in.params.range);
    if (oldColumn != newCol)
        RestoreRasterColumn(dc, l, in.sources.spectrogram, oldColumn, in.params.range);
    // The boxes' edges the old crosshair's pixels held go back with them.
    if (!in.params.boxes.empty())
        DrawSelectionBoxes(dc, in, pens.crosshair);

    dc.SetTextColor(in.params.colours.text);

    // The vertical line starts below the frame's top edge, whose pixel was
    // never restored.
    const int xk = l.ColumnX(newCol);
    const int yj = l.LineY(newLine);
    dc.MoveTo(xk, p.top + 1);
    dc.LineTo(xk, p.bottom);
    dc.MoveTo(p.left, yj);
    dc.LineTo(p.right, yj);

    dc.FillRect(l.ReadoutBand(), background);
    const platform::Point at = l.ReadoutOrigin();
    dc.TextOut(at.x, at.y,
               ReadoutText(newCol, newLine, in.params.hop, in.params.sampleRate, in.sources.spectrogram.At(newCol, newLine),
                           in.params.unitGbk, in.params.startSeconds, in.params.rowHz));

    const platform::Rect strip = l.ProfileStrip();
    dc.FillRect(strip, panel);
    dc.SelectPen(pens.frame);
    dc.SelectBrush(platform::Brush::Hollow());
    dc.Rectangle(strip.left, strip.top, strip.right, strip.bottom);
    dc.SelectPen(pens.trace);
    DrawProfile(dc, l, in.sources.spectrogram, newCol, newLine, in.params.range, pens.trace, pens.marker);

    if (in.params.timeDomain && oldColumn != newCol)
        RedrawTimePanel(dc, in, pens, panel);

    dc.SelectPen(previousPen);
    dc.SelectFont(previousFont);
}

} // namespace display
