#pragma once

#include "display/PictureInput.h"
#include "platform/gfx/DrawContext.h"

namespace display {

// The input's boxes over the raster, in the pen's colour: each one's edges,
// clipped to the plot, and in its top left corner its number with the first
// characters of its annotation.
void DrawSelectionBoxes(platform::DrawContext& dc, const PictureInput& in, const platform::Pen& pen);

} // namespace display
