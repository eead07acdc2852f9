#pragma once

#include "platform/Bitmap.h"

#include <QImage>

namespace desktop {

// A QImage over the bitmap's own pixels, without a copy: valid while the
// bitmap lives and keeps its size. The 0x00RRGGBB pixels are Qt's RGB32.
QImage ImageOver(const platform::Bitmap& bitmap);

// A copy that owns its pixels, for icons.
QImage ImageOf(const platform::Bitmap& bitmap);

} // namespace desktop
