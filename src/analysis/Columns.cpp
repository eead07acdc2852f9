#include "analysis/FFT.h"
#include "platform/ParallelParts.h"
#include "state/PELView.h"

#include <algorithm>
#include <cmath>

// Spectrogram columns: 1024 samples in mV become 407 levels in dB, either one
// live block at a time or all 500 columns of a loaded record.

namespace {

// The frame in re (imag all zero) becomes the 407 levels; the magnitudes
// stay in re.
void ColumnLevels(double* re, double* imag, double ref, double* levels)
{
    FFT(re, imag, kFrame, -1);
    for (int j = 0; j < kLines; ++j) {
        const double magnitude = std::sqrt(re[j] * re[j] + imag[j] * imag[j]);
        re[j] = magnitude;
        levels[j] = magnitude == 0.0 ? kNoSignalDb : 20.0 * std::log10(magnitude / ref);
    }
}

// Frame k of a recompute: 1024 samples from k * hop, the missing ones of a
// record shorter than a frame as zeros; imag cleared.
void LoadFrame(const double* samples, int available, int start, double* re, double* imag)
{
    const int copied = std::min(kFrame, available - start);
    std::copy_n(samples + start, copied, re);
    std::fill(re + copied, re + kFrame, 0.0);
    std::fill_n(imag, kFrame, 0.0);
}

} // namespace

void CPELView::ComputeSpectrumColumn(double ref, int column, double* imag)
{
    // The magnitudes stay in m_dBlock; callers and the profile strip read them.
    ColumnLevels(m_dBlock, imag, ref, m_dSpectrogram + column * kLines);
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

    // The columns do not depend on each other: all but the last are shared
    // out to threads with frames of their own. The last is done here in
    // m_dBlock and m_dImag, which then hold what a pass in order leaves.
    const int hop = m_nHop;
    analysis::ForEachPart(kColumns - 1, analysis::WorkThreads(), [&](int begin, int end) {
        double re[kFrame];
        double imag[kFrame];
        for (int k = begin; k < end; ++k) {
            LoadFrame(m_dSamples, available, k * hop, re, imag);
            ColumnLevels(re, imag, ref, m_dSpectrogram + k * kLines);
        }
    });
    LoadFrame(m_dSamples, available, (kColumns - 1) * hop, m_dBlock, m_dImag);
    ComputeSpectrumColumn(ref, kColumns - 1, m_dImag);
}
