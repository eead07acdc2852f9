#pragma once

#include "display/PictureInput.h"
#include "state/AnalysisSettings.h"
#include "state/Signal.h"

#include <array>
#include <ctime>
#include <memory>

namespace display {

// How a picture looks, beside what it shows: its layout and font, the
// screen's colours or paper's, the colour map and the legend, and what the
// fixed layout carries (the host's icon, the date line's time).
struct PictureLook {
    Layout layout;
    std::shared_ptr<const platform::Font> font;
    bool fixedLayout = false;
    PictureColours colours;
    const std::array<platform::ColorRef, 256>* perceptualColors = nullptr;   // null: the colour mode's
    bool legend = false;
    const platform::Bitmap* icon = nullptr;
    std::tm localTime{};
};

// The picture of the signal as the settings and the look show it, as the
// window shows it just after a load: data held, nothing running, the cursor
// at its start; the time panel's full scale and the identification line are
// the caller's to give. The input refers to the signal: it must not outlive it.
PictureInput BuildPictureInput(const Signal& signal, const AnalysisSettings& settings, PictureLook look);

} // namespace display
