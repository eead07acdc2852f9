// The cursor on the screen: the crosshair, the readout, the profile strip and
// the time panel redrawn in place when the cursor moves, and the keys that
// move it or fit the display range.

#include "display/DrawTools.h"
#include "display/Layout.h"
#include "display/Picture.h"
#include "view/display/ViewPicture.h"
#include "view/PELView.h"

#include "platform/window/Window.h"

#include <algorithm>

void CPELView::DrawCursor(int oldCol, int oldLine, int newCol, int newLine)
{
    platform::Window* window = GetWindow();
    if (m_nDataState == DATA_NONE || !window)
        return;

    platform::DrawContext dc = window->ClientContext();
    const display::Layout l = display::ComputeLayout(PictureRect(), false, m_settings.m_bShowTimeDomain != 0);
    display::PictureInput in = display::PictureInputOf(
        *this, l, false, display::MakePictureFont(display::ScreenFontHeight(dc.LogPixelsY())));
    in.params.cursorColumn = newCol;
    in.params.cursorLine = newLine;
    display::RedrawCursor(dc, in, oldCol, oldLine);
}

void CPELView::OnKeyDown(unsigned nChar, unsigned /*nRepCnt*/, unsigned /*nFlags*/)
{
    if (g_bRunning.load() != 0)
        return;

    int dCol = 0;
    int dLine = 0;
    switch (nChar) {
    case platform::kKeyRight: dCol = 1; break;
    case platform::kKeyLeft: dCol = -1; break;
    case platform::kKeyUp: dLine = 1; break;
    case platform::kKeyDown: dLine = -1; break;
    case platform::kKeyPrior: dCol = 1; dLine = 1; break;
    case platform::kKeyNext: dCol = 1; dLine = -1; break;
    case platform::kKeyHome: dCol = -1; dLine = 1; break;
    case platform::kKeyEnd: dCol = -1; dLine = -1; break;
    case platform::kKeyF9:
        if (m_nDataState > DATA_NONE && m_settings.FitRange(m_dSpectrogram)) {
            if (platform::Window* window = GetWindow())
                window->Invalidate();
        }
        return;
    default:
        return;
    }

    const int oldCol = m_nCursorCol;
    const int oldLine = m_nCursorLine;
    m_nCursorCol = std::clamp(oldCol + dCol, 0, kColumns - 1);
    m_nCursorLine = std::clamp(oldLine + dLine, 0, kLines - 1);
    DrawCursor(oldCol, oldLine, m_nCursorCol, m_nCursorLine);
}
