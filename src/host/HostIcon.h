#pragma once

#include "platform/gfx/Bitmap.h"

namespace host {

// The host's application icon (resource 130): 32 x 32 pixels.
platform::Bitmap MakeApplicationIcon();

inline constexpr int kApplicationIconId = 130;

} // namespace host
