#pragma once

#include <cstdint>

namespace platform {

// A colour value as the module stores it: red in bits 0-7, green in 8-15,
// blue in 16-23 (0x00BBGGRR).
using ColorRef = std::uint32_t;

constexpr ColorRef Rgb(int r, int g, int b)
{
    return static_cast<ColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(ColorRef c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(ColorRef c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(ColorRef c) { return static_cast<int>((c >> 16) & 0xFF); }

// A pixel as a Bitmap stores it: 0x00RRGGBB, which is the byte order
// blue, green, red, 0 of a 32-bit device-independent bitmap.
using Pixel = std::uint32_t;

constexpr Pixel PixelFromColor(ColorRef c)
{
    return static_cast<Pixel>(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
}
constexpr ColorRef ColorFromPixel(Pixel p)
{
    return static_cast<ColorRef>(((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF));
}

} // namespace platform
