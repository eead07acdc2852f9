#pragma once

#include "platform/gfx/Bitmap.h"

#include <QImage>

namespace desktop {

// A QImage over the bitmap's own pixels, without a copy, for drawing at
// once: valid while the bitmap lives and keeps its size. The 0x00RRGGBB
// pixels are Qt's RGB32 in their colour bytes only; their zero alpha byte
// survives Qt's plain copies, so nothing that keeps the image may use it.
QImage ImageOver(const platform::Bitmap& bitmap);

// A copy that owns its pixels and is opaque in every byte, for whatever
// keeps the image beyond the call: icons, the clipboard, a print preview's
// recorded page. Null when the bitmap is, or the copy could not be made.
QImage ImageOf(const platform::Bitmap& bitmap);

} // namespace desktop
