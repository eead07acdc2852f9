#pragma once

#include "cli/render/ChosenPicture.h"
#include "cli/render/RenderOptions.h"
#include "platform/gfx/Bitmap.h"
#include "records/SignalLoad.h"
#include "state/AnalysisSettings.h"

#include <ctime>
#include <optional>

// The picture of one loaded signal as the analysis window shows it just
// after the load: the cursor in the middle, nothing running.

// What every picture of a render shares: the host's icon, which the export
// picture carries, the device's full scale, the time panel's, and the date
// line's time when it is fixed (else the clock's at each picture).
struct PictureSurroundings {
    const platform::Bitmap* icon = nullptr;
    int traceRangeMv = 0;
    std::optional<std::tm> date;
    const analysis::Calibration* calibration = nullptr;   // --calibration, read once
};

// The settings the picture is drawn with: the display options applied to
// start as the parameter dialog and F9 apply them. An audio file's range is
// fitted as F9 fits it unless the options give one; a record keeps the
// range of the settings.
AnalysisSettings PictureSettings(AnalysisSettings start, const RenderOptions& options, const Signal& signal,
                                 bool audio);

// Drawn in the export picture into canvas (MakeExportCanvas), or, when the
// options give a size, in the screen layout and colours of a window of
// that size, with the legend's band under it when the legend is asked for;
// with the rows, labels and profiles of the analyst's choices.
platform::Bitmap DrawSignalPicture(const Signal& signal, const AnalysisSettings& settings,
                                   const RenderOptions& options, const PictureSurroundings& surroundings,
                                   const ChosenView& chosen, platform::Bitmap canvas);
