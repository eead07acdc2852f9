#pragma once

#include "platform/window/Print.h"

class QPrinter;

namespace desktop {

// Prints every page of the job on the printer: each page drawn by the
// module into a raster of the printable area at the printer's resolution
// (at most 600 dpi; 300 dpi for a PDF file, which has none of its own),
// which then covers that area. False when the printer could not be opened
// or a page could not be drawn.
bool PrintPages(platform::PrintJob& job, QPrinter& printer);

} // namespace desktop
