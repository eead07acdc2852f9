// The step after each live block: every fifth block the matrix shifts left
// by five columns, the window's pixels scroll with it, the strip of the five
// new columns is repainted and the pending messages are dispatched.

#include "acquisition/LiveRun.h"
#include "platform/Ui.h"
#include "state/PELView.h"

#include <algorithm>

namespace {

constexpr int kShift = SpectrogramMatrix::kSpareColumns;   // columns per shift
constexpr int kShiftedExtremes = kColumns;

} // namespace

void CPELView::AfterLiveBlock(LiveRun& run)
{
    ++run.blocks;
    if (m_nLiveColumn != kColumns + kShift)
        return;

    m_dSpectrogram.ShiftLeft();
    std::copy(m_dColMax + kShift, m_dColMax + kShift + kShiftedExtremes, m_dColMax);
    std::copy(m_dColMin + kShift, m_dColMin + kShift + kShiftedExtremes, m_dColMin);
    m_nLiveColumn = kColumns;

    const int w = run.plotWidth;
    m_nScrollDx = -(w / 100);
    const platform::Rect& p = run.plot;
    const int bottom = run.client.bottom - 50;
    const int x0 = p.left + static_cast<int>(495 * w * 0.002);
    const int x1 = p.left + static_cast<int>(500 * w * 0.002);
    if (platform::Window* window = GetWindow()) {
        window->ScrollWindow(m_nScrollDx, 0, p, p);
        if (run.timePanel)
            window->ScrollWindow(m_nScrollDx, 0, run.panel, run.panel);
        window->InvalidateRect({x0, p.top, x1, bottom});
        if (run.timePanel)
            window->InvalidateRect({x0, run.panel.top, x1, bottom});
    }

    if (platform::Ui* ui = m_pHostApp->GetUi()) {
        ui->ShowRunProgress({true, run.deviceCode, run.blocks, m_dRunRate});
        ui->PumpMessages();
    }
}
