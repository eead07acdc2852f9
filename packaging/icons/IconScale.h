#pragma once

#include "platform/gfx/Bitmap.h"

namespace packaging {

// The picture at size x size, each new pixel the mean of the old ones it
// covers, weighted by how much of each it covers: a whole multiple repeats
// each pixel as a block, half the size averages each 2 x 2 square, and
// sizes in between blend only at the edges of the old pixels.
platform::Bitmap ScaledSquare(const platform::Bitmap& picture, int size);

} // namespace packaging
