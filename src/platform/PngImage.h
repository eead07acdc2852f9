#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

class Bitmap;

// The bitmap as the bytes of a PNG file, top row first, the same pixels a
// .bmp of the bitmap carries: indexed when it has at most 256 colours (as
// the analysis picture has), 8-bit RGB otherwise; no alpha. Nullopt, with the
// image library's reason in *error, for a null bitmap or when encoding fails.
std::optional<std::vector<unsigned char>> EncodePng(const Bitmap& bitmap, std::string* error);

} // namespace platform
