#include "platform/gfx/Bitmap.h"

#include <algorithm>

namespace platform {

// A size that is zero or negative in either direction gives a null bitmap.
Bitmap::Bitmap(int width, int height, Pixel fill)
{
    if (width <= 0 || height <= 0)
        return;
    m_width = width;
    m_height = height;
    m_pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
}

void Bitmap::Fill(Pixel p)
{
    std::fill(m_pixels.begin(), m_pixels.end(), p);
}

} // namespace platform
