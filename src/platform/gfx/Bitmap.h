#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"
#include "platform/speed/LargeMemory.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

// A 32-bit picture in memory, top row first. Each pixel is 0x00RRGGBB, so
// the rows can be handed to an image class or a bitmap file as they are.
class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height, Pixel fill = 0);
    Bitmap(const Bitmap& other);
    Bitmap& operator=(const Bitmap& other);
    Bitmap(Bitmap&& other) noexcept;   // leaves other null
    Bitmap& operator=(Bitmap&& other) noexcept;
    ~Bitmap() = default;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Stride() const { return m_width; } // in pixels
    int BitsPerPixel() const { return 32; }
    bool IsNull() const { return m_width <= 0 || m_height <= 0; }
    Rect Bounds() const { return {0, 0, m_width, m_height}; }

    Pixel* Row(int y) { return m_pixels.get() + static_cast<std::size_t>(y) * m_width; }
    const Pixel* Row(int y) const { return m_pixels.get() + static_cast<std::size_t>(y) * m_width; }
    Pixel At(int x, int y) const { return Row(y)[x]; }
    ColorRef ColorAt(int x, int y) const { return ColorFromPixel(At(x, y)); }
    void Set(int x, int y, Pixel p) { Row(y)[x] = p; }
    void Fill(Pixel p);

    friend bool operator==(const Bitmap& a, const Bitmap& b);

private:
    std::size_t PixelCount() const { return static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height); }

    int m_width = 0;
    int m_height = 0;
    // The pixels come zeroed (AllocateLargeZeroed): a bitmap of black, the
    // usual start, needs no fill of its own.
    std::unique_ptr<Pixel[], LargeFree<Pixel>> m_pixels;
};

} // namespace platform
