// A left click: it stops a run, or places the cursor on the clicked cell of
// the plot and, with playback on, plays the signal from that column on.

#include "display/Layout.h"
#include "view/PELView.h"

#include "platform/window/Window.h"

#include <algorithm>

namespace {

// The cell under a point of the plot. Both mappings truncate, so near a
// cell edge a click may pick the neighbour, and on a plot of 407 rows or
// fewer no click reaches line 0 (the keys do).
platform::Point CellAt(const display::Layout& l, platform::Point point)
{
    const platform::Rect& p = l.plot;
    const int column = static_cast<int>((point.x - p.left) * 500.0 / (p.right - p.left));
    const int line = static_cast<int>((p.bottom - point.y) * 407.0 / (p.bottom - p.top));
    return {std::min(column, kColumns - 1), std::min(line, kLines - 1)};
}

} // namespace

void CPELView::OnLButtonDown(unsigned /*nFlags*/, platform::Point point)
{
    if (m_nDataState == DATA_NONE)
        return;

    // During a run a click only ends it; the run sees the flag at its next check.
    if (g_bRunning.load() != 0) {
        g_bRunning = 0;
        if (platform::Window* window = GetWindow())
            window->Invalidate();
        return;
    }

    const display::Layout l = display::ComputeLayout(PictureRect(), false, m_settings.m_bShowTimeDomain != 0);
    if (!l.plot.Contains(point.x, point.y))
        return;

    const platform::Point cell = CellAt(l, point);
    const int oldCol = m_nCursorCol;
    const int oldLine = m_nCursorLine;
    m_nCursorCol = cell.x;
    m_nCursorLine = cell.y;
    DrawCursor(oldCol, oldLine, m_nCursorCol, m_nCursorLine);
    if (m_bPlayback)
        PlayFromColumn(m_nCursorCol);
}
