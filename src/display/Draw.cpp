// The view's picture: OnDraw reads the colours, maps a printer's page, takes
// the font and the identification line from the drawing cache, and hands
// the view's state as a read-only input to the picture.

#include "display/DrawTools.h"
#include "display/Labels.h"
#include "display/Layout.h"
#include "display/Picture.h"
#include "display/ViewPicture.h"
#include "view/PELView.h"

#include "host/ColorKeys.h"
#include "platform/text/PathParts.h"

#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

namespace {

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

// The picture's font of that height, the last drawing's while the height stays.
std::shared_ptr<const platform::Font> PictureFont(const CPELView& v, int height)
{
    std::shared_ptr<const platform::Font>& font = v.m_drawingCache.font;
    if (!font || font->Request().height != height)
        font = display::MakePictureFont(height);
    return font;
}

// The identification line, made again only when the names change. An
// audio file is no record of the identification: it is named by its file's
// name, as render names it.
const std::string& Identification(const CPELView& v)
{
    const bool audio = v.m_shown.kind == platform::ShownData::Kind::AudioFile;
    const AnalysisSettings& s = v.m_settings;
    const std::string_view name = audio ? platform::NamePart(v.m_shown.name) : std::string_view(s.m_strTestName);
    const std::string_view no = audio ? std::string_view() : std::string_view(s.m_strTestNo);
    const std::string_view point = audio ? std::string_view() : std::string_view(s.m_strPointNo);
    CPELView::DrawingCache& c = v.m_drawingCache;
    if (c.identification.empty() || c.testName != name || c.testNo != no || c.pointNo != point) {
        c.testName = name;
        c.testNo = no;
        c.pointNo = point;
        c.identification = display::IdentificationText(c.testName, c.testNo, c.pointNo);
    }
    return c.identification;
}

} // namespace

display::PictureInput display::PictureInputOf(const CPELView& v, const display::Layout& l, bool fixedLayout,
                                     std::shared_ptr<const platform::Font> font)
{
    const AnalysisSettings& s = v.m_settings;
    return {
        .spectrogram = v.m_dSpectrogram,
        .samples = v.m_dSamples,
        .columnMin = v.m_dColMin,
        .columnMax = v.m_dColMax,
        .range = {s.m_dDbLow, s.m_dDbHigh, s.m_nColorMode, v.m_pPerceptualColors},
        .layout = l,
        .font = std::move(font),
        .fixedLayout = fixedLayout,
        .colours = {.background = v.m_clrBk,
                    .panel = v.m_clrWaveBk,
                    .trace = v.m_clrWaveLine,
                    .grid = v.m_clrGrid,
                    .text = v.m_clrText,
                    .cursor = v.m_clrCursor},
        .hasData = v.m_nDataState > DATA_NONE,
        .running = g_bRunning.load() != 0,
        .liveColumn = v.m_nLiveColumn,
        .cursorColumn = v.m_nCursorCol,
        .cursorLine = v.m_nCursorLine,
        .timeDomain = s.m_bShowTimeDomain != 0,
        .traceRangeMv = v.m_nTraceRangeMv,
        .hop = v.m_nHop,
        .sampleRate = v.m_dSampleRate,
        .startSeconds = v.m_dStartSeconds,
        .unitGbk = {v.m_szUnit, strnlen(v.m_szUnit, sizeof v.m_szUnit)},
        .identification = Identification(v),
        .localTime = fixedLayout ? display::CurrentLocalTime() : std::tm{},
        .icon = fixedLayout ? v.m_pHostApp->Icon(130) : nullptr,
        .legend = v.m_bLegend,
        .boxes = g_bRunning.load() != 0 ? std::span<const analysis::SelectionBox>() : v.m_boxes,
        .selectedBox = v.m_nSelectedBox,
    };
}

void CPELView::OnDraw(platform::DrawContext* pDC)
{
    DrawContext& dc = *pDC;
    ReadViewColors(*this);

    const bool printing = dc.IsPrinting();
    const bool fixedLayout = printing || m_bExportDraw != 0;
    if (printing)
        dc.SetMapMode(platform::MapMode::Anisotropic);

    const display::Layout l = display::ComputeLayout(
        fixedLayout ? display::kFixedPicture : PictureRect(), printing, m_settings.m_bShowTimeDomain != 0);
    const int fontHeight = printing ? SetPrintMapping(dc, l.rc, l.lh)
                                    : display::ScreenFontHeight(dc.LogPixelsY());
    display::DrawPicture(dc, display::PictureInputOf(*this, l, fixedLayout, PictureFont(*this, fontHeight)));
}
