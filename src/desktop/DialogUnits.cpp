/*
 * Measures a font in dialog base units and scales dialog-unit rectangles to pixels with them.
 */
#include "desktop/DialogUnits.h"

#include <QFontMetrics>

#include <algorithm>

namespace desktop {

DialogBaseUnits BaseUnitsOf(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Rounds the mean of 52 advances in integers: 390 / 26 is 15, and (15 + 1) / 2 gives 8 for a
    // mean of 7.5.
    return {std::max(1, (letters / 26 + 1) / 2), std::max(1, metrics.height())};
}

QRect MapDialogRect(const platform::Rect& box, DialogBaseUnits units)
{
    // Controls sharing an edge still meet after truncation: at charWidth 6, edges 1 and 2 become 1
    // and 3.
    const int left = box.left * units.charWidth / 4;
    const int top = box.top * units.charHeight / 8;
    const int right = box.right * units.charWidth / 4;
    const int bottom = box.bottom * units.charHeight / 8;
    return QRect(left, top, right - left, bottom - top);
}

} // namespace desktop
