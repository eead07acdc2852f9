#pragma once

#include "platform/Bitmap.h"

class CPELView;

namespace display {

// The bitmap a paint or a copy builds the picture in, of the client size:
// the view's own, kept from one drawing to the next and made anew when the
// size changes, so that a live run's strip paints allocate nothing.
platform::Bitmap& OffScreenBitmap(CPELView& view);

} // namespace display
