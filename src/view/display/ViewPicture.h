#pragma once

#include "display/PictureInput.h"

class CPELView;

namespace display {

// What the picture shows of the view, laid out as l in a fixed or a screen
// layout, with the colours as last read. It refers to the view's matrix,
// samples and identification line, which it refreshes in the drawing cache
// first when the test's names have changed.
PictureInput PictureInputOf(const CPELView& v, const Layout& l, bool fixedLayout,
                            std::shared_ptr<const platform::Font> font);

} // namespace display
