// The host's picture style: a perceptual colour map and the legend, for
// every picture the view draws.

#include "display/Legend.h"
#include "display/PerceptualMaps.h"
#include "view/PELView.h"

#include "platform/window/Window.h"

void CPELView::SetPictureStyle(const platform::PictureStyle& style)
{
    const std::optional<display::PerceptualMap> map = display::PerceptualMapNamed(style.colourMap);
    m_pPerceptualColors = map ? &display::PerceptualColors(*map) : nullptr;
    m_bLegend = style.legend;
    if (platform::Window* window = GetWindow())
        window->Invalidate();
}

platform::Rect CPELView::PictureRect() const
{
    platform::Rect r = GetClientRect();
    // A window too low for both keeps the picture and goes without the band.
    if (m_bLegend && r.Height() > 2 * display::kLegendBandHeight)
        r.bottom -= display::kLegendBandHeight;
    return r;
}
