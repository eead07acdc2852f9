// The whole of an audio file for a host's overview strip: the command
// line's overview (LoadAudioOverview) in the view's colours, a pixel a cell.

#include "display/Raster.h"
#include "records/SignalLoad.h"
#include "view/PELView.h"

#include <memory>

std::function<platform::Bitmap()> CPELView::AudioOverviewMaker(const std::string& path, int channel) const
{
    // A copy of what the colours are now: the maker runs apart from the view.
    const display::DisplayRange range{m_settings.m_dDbLow, m_settings.m_dDbHigh, m_settings.m_nColorMode,
                                      m_pPerceptualColors};
    return [path, channel, range] {
        const auto overview = std::make_unique<Signal>();
        if (!LoadAudioOverview(path, {channel, 0.0, analysis::WindowFunction::Rect}, analysis::Summary::Mean,
                               *overview)
                 .empty())
            return platform::Bitmap();
        platform::Bitmap strip(kColumns, kLines);
        for (int c = 0; c < kColumns; ++c) {
            const auto column = overview->spectrogram.Column(c);
            for (int r = 0; r < kLines; ++r)
                strip.Set(c, kLines - 1 - r, platform::PixelFromColor(display::CellColor(column[r], range)));
        }
        return strip;
    };
}
