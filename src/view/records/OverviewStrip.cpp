// The whole of an audio file for a host's overview strip: the command
// line's overview (LoadAudioOverview) in the view's colours, a pixel a cell.

#include "display/Raster.h"
#include "records/SignalLoad.h"
#include "view/PELView.h"

#include <algorithm>
#include <memory>

std::function<platform::Bitmap()> CPELView::AudioOverviewMaker(const std::string& path, int channel,
                                                               int rows) const
{
    // A copy of what the colours are now: the maker runs apart from the view.
    const display::DisplayRange range{m_settings.m_dDbLow, m_settings.m_dDbHigh, m_settings.m_nColorMode,
                                      m_pPerceptualColors};
    rows = std::clamp(rows, 1, kLines);
    return [path, channel, rows, range] {
        const auto overview = Signal::Fresh();
        if (!LoadAudioOverview(path, {channel, 0.0, analysis::WindowFunction::Rect}, analysis::Summary::Mean,
                               *overview)
                 .empty())
            return platform::Bitmap();
        platform::Bitmap strip(kColumns, rows);
        for (int c = 0; c < kColumns; ++c) {
            const auto column = overview->spectrogram.Column(c);
            for (int y = 0; y < rows; ++y) {
                // Row y (from the bottom) holds lines [y * 407 / rows, (y + 1) * 407 / rows).
                const auto first = column.begin() + y * kLines / rows;
                const auto last = column.begin() + std::max((y + 1) * kLines / rows, y * kLines / rows + 1);
                const double loudest = *std::max_element(first, last);
                strip.Set(c, rows - 1 - y, platform::PixelFromColor(display::CellColor(loudest, range)));
            }
        }
        return strip;
    };
}

std::optional<std::pair<double, double>> CPELView::AudioOverviewBand(const platform::FrequencyBand& band) const
{
    // The band shown in Hz: all of itself, as the rows show it.
    const std::optional<platform::FrequencyBand> shown = BandBetween(band, 0.0, 1.0);
    if (!shown)
        return std::nullopt;
    // The strip's rows hold the picture's lines, line k at k * rate / frame.
    const double top = kLines * m_dSampleRate / kFrame;
    return std::pair{std::clamp(shown->lowHz / top, 0.0, 1.0), std::clamp(shown->highHz / top, 0.0, 1.0)};
}
