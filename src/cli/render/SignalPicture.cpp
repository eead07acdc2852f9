/*
 * Settles the analysis settings of a signal's picture and draws it as a bitmap. PictureSettings
 * lays the command line's choices over the starting settings, and DrawSignalPicture takes settings
 * such as these to draw one of two forms: the fixed export layout, or a window layout of a given
 * width and height. Both forms get their content from InputOf, so a new choice for the picture is
 * passed on there once.
 */
#include "cli/render/SignalPicture.h"

#include "display/DrawTools.h"
#include "display/Labels.h"
#include "display/Legend.h"
#include "display/Picture.h"
#include "display/PictureBuilder.h"
#include "export/ExportPicture.h"
#include "host/ColorKeys.h"
#include "platform/gfx/DrawContext.h"

#include <string_view>

namespace {

// The screen colours of a host without a profile: each key's fallback.
display::PictureColours FallbackColours()
{
    // A key that is not in the table gives colour 0 rather than an error, so a misspelt key shows
    // only in the picture.
    const auto colour = [](std::string_view key) {
        for (const host::ColourKey& k : host::kColourKeys)
            if (key == k.key)
                return k.fallback;
        return platform::ColorRef{0};
    };
    return {.background = colour("clrBk"),
            .panel = colour("clrWaveBk"),
            .trace = colour("clrWaveLine"),
            .grid = colour("clrGrid"),
            .text = colour("clrText"),
            .cursor = colour("clrCursor")};
}

// Gathers what either form of picture draws. Parts of the result may refer to the arguments, as
// rowHz does to chosen.rows, so it should be used up while they live; both callers pass it
// straight to the drawing call.
display::PictureInput InputOf(const Signal& signal, const AnalysisSettings& settings,
                              const RenderOptions& options, const PictureSurroundings& surroundings,
                              const ChosenView& chosen, const display::Layout& layout, bool fixedLayout,
                              int fontHeight, const std::string& identification)
{
    display::PictureInput in = display::BuildPictureInput(
        signal, settings,
        {.layout = layout,
         .font = display::MakePictureFont(fontHeight),
         .fixedLayout = fixedLayout,
         .colours = FallbackColours(),
         .perceptualColors = options.map ? &display::PerceptualColors(*options.map) : nullptr,
         .legend = options.legend,
         .icon = surroundings.icon,
         .localTime = !fixedLayout ? std::tm{} : surroundings.date ? *surroundings.date : display::CurrentLocalTime()});
    display::PictureParameters& p = in.params;
    p.cursorShown = options.cursor;
    p.traceRangeMv = surroundings.traceRangeMv;
    p.identification = identification;
    // An empty span stands for rows that were not chosen, the same convention as in
    // MeasureSelections.
    p.rowHz = chosen.rowsChosen ? std::span<const double>(chosen.rows) : std::span<const double>();
    p.labelHz = chosen.labels;
    p.meanProfile = chosen.meanProfile;
    p.maxProfile = chosen.maxProfile;
    p.boxes = chosen.boxes;
    return in;
}

} // namespace

// Options that were not given leave the starting value as it is. The order matters: the range is
// set first, and a fit to the spectrogram comes last because it replaces that range.
AnalysisSettings PictureSettings(AnalysisSettings start, const RenderOptions& options, const Signal& signal,
                                 bool audio)
{
    AnalysisSettings settings = std::move(start);
    settings.m_dDbLow = options.dbLow.value_or(settings.m_dDbLow);
    settings.m_dDbHigh = options.dbHigh.value_or(settings.m_dDbHigh);
    // LOW may equal HIGH, as in --range 40,40, which would leave a range of no width.
    settings.WidenEmptyRange();
    settings.m_nColorMode = options.colorMode.value_or(settings.m_nColorMode);
    if (options.timePanel)
        settings.m_bShowTimeDomain = 1;
    // An audio file is fitted unless a range was given; a record keeps its starting range unless
    // --fit asks otherwise.
    if (options.fit || (audio && !options.dbLow))
        settings.FitRange(signal.spectrogram);
    return settings;
}

// A width of 0 or less chooses the export form, drawn on the canvas passed in. Otherwise the
// canvas is not used and a new bitmap is made.
platform::Bitmap DrawSignalPicture(const Signal& signal, const AnalysisSettings& settings,
                                   const RenderOptions& options, const PictureSurroundings& surroundings,
                                   const ChosenView& chosen, platform::Bitmap canvas)
{
    const std::string identification =
        display::IdentificationText(settings.m_strTestName, settings.m_strTestNo, settings.m_strPointNo);
    const bool timeDomain = settings.m_bShowTimeDomain != 0;
    if (options.width <= 0) {
        return DrawExportPicture(InputOf(signal, settings, options, surroundings, chosen, ExportLayout(timeDomain), true,
                                         ExportFontHeight(), identification),
                                 std::move(canvas));
    }

    // The legend takes a band of its own under the window's picture.
    const display::Layout layout =
        display::ComputeLayout({0, 0, options.width, options.height}, false, timeDomain);
    // With a legend the picture grows down to the legend's lower edge, so the given height stays
    // that of the window part alone.
    const int height = options.legend ? display::LegendBox(layout, false).bottom : options.height;
    platform::Bitmap picture(options.width, height);
    platform::DrawContext memory;
    // The device must be attached before drawing, since the font height below is worked out from
    // the context's dots per inch.
    memory.AttachDevice();
    platform::Bitmap* previous = memory.SelectBitmap(&picture);
    display::DrawPicture(memory, InputOf(signal, settings, options, surroundings, chosen, layout, false,
                                         display::ScreenFontHeight(memory.LogPixelsY()), identification));
    // The context holds a pointer to picture, so the earlier bitmap is put back before picture is
    // returned and the context ends.
    memory.SelectBitmap(previous);
    return picture;
}
