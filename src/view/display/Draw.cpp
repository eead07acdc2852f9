// The view's picture: OnDraw reads the colours, maps a printer's page, takes
// the font and the identification line from the drawing cache, and hands
// the view's signal and state as a read-only input to the picture.

#include "display/DrawTools.h"
#include "display/Labels.h"
#include "display/Layout.h"
#include "display/Picture.h"
#include "display/PictureBuilder.h"
#include "view/display/ViewPicture.h"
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

// The identification line. An audio file is no record of the
// identification: it is named by its file's name, as render names it.
const std::string& Identification(const CPELView& v)
{
    const bool audio = v.m_shown.kind == platform::ShownData::Kind::AudioFile;
    const AnalysisSettings& s = v.m_settings;
    const std::string_view name = audio ? platform::NamePart(v.m_shown.name) : std::string_view(s.m_strTestName);
    const std::string_view no = audio ? std::string_view() : std::string_view(s.m_strTestNo);
    const std::string_view point = audio ? std::string_view() : std::string_view(s.m_strPointNo);
    return v.m_drawingCache.Identification(name, no, point);
}

} // namespace

display::PictureInput display::PictureInputOf(const CPELView& v, const display::Layout& l, bool fixedLayout,
                                              std::shared_ptr<const platform::Font> font)
{
    display::PictureInput in = display::BuildPictureInput(
        v.m_signal, v.m_settings,
        {.layout = l,
         .font = std::move(font),
         .fixedLayout = fixedLayout,
         .colours = {.background = v.m_clrBk,
                     .panel = v.m_clrWaveBk,
                     .trace = v.m_clrWaveLine,
                     .grid = v.m_clrGrid,
                     .text = v.m_clrText,
                     .cursor = v.m_clrCursor},
         .perceptualColors = v.m_pPerceptualColors,
         .legend = v.m_bLegend,
         .icon = fixedLayout ? v.m_pHostApp->Icon(130) : nullptr,
         .localTime = fixedLayout ? display::CurrentLocalTime() : std::tm{}});
    display::PictureParameters& p = in.params;
    p.hasData = v.m_nDataState > DATA_NONE;
    p.running = g_bRunning.load() != 0;
    p.liveColumn = v.m_nLiveColumn;
    p.cursorColumn = v.m_nCursorCol;
    p.cursorLine = v.m_nCursorLine;
    p.traceRangeMv = v.m_nTraceRangeMv;
    p.identification = Identification(v);
    if (v.m_chosen.rowsChosen)
        p.rowHz = v.m_chosen.rows;
    p.labelHz = v.m_chosen.labels;
    p.meanProfile = v.m_chosen.meanProfile;
    p.maxProfile = v.m_chosen.maxProfile;
    if (!p.running)
        p.boxes = v.m_boxes;
    p.selectedBox = v.m_nSelectedBox;
    return in;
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
    display::DrawPicture(dc, display::PictureInputOf(*this, l, fixedLayout, m_drawingCache.Font(fontHeight)));
}
