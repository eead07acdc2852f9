#pragma once

#include "export/ExportPicture.h"

class CPELView;

// The view's export picture, drawn as the view draws (its colours read
// anew, its font and identification line from the drawing cache) into
// canvas. Nothing else of the view's state changes.
platform::Bitmap DrawExportPicture(CPELView& view, platform::Bitmap canvas = MakeExportCanvas());
