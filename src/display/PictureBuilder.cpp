/*
 * Pairs references to a signal's data with parameters taken from the settings and the look, giving
 * DrawPicture the input for a finished picture.
 */
#include "display/PictureBuilder.h"

#include "state/PictureShape.h"

display::PictureInput display::BuildPictureInput(const Signal& signal, const AnalysisSettings& settings,
                                                 PictureLook look)
{
    // With hasData set and running clear, DrawPicture paints the complete raster. Fields not named
    // here keep their defaults, so traceRangeMv stays 0 until the caller sets it. The colour table
    // and the icon are held by pointer and must outlive the input too.
    return {
        .sources = {.spectrogram = signal.spectrogram,
                    .samples = signal.samples,
                    .columnMin = signal.columnMin,
                    .columnMax = signal.columnMax},
        .params = {
            .range = {settings.m_dDbLow, settings.m_dDbHigh, settings.m_nColorMode, look.perceptualColors},
            .layout = look.layout,
            .font = std::move(look.font),
            .fixedLayout = look.fixedLayout,
            .colours = look.colours,
            .hasData = true,
            .running = false,
            .liveColumn = kColumns,
            .cursorColumn = kStartCursorColumn,
            .cursorLine = kStartCursorLine,
            .timeDomain = settings.m_bShowTimeDomain != 0,
            .hop = signal.samples.m_nHop,
            .sampleRate = signal.sampleRate,
            .startSeconds = signal.startSeconds,
            .unitGbk = signal.Unit(),
            .identification = {},
            .localTime = look.fixedLayout ? look.localTime : std::tm{},
            .icon = look.fixedLayout ? look.icon : nullptr,
            .legend = look.legend,
        },
    };
}
