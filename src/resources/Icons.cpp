// The module's own pictures: the analysis window's icon (903 and 904, one
// picture for both languages) and the parameter dialog's icon (143).

#include "resources/ModuleResources.h"

namespace resources {

namespace {

constexpr int kSize = 32;

// A coloured spectrogram on black: a rising tone with a harmonic over a
// steady hum, in the rainbow of the default colour map.
platform::Bitmap WindowIcon()
{
    constexpr platform::Pixel kBorder = 0x00808080;
    constexpr platform::Pixel kBands[] = {0x000000FF, 0x00FFFF00, 0x0000FF00, 0x000000FF};
    platform::Bitmap icon(kSize, kSize, 0x00000000);
    for (int i = 0; i < kSize; ++i) {
        icon.Set(i, 0, kBorder);
        icon.Set(i, kSize - 1, kBorder);
        icon.Set(0, i, kBorder);
        icon.Set(kSize - 1, i, kBorder);
    }
    for (int x = 2; x < kSize - 2; ++x) {
        const int tone = 24 - x / 2;
        icon.Set(x, tone, 0x00FF0000);
        icon.Set(x, tone + 1, kBands[x % 4]);
        icon.Set(x, tone / 2 + 2, 0x00FFFF00);
        icon.Set(x, 28, 0x0000FF00);
    }
    return icon;
}

// Three slider knobs on their tracks: the settings of a measurement.
platform::Bitmap ParameterIcon()
{
    constexpr platform::Pixel kTrack = 0x00404040;
    constexpr platform::Pixel kKnob = 0x000060C0;
    platform::Bitmap icon(kSize, kSize, 0x00FFFFFF);
    const int knobs[3] = {8, 20, 13};
    for (int k = 0; k < 3; ++k) {
        const int x = 6 + k * 10;
        for (int y = 3; y < kSize - 3; ++y)
            icon.Set(x, y, kTrack);
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                icon.Set(x + dx, knobs[k] + dy, kKnob);
    }
    return icon;
}

} // namespace

std::map<int, platform::Bitmap> ModuleIcons()
{
    return {{kChineseTemplate, WindowIcon()}, {kEnglishTemplate, WindowIcon()},
            {kParameterIcon, ParameterIcon()}};
}

} // namespace resources
