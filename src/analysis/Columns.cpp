#include "analysis/Columns.h"

#include "analysis/FFT.h"
#include "platform/speed/LargeMemory.h"
#include "platform/speed/ParallelParts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace analysis {

namespace {

// Frame k of a recompute: 1024 samples from k * hop, the missing ones of a
// record shorter than a frame as zeros; imag cleared.
void LoadFrame(const SampleBuffer& samples, int available, int start, double* re, double* imag)
{
    samples.CopyLoadedFrame(start, available, SampleBuffer::FrameSpan{re, kFrame});
    std::fill_n(imag, kFrame, 0.0);
}

// The one way from frames to levels: Lanes frames side by side (sample t
// of frame b at [t * Lanes + b]; one frame is the plain layout), weighted
// by the window, their magnitudes left in re, the levels and the power of
// frame b where levels[b] and power[b] point (power may be null for none
// at all). A line's magnitudes and their ratios to ref are taken a row of
// frames at a time, which the compiler does in vectors (a square root and
// a quotient round alike in either); its logarithms stay the library's,
// one frame at a time.
template <int Lanes>
void FramesToLevels(double* re, double* imag, double ref, WindowFunction window, double* const* levels,
                    double* const* power)
{
    // A rectangular frame has no weights: its samples go to the transform untouched.
    const std::span<const double> weights = WindowWeights(window);
    for (std::size_t t = 0; t < weights.size(); ++t)
        for (int b = 0; b < Lanes; ++b)
            re[t * Lanes + b] *= weights[t];
    if constexpr (Lanes == 1)
        FFT(re, imag, kFrame, -1);
    else
        FFTFrames(re, imag, kFrame, -1);
    for (int j = 0; j < kLines; ++j) {
        double* const rowRe = re + j * Lanes;
        const double* const rowImag = imag + j * Lanes;
        double magnitude[Lanes];
        double relative[Lanes];
        for (int b = 0; b < Lanes; ++b) {
            magnitude[b] = std::sqrt(rowRe[b] * rowRe[b] + rowImag[b] * rowImag[b]);
            relative[b] = magnitude[b] / ref;
        }
        std::copy_n(magnitude, Lanes, rowRe);
        for (int b = 0; b < Lanes; ++b) {
            if (levels[b])
                levels[b][j] = magnitude[b] == 0.0 ? kNoSignalDb : 20.0 * std::log10(relative[b]);
            if (power && power[b])
                power[b][j] = relative[b] * relative[b];
        }
    }
}

} // namespace

void ColumnLevels(double* re, double* imag, double ref, WindowFunction window,
                  SpectrogramMatrix::ColumnSpan levels)
{
    double* const out = levels.data();
    FramesToLevels<1>(re, imag, ref, window, &out, nullptr);
}

double* FrameBatch::Re()
{
    const auto at = reinterpret_cast<std::uintptr_t>(m_parts) / sizeof(double);
    return m_parts + (kLineDoubles - at % kLineDoubles) % kLineDoubles;
}

void FrameBatch::Load(int b, const double* samples, double scale)
{
    double* const re = Re();
    for (int t = 0; t < kFrame; ++t)
        re[t * kFrames + b] = samples[t] * scale;
}

void FrameBatch::Compute(int count, double ref, WindowFunction window, bool withLevels)
{
    double* levels[kFrames] = {};
    double* power[kFrames] = {};
    for (int b = 0; b < count; ++b) {
        levels[b] = withLevels ? m_levels[b] : nullptr;
        power[b] = m_power[b];
    }
    // Cleared here in one sweep, not a frame at a time by Load, where every
    // value is a cache line of its own.
    std::fill_n(Imag(), kPart, 0.0);
    FramesToLevels<kFrames>(Re(), Imag(), ref, window, levels, power);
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
    // The columns go in batches side by side, a part of the work taking whole batches.
    constexpr int kBatch = FrameBatch::kFrames;
    constexpr int kBatches = (kColumns - 1 + kBatch - 1) / kBatch;
    // A batch for each thread, all in one block: in huge pages where the
    // system has them, for a process that clears its fresh pages itself
    // (one WAV to PNG on 8 threads faulted in 2.9 MB of small pages for
    // them), and kept for the next picture of the same threads. The block
    // comes zeroed, fresh from the system or cleared, and the batches are
    // made on it without clearing it again (one WAV to PNG: 2.9 of 149
    // million instructions).
    const int threads = platform::PartThreads(kBatches, platform::WorkThreads());
    const std::size_t bytes = sizeof(FrameBatch) * static_cast<std::size_t>(threads);
    const std::unique_ptr<FrameBatch, platform::LargeFree<FrameBatch>> batches(
        static_cast<FrameBatch*>(platform::AllocateLargeZeroed(bytes)), {bytes});
    static_assert(std::is_trivially_default_constructible_v<FrameBatch> && std::is_trivially_destructible_v<FrameBatch>);
    std::uninitialized_default_construct_n(batches.get(), threads);
    platform::ForEachPartInSlots(kBatches, threads, [&](int slot, int begin, int end) {
        FrameBatch& batch = batches.get()[slot];
        double frame[kFrame];
        for (int first = begin * kBatch; first < std::min(end * kBatch, kColumns - 1); first += kBatch) {
            const int count = std::min(kBatch, kColumns - 1 - first);
            for (int b = 0; b < count; ++b) {
                samples.CopyLoadedFrame((first + b) * hop, available, SampleBuffer::FrameSpan{frame, kFrame});
                batch.Load(b, frame, 1.0);
            }
            batch.Compute(count, ref, window, true);
            for (int b = 0; b < count; ++b) {
                const SpectrogramMatrix::ConstColumnSpan levels = batch.Levels(b);
                std::copy(levels.begin(), levels.end(), out.Column(first + b).begin());
            }
        }
    });
    LoadFrame(samples, available, (kColumns - 1) * hop, lastRe, lastImag);
    ColumnLevels(lastRe, lastImag, ref, window, out.Column(kColumns - 1));
}

} // namespace analysis
