#pragma once

#include "display/Layout.h"
#include "display/PictureInput.h"
#include "platform/gfx/Bitmap.h"

// The picture of "存位图": the fixed layout, black on white, with the date,
// title and icon lines, in a bitmap of 1280 x 900 pixels.

// A bitmap of the export picture's size.
platform::Bitmap MakeExportCanvas();

// The export's layout, and the height of its font (the screen font's).
display::Layout ExportLayout(bool timeDomain);
int ExportFontHeight();

// The picture drawn into canvas, a bitmap that MakeExportCanvas made; the
// input has the export's layout and font.
platform::Bitmap DrawExportPicture(const display::PictureInput& in, platform::Bitmap canvas);
