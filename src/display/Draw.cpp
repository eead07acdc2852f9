// The complete analysis picture, drawn into whatever context it is handed:
// the off-screen picture of a paint, a printer page or the export bitmap.

#include "platform/ParallelParts.h"
#include "display/DrawTools.h"
#include "display/LabelRow.h"
#include "display/Labels.h"
#include "display/Layout.h"
#include "display/Raster.h"
#include "display/TimePanel.h"
#include "state/PELView.h"

#include "host/ColorKeys.h"

#include <cstring>
#include <iterator>
#include <string>

namespace {

using platform::Brush;
using platform::DrawContext;

// The colours are read anew at every drawing, so that a colour change shows
// at the next paint; the run and the cursor redraw use them as read here.
void ReadViewColors(CPELView& v)
{
    COLORREF* const members[] = {&v.m_clrBk,     &v.m_clrWaveBk, &v.m_clrWaveLine, &v.m_clrWaveFill,
                                 &v.m_clrAxis,   &v.m_clrGrid,   &v.m_clrText,     &v.m_clrCursor};
    static_assert(sizeof members / sizeof members[0] == std::size(host::kColourKeys));
    const host::HostApplication& host = *v.m_pHostApp;
    for (std::size_t i = 0; i < std::size(host::kColourKeys); ++i) {
        const host::ColourKey& k = host::kColourKeys[i];
        *members[i] = static_cast<COLORREF>(
            host.GetProfileInt(host::kSettingsSection, k.key, static_cast<int>(k.fallback)));
    }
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
// under their ticks, as many as have room. The time scale counts from start
// seconds.
void DrawPlotScales(DrawContext& dc, const display::Layout& l, int hop, double fs, double start)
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

    // "0S" starts at the frame; a later start is centred under its tick like
    // the other labels, so that its longer text keeps clear of the next.
    display::LabelRow times(dc, p.bottom + 10);
    const std::string first = display::ScaleStartLabel(start);
    if (start == 0.0)
        times.WriteAt(p.left, first);
    else
        times.WriteCentred(p.left, first);
    for (int i = 1; i <= 10; ++i)
        times.WriteCentred((l.w * i) / 10 + p.left,
                           display::SecondsLabel(start + display::ColumnScaleSeconds(hop, i, fs)));
}

// While a run goes only the five columns below the live column are painted;
// the run scrolls the rest of the picture itself.
void DrawNewestColumns(const CPELView& v, DrawContext& dc, const display::Layout& l)
{
    const display::DisplayRange range{v.m_settings.m_dDbLow, v.m_settings.m_dDbHigh, v.m_settings.m_nColorMode, v.m_pBatchColors};
    for (int c = v.m_nLiveColumn - 5; c < v.m_nLiveColumn; ++c) {
        display::PaintRasterColumn(dc, l, v.m_dSpectrogram, c, range);
        if (v.m_settings.m_bShowTimeDomain)
            display::DrawEnvelope(dc, l, c, v.m_dColMin[c], v.m_dColMax[c], v.m_nTraceRangeMv);
    }
}

// The raster, then what shows the cursor cell: its column's spectrum and
// samples, the crosshair, the readout and the samples' extremes.
void DrawCompletePicture(const CPELView& v, DrawContext& dc, const display::Layout& l,
                         const display::PenSet& pens)
{
    // No two columns share a pixel, and filling a cell changes nothing in the
    // context but its pixels: the columns are painted side by side.
    const display::DisplayRange range{v.m_settings.m_dDbLow, v.m_settings.m_dDbHigh, v.m_settings.m_nColorMode, v.m_pBatchColors};
    analysis::ForEachPart(kColumns, analysis::WorkThreads(), [&](int begin, int end) {
        for (int c = begin; c < end; ++c)
            display::PaintRasterColumn(dc, l, v.m_dSpectrogram, c, range);
    });
    const int k = v.m_nCursorCol;
    const int j = v.m_nCursorLine;
    display::DrawProfile(dc, l, v.m_dSpectrogram, k, j, range, pens.trace, pens.marker);

    display::TraceExtremes extremes;
    if (v.m_settings.m_bShowTimeDomain) {
        const double* frame = v.m_dSamples + display::FrameStart(v.m_nHop, v.m_nBlockIndex, k);
        display::DrawTimeTrace(dc, l, frame, display::PaintZeroY(l), v.m_nTraceRangeMv);
        extremes = display::FindTraceExtremes(frame);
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
               display::ReadoutText(k, j, v.m_nHop, v.m_dSampleRate, v.m_dSpectrogram[k * kLines + j],
                                    {v.m_szUnit, strnlen(v.m_szUnit, sizeof v.m_szUnit)},
                                    v.m_dStartSeconds));
    if (v.m_settings.m_bShowTimeDomain)
        display::WriteMinMaxLine(dc, l, extremes);
}

// The picture's font of that height, the last drawing's while the height stays.
std::shared_ptr<const platform::Font> PictureFont(const CPELView& v, int height)
{
    std::shared_ptr<const platform::Font>& font = v.m_drawingCache.font;
    if (!font || font->Request().height != height)
        font = display::MakePictureFont(height);
    return font;
}

// The identification line, made again only when the test's names change.
const std::string& Identification(const CPELView& v)
{
    CPELView::DrawingCache& c = v.m_drawingCache;
    if (c.identification.empty() || c.testName != v.m_settings.m_strTestName || c.testNo != v.m_settings.m_strTestNo
        || c.pointNo != v.m_settings.m_strPointNo) {
        c.testName = v.m_settings.m_strTestName;
        c.testNo = v.m_settings.m_strTestNo;
        c.pointNo = v.m_settings.m_strPointNo;
        c.identification = display::IdentificationText(c.testName, c.testNo, c.pointNo);
    }
    return c.identification;
}

// Under the picture: the test's identification and, on paper and in the
// export, the date and time, the title and the host's icon.
void DrawTextLines(const CPELView& v, DrawContext& dc, const display::Layout& l, bool fixedLayout)
{
    const int left = l.plot.left + 4;
    const int base = l.panel.bottom;
    dc.TextOut(left, base + 2 * l.lh, Identification(v));
    if (!fixedLayout)
        return;
    dc.TextOut(left, base + 3 * l.lh, display::DateTimeText(display::CurrentLocalTime()));
    dc.TextOut(l.plot.left + 50, base + 4 * l.lh, "KOVA 语图分析");
    if (const platform::Bitmap* icon = v.m_pHostApp->Icon(130))
        display::DrawIcon(dc, l.plot.left + 5, base + 4 * l.lh, *icon);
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
        fixedLayout ? display::kFixedPicture : GetClientRect(), printing, m_settings.m_bShowTimeDomain != 0);
    const platform::Rect& rc = l.rc;
    const platform::Rect& p = l.plot;
    const int fontHeight = printing ? SetPrintMapping(dc, rc, l.lh)
                                    : display::ScreenFontHeight(dc.LogPixelsY());
    auto previousFont = dc.SelectFont(PictureFont(*this, fontHeight));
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
        : display::ScreenPens(m_clrGrid, m_clrWaveLine, m_clrCursor, m_settings.m_nColorMode);

    dc.SelectPen(pens.frame);
    dc.Rectangle(p.left - 1, p.top, p.right + 1, p.bottom + 1);
    DrawPlotScales(dc, l, m_nHop, m_dSampleRate, m_dStartSeconds);

    if (!fixedLayout)
        dc.SelectBrush(Brush::Solid(m_clrWaveBk));
    const bool running = g_bRunning.load() != 0;
    const bool hasData = m_nDataState > DATA_NONE;
    if (!running && hasData) {
        const platform::Rect strip = l.ProfileStrip();
        dc.Rectangle(strip.left, strip.top, strip.right, strip.bottom);
    }
    if (m_settings.m_bShowTimeDomain)
        display::DrawTimePanelFrame(dc, l, m_nTraceRangeMv, m_nHop, m_dSampleRate,
                                    m_nDataState == DATA_NONE);

    dc.SelectPen(pens.trace);
    if (hasData && running)
        DrawNewestColumns(*this, dc, l);
    else if (hasData)
        DrawCompletePicture(*this, dc, l, pens);

    dc.SelectPen(previousPen);
    dc.SelectBrush(previousBrush);

    DrawTextLines(*this, dc, l, fixedLayout);
    dc.SelectFont(previousFont);
}
