// The view's columns: one live block at a time during a run, or all 500 of
// a loaded record (analysis/Columns.h does the arithmetic).

#include "analysis/Columns.h"
#include "records/SignalLoad.h"
#include "view/PELView.h"

void CPELView::ComputeSpectrumColumn(double ref, int column, double* imag)
{
    // The magnitudes stay in m_dBlock; callers and the profile strip read them.
    // A live block is never weighted.
    analysis::ColumnLevels(m_dBlock, imag, ref, analysis::WindowFunction::Rect, m_dSpectrogram.Column(column));
}

void CPELView::ProcessLiveBlock(double ref)
{
    const int column = m_nLiveColumn;
    double imag[kFrame];

    // File the block in its ring slot and keep its extremes for the time panel.
    const SampleBuffer::FrameSpan slot = m_dSamples.NextSlot();
    double highest = m_dBlock[0];
    double lowest = m_dBlock[0];
    for (int i = 0; i < kFrame; ++i) {
        const double x = m_dBlock[i];
        slot[i] = x;
        if (x > highest)
            highest = x;
        if (x < lowest)
            lowest = x;
        imag[i] = 0.0;
    }
    m_dColMax[column] = highest;
    m_dColMin[column] = lowest;

    ComputeSpectrumColumn(ref, column, imag);
    if (m_liveRows)
        m_liveRows->Column(slot, 0, m_liveFrame, m_livePower, m_dSpectrogram.Column(column));
    // Only a choice that shows the run's long-term curves pays for them.
    if (m_choice.profile != analysis::ProfileKind::Cursor)
        m_runProfile.Add(m_dSpectrogram.Column(column));

    m_nLiveColumn = column + 1;
    m_dSamples.Advance();
}

void CPELView::RecomputeSpectrogram(int t, double ref, analysis::WindowFunction window)
{
    m_dStartSeconds = 0.0;   // from the first sample; an audio stretch sets its start after
    // The last column is done in m_dBlock and m_dImag, which the profile strip reads.
    AnalyseSignal(m_signal, t, ref, window, {m_dBlock, m_dImag});
}
