#include "host/HostIcon.h"

namespace host {

// A small spectrogram: dark ridges rising on a light ground inside a frame,
// which stays legible in the black-on-white export picture.
platform::Bitmap MakeApplicationIcon()
{
    constexpr int kSize = 32;
    constexpr platform::Pixel kFrame = 0x00000000;
    constexpr platform::Pixel kGround = 0x00FFFFFF;
    constexpr platform::Pixel kRidge = 0x00203080;
    constexpr platform::Pixel kHarmonic = 0x008090C0;

    platform::Bitmap icon(kSize, kSize, kGround);
    for (int i = 0; i < kSize; ++i) {
        icon.Set(i, 0, kFrame);
        icon.Set(i, kSize - 1, kFrame);
        icon.Set(0, i, kFrame);
        icon.Set(kSize - 1, i, kFrame);
    }
    for (int x = 3; x < kSize - 3; ++x) {
        const int fundamental = 24 - x / 3;      // a slow upward sweep
        icon.Set(x, fundamental, kRidge);
        icon.Set(x, fundamental + 1, kRidge);
        icon.Set(x, fundamental - 8, kHarmonic);
        icon.Set(x, 26, kRidge);                 // a steady low tone
    }
    return icon;
}

} // namespace host
