#pragma once

#include "platform/Bitmap.h"

class CPELView;

// The picture of "存位图": the fixed export layout drawn into a bitmap of
// 1280 x 900 pixels. Nothing of the view's state changes.
platform::Bitmap DrawExportPicture(CPELView& view);
