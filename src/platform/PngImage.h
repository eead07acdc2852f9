#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

class Bitmap;

// The bitmap as the bytes of a PNG file: 8-bit RGB, no alpha, top row
// first, the same pixels a .bmp of the bitmap carries. Nullopt, with the
// image library's reason in *error, for a null bitmap or when encoding fails.
std::optional<std::vector<unsigned char>> EncodePng(const Bitmap& bitmap, std::string* error);

} // namespace platform
