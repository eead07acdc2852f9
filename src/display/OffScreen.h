#pragma once

#include "platform/Bitmap.h"
#include "platform/Geometry.h"

namespace display {

// The bitmap a paint or a copy builds the picture in, of the client size.
// One is kept per thread from one drawing to the next and made anew when
// the size changes, so that a live run's strip paints allocate nothing;
// the view points m_pMemBitmap at it only while it draws.
platform::Bitmap& OffScreenBitmap(const platform::Rect& client);

} // namespace display
