/*
 * Owns the pixel block of a picture and copies, moves, compares and fills it. Width and height
 * determine the size of the block, so they are set before it is allocated and reset when it is
 * moved away. A null bitmap has zero sizes and no block.
 */
#include "platform/gfx/Bitmap.h"

#include <algorithm>
#include <utility>

namespace platform {

// A size that is zero or negative in either direction gives a null bitmap.
Bitmap::Bitmap(int width, int height, Pixel fill)
{
    if (width <= 0 || height <= 0)
        return;
    m_width = width;
    m_height = height;
    const std::size_t bytes = PixelCount() * sizeof(Pixel);
    m_pixels = {static_cast<Pixel*>(AllocateLargeZeroed(bytes)), LargeFree<Pixel>{bytes}};
    if (fill != 0)
        Fill(fill);
}

Bitmap::Bitmap(const Bitmap& other)
    : m_width(other.m_width), m_height(other.m_height)
{
    if (!other.m_pixels)
        return;
    const std::size_t bytes = PixelCount() * sizeof(Pixel);
    // Not zeroed, since the copy overwrites every pixel.
    m_pixels = {static_cast<Pixel*>(AllocateLarge(bytes)), LargeFree<Pixel>{bytes}};
    std::copy_n(other.m_pixels.get(), PixelCount(), m_pixels.get());
}

Bitmap& Bitmap::operator=(const Bitmap& other)
{
    // The copy is finished before the old pixels are given up.
    if (this != &other)
        *this = Bitmap(other);
    return *this;
}

Bitmap::Bitmap(Bitmap&& other) noexcept
    : m_width(std::exchange(other.m_width, 0)), m_height(std::exchange(other.m_height, 0)),
      m_pixels(std::move(other.m_pixels))
{
}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept
{
    m_width = std::exchange(other.m_width, 0);
    m_height = std::exchange(other.m_height, 0);
    m_pixels = std::move(other.m_pixels);
    return *this;
}

bool operator==(const Bitmap& a, const Bitmap& b)
{
    // Sizes are compared first, so b has as many pixels as the range of a.
    return a.m_width == b.m_width && a.m_height == b.m_height
        && std::equal(a.m_pixels.get(), a.m_pixels.get() + a.PixelCount(), b.m_pixels.get());
}

void Bitmap::Fill(Pixel p)
{
    std::fill_n(m_pixels.get(), PixelCount(), p);
}

} // namespace platform
