#pragma once

#include "platform/Bitmap.h"

class CPELView;

// A bitmap of the export picture's size (1280 x 900 pixels).
platform::Bitmap MakeExportCanvas();

// The picture of "存位图": the fixed export layout drawn into canvas, a
// bitmap that MakeExportCanvas made. Nothing of the view's state changes.
platform::Bitmap DrawExportPicture(CPELView& view, platform::Bitmap canvas = MakeExportCanvas());
