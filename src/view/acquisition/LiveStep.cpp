// The step after each live block: every fifth block the matrix shifts left
// by five columns, the window's pixels scroll with it, the strip of the five
// new columns is repainted and the pending messages are dispatched.

#include "platform/window/Ui.h"
#include "view/acquisition/LiveRun.h"
#include "view/PELView.h"

namespace {

constexpr int kShift = SpectrogramMatrix::kSpareColumns;   // columns per shift

} // namespace

void CPELView::AfterLiveBlock(LiveRun& run)
{
    ++run.blocks;
    if (m_nLiveColumn != kColumns + kShift)
        return;

    m_dSpectrogram.ShiftLeft();
    ShiftExtremesLeft(m_dColMax);
    ShiftExtremesLeft(m_dColMin);
    m_nLiveColumn = kColumns;

    const display::Layout& l = run.layout;
    m_nScrollDx = -(l.w / 100);
    const platform::Rect& p = l.plot;
    // The strip of the five new columns, down to the base of the picture
    // (across the gap and the time panel when it is on).
    const int bottom = l.panel.bottom;
    const int x0 = l.ColumnX(kColumns - kShift);
    const int x1 = l.ColumnX(kColumns);
    // The profile strip's curves of the run so far, with their legend above it.
    const bool curves = m_choice.profile != analysis::ProfileKind::Cursor;
    if (curves)
        ShowRunCurves();
    if (platform::Window* window = GetWindow()) {
        window->ScrollWindow(m_nScrollDx, 0, p, p);
        if (run.timePanel)
            window->ScrollWindow(m_nScrollDx, 0, run.panel, run.panel);
        window->InvalidateRect({x0, p.top, x1, bottom});
        if (run.timePanel)
            window->InvalidateRect({x0, run.panel.top, x1, bottom});
        if (curves)
            window->InvalidateRect({l.ProfileStrip().left, p.top - l.lh, l.rc.right, p.bottom + 1});
    }

    if (platform::Ui* ui = m_pHostApp->GetUi()) {
        ui->ShowRunProgress({true, run.deviceCode, run.blocks, m_dRunRate, run.lostBlocks,
                             m_dSpectrogram.Column(kColumns - 1), run.inputLevel});
        ui->PumpMessages();
    }
}
