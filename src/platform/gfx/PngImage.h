#pragma once

#include "platform/gfx/DeflateStrips.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

class Bitmap;

// The bitmap as the bytes of a PNG file, top row first, the same pixels a
// .bmp of the bitmap carries, marked as sRGB: indexed when it has at most
// 256 colours (as the analysis picture has), with as few bits per index as
// the colours need (1, 2, 4 or 8), 8-bit RGB otherwise; no alpha. Nullopt,
// with the reason in *error, for a null bitmap or when encoding fails. Its
// rows are indexed in bands and compressed in strips by runParts, on the
// threads it has; the file is the same on any number of threads.
std::optional<std::vector<unsigned char>> EncodePng(const Bitmap& bitmap, std::string* error,
                                                    const PartRunner& runParts = {});

} // namespace platform
