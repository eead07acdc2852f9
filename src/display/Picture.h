#pragma once

#include "display/PictureInput.h"
#include "platform/gfx/DrawContext.h"

namespace display {

// The complete analysis picture drawn from `in` into dc: background, frame
// and scales, the raster (during a run only its newest columns), the cursor
// cell's profile, trace, crosshair and readout (unless the cursor is not
// shown), the text lines below, and the legend when it is asked for.
// Reads nothing but its input and changes nothing but dc's pixels; dc's pen,
// brush and font are put back at the end.
void DrawPicture(platform::DrawContext& dc, const PictureInput& in);

} // namespace display

namespace display {

// The cursor moved from (oldColumn, oldLine) to in's cursor cell on the
// screen's picture as the full paint left it: the pixels under the old
// crosshair go back to the raster, and the crosshair, the readout, the
// profile strip and, when the column changed, the time panel are drawn
// anew. Reads nothing but its input and changes nothing but dc's pixels.
void RedrawCursor(platform::DrawContext& dc, const PictureInput& in, int oldColumn, int oldLine);

} // namespace display
