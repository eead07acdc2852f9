#include "analysis/Columns.h"

#include "analysis/FFT.h"
#include "platform/ParallelParts.h"

#include <algorithm>
#include <cmath>

namespace analysis {

namespace {

// Frame k of a recompute: 1024 samples from k * hop, the missing ones of a
// record shorter than a frame as zeros; imag cleared.
void LoadFrame(const SampleBuffer& samples, int available, int start, double* re, double* imag)
{
    samples.CopyLoadedFrame(start, available, SampleBuffer::FrameSpan{re, kFrame});
    std::fill_n(imag, kFrame, 0.0);
}

} // namespace

void ColumnLevels(double* re, double* imag, double ref, WindowFunction window,
                  SpectrogramMatrix::ColumnSpan levels)
{
    // A rectangular frame has no weights: its samples go to the transform untouched.
    const std::span<const double> weights = WindowWeights(window);
    for (std::size_t t = 0; t < weights.size(); ++t)
        re[t] *= weights[t];
    FFT(re, imag, kFrame, -1);
    for (int j = 0; j < kLines; ++j) {
        const double magnitude = std::sqrt(re[j] * re[j] + imag[j] * imag[j]);
        re[j] = magnitude;
        levels[j] = magnitude == 0.0 ? kNoSignalDb : 20.0 * std::log10(magnitude / ref);
    }
}

int SpreadHop(int available)
{
    return available >= kFrame ? (available - kFrame) / (kColumns - 1) : 0;
}

void ComputeLoadedColumns(SampleBuffer& samples, int available, double ref, WindowFunction window,
                          SpectrogramMatrix& out, double* lastRe, double* lastImag)
{
    available = std::clamp(available, 0, kSampleCapacity);
    const int hop = SpreadHop(available);
    samples.m_nHop = hop;
    platform::ForEachPart(kColumns - 1, platform::WorkThreads(), [&](int begin, int end) {
        double re[kFrame];
        double imag[kFrame];
        for (int k = begin; k < end; ++k) {
            LoadFrame(samples, available, k * hop, re, imag);
            ColumnLevels(re, imag, ref, window, out.Column(k));
        }
    });
    LoadFrame(samples, available, (kColumns - 1) * hop, lastRe, lastImag);
    ColumnLevels(lastRe, lastImag, ref, window, out.Column(kColumns - 1));
}

} // namespace analysis
