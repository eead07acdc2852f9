#pragma once

#include "analysis/SelectionMeasures.h"
#include "display/Layout.h"
#include "display/Raster.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "state/SampleBuffer.h"
#include "state/SpectrogramMatrix.h"

#include <ctime>
#include <memory>
#include <span>
#include <string_view>

// Everything the analysis picture is drawn from, read-only: the picture is a
// function of this value and the context it is drawn into. Its sources are
// the data where it lives (nothing is copied): the input must not outlive
// them, and nothing may change them while a drawing reads them. Its
// parameters say how the data is shown: a value a caller may copy and change.
namespace display {

// The screen's colours; paper and the export draw black on white instead.
struct PictureColours {
    platform::ColorRef background = 0;
    platform::ColorRef panel = 0;       // profile strip and time panel
    platform::ColorRef trace = 0;       // profile curve, time trace, envelope
    platform::ColorRef grid = 0;        // frames and ticks
    platform::ColorRef text = 0;
    platform::ColorRef cursor = 0;
};

// The data drawn: references that must outlive the drawing.
struct PictureSources {
    const SpectrogramMatrix& spectrogram;
    const SampleBuffer& samples;              // the cursor column's frame
    // Each column's sample extremes, which a run draws as the envelope.
    std::span<const double> columnMin;
    std::span<const double> columnMax;
};

// How the data is drawn. The texts and the rows are views of what the
// builder's caller keeps (the settings, a drawing cache, a chosen analysis).
struct PictureParameters {
    DisplayRange range;
    // In the context's logical units; a printer context is already mapped.
    Layout layout;
    // The selected font for all texts, of the height the context needs.
    std::shared_ptr<const platform::Font> font;
    // Paper and export: black on white, with the date, title and icon lines.
    bool fixedLayout = false;
    PictureColours colours;

    bool hasData = false;                     // a run or a record has filled the matrix
    bool running = false;                     // only the newest columns are painted
    int liveColumn = 0;                       // the run's next column
    int cursorColumn = 0;
    int cursorLine = 0;
    // The cursor cell shown, in the complete picture: its crosshair and
    // readout, and its column's profile strip and time trace. Without it
    // only the raster and the scales show the data.
    bool cursorShown = true;

    bool timeDomain = false;                  // the time panel is shown
    int traceRangeMv = 0;                     // the panel's full scale
    int hop = 0;
    double sampleRate = 0.0;
    double startSeconds = 0.0;                // where the time scales start
    std::string_view unitGbk;                 // the readout's unit

    std::string_view identification;          // the test's names
    std::tm localTime{};                      // on paper and in the export
    const platform::Bitmap* icon = nullptr;   // the host's, on paper and in the export

    bool legend = false;                      // the colour bar of the range (Legend.h)

    // An analysis of the analyst's choice: each row's centre frequency,
    // which the readout gives, and the round frequencies the scale labels
    // instead of its six. Empty: row r is line r of 1024 points.
    std::span<const double> rowHz{};
    std::span<const double> labelHz{};
    // The profile strip's long-term curves over all columns besides the
    // cursor column's: the mean power and the maximum (peak hold), each
    // 407 levels in dB; empty: not drawn.
    std::span<const double> meanProfile{};
    std::span<const double> maxProfile{};
    // Boxes drawn over the raster in the crosshair's colour, each with its
    // number and the beginning of its annotation; empty: none.
    std::span<const analysis::SelectionBox> boxes{};
    // The box at this index is marked by a second edge inside its own; -1: none.
    int selectedBox = -1;
};

struct PictureInput {
    PictureSources sources;
    PictureParameters params;
};

} // namespace display
