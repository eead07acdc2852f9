#include "analysis/FFT.h"
#include "state/PELView.h"

#include <algorithm>
#include <cmath>

// Spectrogram columns: 1024 samples in mV become 407 levels in dB, either one
// live block at a time or all 500 columns of a loaded record.

void CPELView::ComputeSpectrumColumn(double ref, int column, double* imag)
{
    FFT(m_dBlock, imag, kFrame, -1);

    // The magnitudes stay in m_dBlock; callers and the profile strip read them.
    double* levels = m_dSpectrogram + column * kLines;
    for (int j = 0; j < kLines; ++j) {
        const double magnitude = std::sqrt(m_dBlock[j] * m_dBlock[j] + imag[j] * imag[j]);
        m_dBlock[j] = magnitude;
        levels[j] = magnitude == 0.0 ? kNoSignalDb : 20.0 * std::log10(magnitude / ref);
    }
}

void CPELView::ProcessLiveBlock(double ref)
{
    const int column = m_nLiveColumn;
    double imag[kFrame];

    // File the block in its ring slot and keep its extremes for the time panel.
    double* slot = m_dSamples + m_nHop * m_nBlockIndex;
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

    m_nLiveColumn = column + 1;
    m_dStartSeconds = 0.0;   // a run's time scale counts from the run's start
    m_nBlockIndex = (m_nBlockIndex + 1) % kRingFrames;
}

void CPELView::RecomputeSpectrogram(int t, double ref)
{
    // 500 frames spread evenly over the record, overlapping when it is short.
    // A record shorter than one frame gets hop 0 and its missing samples count
    // as zeros, so no frame starts before the buffer or reads past the record.
    const int available = std::clamp(t, 0, kSampleCapacity);
    m_nHop = available >= kFrame ? (available - kFrame) / (kColumns - 1) : 0;
    m_dStartSeconds = 0.0;   // from the first sample; an audio stretch sets its start after

    for (int k = 0; k < kColumns; ++k) {
        const int start = k * m_nHop;
        const int copied = std::min(kFrame, available - start);
        std::copy_n(m_dSamples + start, copied, m_dBlock);
        std::fill(m_dBlock + copied, m_dBlock + kFrame, 0.0);
        std::fill_n(m_dImag, kFrame, 0.0);
        ComputeSpectrumColumn(ref, k, m_dImag);
    }
}
