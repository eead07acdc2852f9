#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Geometry.h"

namespace display {

// The bitmap a paint or a copy builds the picture in, of the client size:
// `kept`, from one drawing to the next, made anew when the size changes, so
// that a live run's strip paints allocate nothing.
inline platform::Bitmap& OffScreenBitmap(platform::Bitmap& kept, const platform::Rect& client)
{
    if (kept.Width() != client.Width() || kept.Height() != client.Height())
        kept = platform::Bitmap(client.Width(), client.Height());
    return kept;
}

} // namespace display
