// The cursor on the screen: the crosshair, the readout, the profile strip and
// the time panel redrawn in place when the cursor moves, and the keys that
// move it or fit the display range.

#include "display/DrawTools.h"
#include "display/Labels.h"
#include "display/Layout.h"
#include "display/Raster.h"
#include "display/TimePanel.h"
#include "state/PELView.h"

#include "platform/Window.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Fit the display range to the data: 3 dB of headroom over the largest
// level and 65 dB below that.
void FitDisplayRange(CPELView& v)
{
    double highest = -100.0;
    for (int k = 0; k < kColumns; ++k)
        for (const double level : v.m_dSpectrogram.Column(k))
            if (level > highest)
                highest = level;
    v.m_settings.m_dDbHigh = std::trunc(highest) + 3.0;
    v.m_settings.m_dDbLow = v.m_settings.m_dDbHigh - 65.0;
}

// The samples of the new column's frame. The trace hangs on the centre line,
// one row above the full paint's zero line when the panel height is odd.
void RedrawTimePanel(const CPELView& v, platform::DrawContext& dc, const display::Layout& l,
                     const display::PenSet& pens, const platform::Brush& panel, int column)
{
    // The fill also clears the min/max line above the panel.
    const platform::Rect& q = l.panel;
    dc.FillRect({q.left, q.top - 30, q.right, q.bottom}, panel);
    dc.SelectPen(pens.frame);
    dc.Rectangle(q.left, q.top, q.right, q.bottom + 1);
    const int m = display::CentreLineY(l);
    dc.MoveTo(q.left, m);
    dc.LineTo(q.right, m);

    dc.SelectPen(pens.trace);
    const SampleBuffer::ConstFrameSpan frame = v.m_dSamples.Frame(column);
    display::DrawTimeTrace(dc, l, frame, m, v.m_nTraceRangeMv);
    display::WriteMinMaxLine(dc, l, display::FindTraceExtremes(frame));
}

} // namespace

void CPELView::DrawCursor(int oldCol, int oldLine, int newCol, int newLine)
{
    platform::Window* window = GetWindow();
    if (m_nDataState == DATA_NONE || !window)
        return;

    platform::DrawContext dc = window->ClientContext();
    const display::Layout l = display::ComputeLayout(GetClientRect(), false, m_settings.m_bShowTimeDomain != 0);
    const platform::Rect& p = l.plot;

    auto font = display::MakePictureFont(display::ScreenFontHeight(dc.LogPixelsY()));
    const display::PenSet pens = display::ScreenPens(m_clrGrid, m_clrWaveLine, m_clrCursor, m_settings.m_nColorMode);
    const platform::Brush background = platform::Brush::Solid(m_clrBk);
    const platform::Brush panel = platform::Brush::Solid(m_clrWaveBk);
    auto previousFont = dc.SelectFont(font);
    const platform::Pen previousPen = dc.SelectPen(pens.crosshair);
    dc.SetBkMode(platform::BkMode::Transparent);

    // Only the pixels under the old crosshair go back to the raster.
    const display::DisplayRange range{m_settings.m_dDbLow, m_settings.m_dDbHigh, m_settings.m_nColorMode, m_pBatchColors};
    if (oldLine != newLine)
        display::RestoreRasterRow(dc, l, m_dSpectrogram, oldLine, range);
    if (oldCol != newCol)
        display::RestoreRasterColumn(dc, l, m_dSpectrogram, oldCol, range);

    dc.SetTextColor(m_clrText);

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
               display::ReadoutText(newCol, newLine, m_nHop, m_dSampleRate,
                                    m_dSpectrogram.At(newCol, newLine),
                                    {m_szUnit, strnlen(m_szUnit, sizeof m_szUnit)}, m_dStartSeconds));

    const platform::Rect strip = l.ProfileStrip();
    dc.FillRect(strip, panel);
    dc.SelectPen(pens.frame);
    dc.SelectBrush(platform::Brush::Hollow());
    dc.Rectangle(strip.left, strip.top, strip.right, strip.bottom);
    dc.SelectPen(pens.trace);
    display::DrawProfile(dc, l, m_dSpectrogram, newCol, newLine, range, pens.trace, pens.marker);

    if (m_settings.m_bShowTimeDomain && oldCol != newCol)
        RedrawTimePanel(*this, dc, l, pens, panel, newCol);

    dc.SelectPen(previousPen);
    dc.SelectFont(previousFont);
}

void CPELView::OnKeyDown(unsigned nChar, unsigned /*nRepCnt*/, unsigned /*nFlags*/)
{
    if (g_bRunning.load() != 0)
        return;

    int dCol = 0;
    int dLine = 0;
    switch (nChar) {
    case platform::kKeyRight: dCol = 1; break;
    case platform::kKeyLeft: dCol = -1; break;
    case platform::kKeyUp: dLine = 1; break;
    case platform::kKeyDown: dLine = -1; break;
    case platform::kKeyPrior: dCol = 1; dLine = 1; break;
    case platform::kKeyNext: dCol = 1; dLine = -1; break;
    case platform::kKeyHome: dCol = -1; dLine = 1; break;
    case platform::kKeyEnd: dCol = -1; dLine = -1; break;
    case platform::kKeyF9:
        if (m_nDataState > DATA_NONE) {
            // A new range can recolour the whole raster, so this needs a full repaint, not
            // DrawCursor.
            FitDisplayRange(*this);
            if (platform::Window* window = GetWindow())
                window->Invalidate();
        }
        return;
    default:
        return;
    }

    // Saved before the move, because DrawCursor needs the old position to restore the raster under
    // the old crosshair.
    const int oldCol = m_nCursorCol;
    const int oldLine = m_nCursorLine;
    // Each axis is limited by itself: Page Up in the last column can still raise the line.
    m_nCursorCol = std::clamp(oldCol + dCol, 0, kColumns - 1);
    m_nCursorLine = std::clamp(oldLine + dLine, 0, kLines - 1);
    DrawCursor(oldCol, oldLine, m_nCursorCol, m_nCursorLine);
}
