#pragma once

#include "analysis/FFT.h"
#include "analysis/WindowFunction.h"
#include "state/SampleBuffer.h"
#include "state/SpectrogramMatrix.h"

#include <span>

// Spectrogram columns: 1024 samples in mV become 407 levels in dB.
namespace analysis {

// The frame in re (imag all zero) becomes the 407 levels against ref (the
// signal that reads 0 dB), weighted first by the window unless it is Rect;
// the transform runs in place, and the magnitudes stay in re.
void ColumnLevels(double* re, double* imag, double ref, WindowFunction window,
                  SpectrogramMatrix::ColumnSpan levels);

// Up to kFrames frames on their way to their levels side by side, each
// bit for bit as ColumnLevels takes it alone: their transforms share the
// twiddle factors and run in vector lanes (FFTFrames), some seven times as
// quick per frame where the processor has AVX-512. About 400 KB: made once
// and used for many batches.
class FrameBatch {
public:
    static constexpr int kFrames = kFftLanes;

    // Frame b (b < kFrames) becomes kFrame samples times scale.
    void Load(int b, const double* samples, double scale);

    // The levels of frames 0 .. count - 1 against ref (when withLevels),
    // each frame weighted by the window as ColumnLevels weights it, and each
    // line's power relative to the reference's, (magnitude / ref)^2, the
    // power whose dB its level is.
    void Compute(int count, double ref, WindowFunction window, bool withLevels);
    SpectrogramMatrix::ConstColumnSpan Levels(int b) const
    {
        return SpectrogramMatrix::ConstColumnSpan{m_levels[b], kLines};
    }
    std::span<const double, kLines> Power(int b) const { return std::span<const double, kLines>{m_power[b], kLines}; }

private:
    // The real and the imaginary parts, sample t of frame b at t * kFrames + b,
    // laid out as FFTFrames runs quickest: both on a cache line's boundary,
    // the imaginary ones kFftImagSkew bytes past the end of the real ones.
    // The boundary is found in the buffer: a batch aligned beyond the heap's
    // 16 bytes would come from an aligned allocation, which does not fit in
    // the memory a freed batch leaves, and so every worker's batch of a
    // picture would take fresh pages (1.4 thousand faults more, 6 MB).
    static constexpr int kPart = kFrame * kFrames;
    static constexpr int kImagAt = kPart + kFftImagSkew / static_cast<int>(sizeof(double));
    static constexpr int kLineDoubles = 64 / static_cast<int>(sizeof(double));
    double* Re();
    double* Imag() { return Re() + kImagAt; }
    // No initialisers, so that batches on memory that comes zeroed are not
    // cleared again (ComputeLoadedColumns); made as FrameBatch() or
    // make_unique, a batch is zero.
    double m_parts[kImagAt + kPart + kLineDoubles - 1];
    double m_levels[kFrames][kLines];
    double m_power[kFrames][kLines];
};

// The hop of 500 frames spread evenly over `available` samples, overlapping
// when they are few; 0 for fewer than one frame, whose missing samples then
// count as zeros.
int SpreadHop(int available);

// All 500 columns of a loaded signal, the first `available` samples of the
// buffer, whose hop it sets (SpreadHop), each frame weighted by the window.
// The columns do not depend on each other and are shared out to threads,
// in batches side by side (FrameBatch); the last is done alone in lastRe
// and lastImag (kFrame each), which then hold what a pass in order leaves.
void ComputeLoadedColumns(SampleBuffer& samples, int available, double ref, WindowFunction window,
                          SpectrogramMatrix& out, double* lastRe, double* lastImag);

} // namespace analysis
