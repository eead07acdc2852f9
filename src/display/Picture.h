#pragma once

#include "display/PictureInput.h"
#include "platform/DrawContext.h"

namespace display {

// The complete analysis picture drawn from `in` into dc: background, frame
// and scales, the raster (during a run only its newest columns), the cursor
// cell's profile, trace, crosshair and readout, and the text lines below.
// Reads nothing but its input and changes nothing but dc's pixels; dc's pen,
// brush and font are put back at the end.
void DrawPicture(platform::DrawContext& dc, const PictureInput& in);

} // namespace display
