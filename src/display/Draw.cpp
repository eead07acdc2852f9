// The complete analysis picture, drawn into whatever context it is handed:
// the off-screen picture of a paint, a printer page or the export bitmap.

#include "display/DrawTools.h"
#include "display/Labels.h"
#include "display/Layout.h"
#include "display/Raster.h"
#include "display/TimePanel.h"
#include "state/PELView.h"

#include <cstring>
#include <string>

namespace {

using platform::Brush;
using platform::DrawContext;

// The colours are read anew at every drawing, so that a colour change shows
// at the next paint; the run and the cursor redraw use them as read here.
void ReadViewColors(CPELView& v)
{
    const host::HostApp& host = *v.m_pHostApp;
    auto read = [&](const char* key, int fallback) {
        return static_cast<COLORREF>(host.GetProfileInt("settings", key, fallback));
    };
    v.m_clrBk = read("clrBk", 0x000000);
    v.m_clrWaveBk = read("clrWaveBk", 0x000000);
    v.m_clrWaveLine = read("clrWaveLine", 0x00FF00);
    v.m_clrWaveFill = read("clrWaveFill", 0xC0FFC0);
    v.m_clrAxis = read("clrAxis", 0x808080);
    v.m_clrGrid = read("clrGrid", 0x808080);
    v.m_clrText = read("clrText", 0xFFFFFF);
    v.m_clrCursor = read("clrCursor", 0x0000FF);
}

// The fixed picture scaled onto the page. The context draws glyphs at the
// font's own pixel size, so the font's logical height lh is scaled here the
// way the page scales vertical lengths; the result is its height in pixels.
int SetPrintMapping(DrawContext& dc, const platform::Rect& rc, int lh)
{
    const int height = rc.bottom - rc.top;
    dc.SetWindowExt(rc.right - rc.left, height);
    const display::PrintViewport viewport = display::ComputePrintViewport(dc.DeviceHeight());
    dc.SetViewportExt(viewport.extX, viewport.extY);
    dc.SetViewportOrg(viewport.orgX, viewport.orgY);
    return display::MulDiv(lh, viewport.extY, height);
}

// Ticks every fifth of the height and every tenth of the width; the
// frequency labels end 10 units left of the frame, the time labels centre
// under their ticks.
void DrawPlotScales(DrawContext& dc, const display::Layout& l, int hop, double fs)
{
    const platform::Rect& p = l.plot;
    for (int i = 0; i <= 5; ++i) {
        const int y = static_cast<int>(l.h * i * 0.2 + p.top);
        dc.MoveTo(p.left, y);
        dc.LineTo(p.left - 10, y);
    }
    for (int i = 0; i <= 10; ++i) {
        const int x = static_cast<int>(l.w * i * 0.1 + p.left);
        dc.MoveTo(x, p.bottom);
        dc.LineTo(x, p.bottom + 10);
    }

    for (int i = 0; i <= 5; ++i) {
        const std::string label = display::FrequencyLabel(i, fs);
        dc.TextOut(p.left - dc.GetTextWidth(label) - 10, p.bottom - l.lh / 2 - (l.h * i) / 5, label);
    }

    dc.TextOut(p.left, p.bottom + 10, "0S");
    for (int i = 1; i <= 10; ++i) {
        const std::string label = display::SecondsLabel(display::ColumnScaleSeconds(hop, i, fs));
        dc.TextOut((l.w * i) / 10 + p.left - dc.GetTextWidth(label) / 2, p.bottom + 10, label);
    }
}

} // namespace

void CPELView::OnDraw(platform::DrawContext* pDC)
{
    DrawContext& dc = *pDC;
    ReadViewColors(*this);

    const bool printing = dc.IsPrinting();
    const bool fixedLayout = printing || m_bExportDraw != 0;
    if (printing)
        dc.SetMapMode(platform::MapMode::Anisotropic);

    const display::Layout l = display::ComputeLayout(
        fixedLayout ? display::kFixedPicture : GetClientRect(), printing, m_bShowTimeDomain != 0);
    const platform::Rect& rc = l.rc;
    const platform::Rect& p = l.plot;
    const int fontHeight = printing ? SetPrintMapping(dc, rc, l.lh)
                                    : display::ScreenFontHeight(dc.LogPixelsY());
    auto previousFont = dc.SelectFont(display::MakePictureFont(fontHeight));
    dc.SetBkMode(platform::BkMode::Transparent);

    // Paper and export extend the white below the 800 units for the text lines.
    const Brush white = DrawContext::StockWhiteBrush();
    if (fixedLayout)
        dc.FillRect({rc.left, rc.top, rc.right, 2 * rc.bottom - rc.top}, white);
    else
        dc.FillRect(rc, Brush::Solid(m_clrBk));

    dc.SetTextColor(fixedLayout ? 0x000000 : m_clrText);
    const platform::Pen previousPen = dc.SelectPen(DrawContext::StockBlackPen());
    const Brush previousBrush = dc.SelectBrush(white);
    const display::PenSet pens = fixedLayout
        ? display::BlackPens()
        : display::ScreenPens(m_clrGrid, m_clrWaveLine, m_clrCursor, m_nColorMode);

    dc.SelectPen(pens.frame);
    dc.Rectangle(p.left - 1, p.top, p.right + 1, p.bottom + 1);
    DrawPlotScales(dc, l, m_nHop, m_dSampleRate);

    if (!fixedLayout)
        dc.SelectBrush(Brush::Solid(m_clrWaveBk));
    const bool running = g_bRunning.load() != 0;
    const bool hasData = m_nDataState > DATA_NONE;
    if (!running && hasData) {
        const platform::Rect strip = l.ProfileStrip();
        dc.Rectangle(strip.left, strip.top, strip.right, strip.bottom);
    }
    if (m_bShowTimeDomain)
        display::DrawTimePanelFrame(dc, l, m_nTraceRangeMv, m_nHop, m_dSampleRate,
                                    m_nDataState == DATA_NONE);

    dc.SelectPen(pens.trace);
    const display::DisplayRange range{m_dDbLow, m_dDbHigh, m_nColorMode};
    if (hasData && running) {
        // Only the strip of new columns; the run scrolls the rest.
        for (int c = m_nLiveColumn - 5; c < m_nLiveColumn; ++c) {
            display::PaintRasterColumn(dc, l, m_dSpectrogram, c, range);
            if (m_bShowTimeDomain)
                display::DrawEnvelope(dc, l, c, m_dColMin[c], m_dColMax[c], m_nTraceRangeMv);
        }
    } else if (hasData) {
        for (int c = 0; c < kColumns; ++c)
            display::PaintRasterColumn(dc, l, m_dSpectrogram, c, range);
        const int k = m_nCursorCol;
        const int j = m_nCursorLine;
        display::DrawProfile(dc, l, m_dSpectrogram, k, j, range, pens.trace, pens.marker);

        display::TraceExtremes extremes;
        if (m_bShowTimeDomain) {
            const double* frame = m_dSamples + display::FrameStart(m_nHop, m_nBlockIndex, k);
            display::DrawTimeTrace(dc, l, frame, display::PaintZeroY(l), m_nTraceRangeMv);
            extremes = display::FindTraceExtremes(frame);
        }

        dc.SelectPen(pens.crosshair);
        const int xk = l.ColumnX(k);
        const int yj = l.LineY(j);
        dc.MoveTo(xk, p.top);
        dc.LineTo(xk, p.bottom);
        dc.MoveTo(p.left, yj);
        dc.LineTo(p.right, yj);

        const platform::Point at = l.ReadoutOrigin();
        dc.TextOut(at.x, at.y,
                   display::ReadoutText(k, j, m_nHop, m_dSampleRate, m_dSpectrogram[k * kLines + j],
                                        {m_szUnit, strnlen(m_szUnit, sizeof m_szUnit)}));
        if (m_bShowTimeDomain)
            display::WriteMinMaxLine(dc, l, extremes);
    }

    dc.SelectPen(previousPen);
    dc.SelectBrush(previousBrush);

    const int textLeft = p.left + 4;
    const int base = l.panel.bottom;
    dc.TextOut(textLeft, base + 2 * l.lh,
               display::IdentificationText(m_strTestName, m_strTestNo, m_strPointNo));
    if (fixedLayout) {
        dc.TextOut(textLeft, base + 3 * l.lh, display::DateTimeText(display::CurrentLocalTime()));
        dc.TextOut(p.left + 50, base + 4 * l.lh, "KOVA 语图分析");
        if (const platform::Bitmap* icon = m_pHostApp->Icon(130))
            display::DrawIcon(dc, p.left + 5, base + 4 * l.lh, *icon);
    }

    dc.SelectFont(previousFont);
}
