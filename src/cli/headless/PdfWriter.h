#pragma once

#include "platform/gfx/Bitmap.h"

#include <string>
#include <vector>

namespace cli {

// Writes pages of a print as a PDF file: each page one RGB image at the
// given resolution, filling a page of the raster's size (run-length coded,
// which keeps the mostly white pages small). False when the file cannot be
// written completely.
bool WritePdf(const std::string& path, const std::vector<platform::Bitmap>& pages, int dpi);

// The PDF run-length coding of a byte string, with its end mark.
std::vector<unsigned char> RunLengthEncode(const std::vector<unsigned char>& bytes);

} // namespace cli
