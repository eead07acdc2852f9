#pragma once

#include "platform/gfx/Geometry.h"

#include <QFont>
#include <QRect>

namespace desktop {

// The dialog base units of a font: its average character width and its
// height in pixels. A dialog unit is a quarter of the one horizontally and
// an eighth of the other vertically.
struct DialogBaseUnits {
    int charWidth = 1;
    int charHeight = 1;
};

// As the dialog manager measures a font: the mean advance of the 52 Latin
// letters, rounded, and the font's height.
DialogBaseUnits BaseUnitsOf(const QFont& font);

// A rectangle in dialog units as pixels: each edge mapped on its own.
QRect MapDialogRect(const platform::Rect& box, DialogBaseUnits units);

} // namespace desktop
