// The spectral analysis: one 1024-point transform, one live column, the full
// recompute of a loaded record; each beside the same work done with FFTW.

#include "ScratchView.h"
#include "Summary.h"

#include "analysis/Columns.h"
#include "analysis/FFT.h"
#include "view/PELView.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kRef = 1.0;   // mV that reads 0 dB

// Nothing reads the value; its initialisation makes the registrations before main starts. Each
// call returns true, so the && chain reaches the last one. The Hann entry takes our own
// rectangular recompute as its reference, so its ratio is the cost of the window.
[[maybe_unused]] const bool kSummary =
    bench::CompareWith("FFT 1024, ours vs FFTW c2c", "BM_Fft1024", "BM_Fft1024_FftwC2c") &&
    bench::CompareWith("FFT 1024, ours vs FFTW r2c", "BM_Fft1024", "BM_Fft1024_FftwR2c") &&
    bench::CompareWith("live column (ProcessLiveBlock) vs FFTW r2c", "BM_LiveColumn",
                       "BM_LiveColumn_Fftw") &&
    bench::CompareWith("recompute 512000 samples vs FFTW r2c", "BM_Recompute",
                       "BM_Recompute_Fftw") &&
    bench::CompareWith("recompute 512000 samples, Hann window vs rectangular", "BM_Recompute_Hann",
                       "BM_Recompute") &&
    bench::SetGoal("live column (ProcessLiveBlock)", "BM_LiveColumn", 205e-6) &&
    bench::SetGoal("recompute 500 columns of 512000 samples", "BM_Recompute", 30e-3);

// A vibration-like signal in mV: a few tones over broadband noise, so that
// every spectral line carries a level well above rounding noise.
std::vector<double> Signal(int length)
{
    // The fixed seed gives the same samples on each call, so ours and FFTW's benchmarks work on
    // equal input, and BM_Recompute_Fftw can compare the two results.
    std::mt19937_64 rng(12345);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::vector<double> s(length);
    for (int i = 0; i < length; ++i) {
        const double t = i / 50000.0;
        s[i] = 100.0 * std::sin(2.0 * std::numbers::pi * 1000.0 * t) +
               30.0 * std::sin(2.0 * std::numbers::pi * 6250.0 * t + 0.3) + noise(rng);
    }
    return s;
}


// The column computation done with FFTW: a measured real-to-complex plan on
// its own frame buffer, then the same scaling, magnitudes and dB as ours.
class FftwColumn {
public:
    // The members are initialised in the order of their declaration, and the plan needs both
    // buffers. Planning with FFTW_MEASURE overwrites them, so a frame may be filled only after
    // construction. Real input of N samples gives N / 2 + 1 complex lines, here 513, of which
    // Compute reads the first 407.
    FftwColumn()
        : m_frame(fftw_alloc_real(kFrame)),
          m_spectrum(fftw_alloc_complex(kFrame / 2 + 1)),
          m_plan(fftw_plan_dft_r2c_1d(kFrame, m_frame, m_spectrum, FFTW_MEASURE))
    {
    }
    ~FftwColumn()
    {
        fftw_destroy_plan(m_plan);
        fftw_free(m_spectrum);
        fftw_free(m_frame);
    }
    // The object owns its buffers and its plan, and the plan is tied to those buffers; a copy
    // would free them twice.
    FftwColumn(const FftwColumn&) = delete;
    FftwColumn& operator=(const FftwColumn&) = delete;

    double* Frame() { return m_frame; }

    // The frame is in Frame(); writes the 407 levels to column.
    void Compute(double ref, double* column)
    {
        // A tone of amplitude A on a line gives A * N / 2 there, so 2 / N brings back A: 100 mV
        // becomes 51200, then 100 again, which is 40 dB against 1 mV.
        constexpr double kScale = 2.0 / kFrame;
        fftw_execute(m_plan);
        for (int j = 0; j < kLines; ++j) {
            const double re = m_spectrum[j][0] * (j == 0 ? 0.5 * kScale : kScale);
            const double im = m_spectrum[j][1] * kScale;
            const double magnitude = std::sqrt(re * re + im * im);
            // The logarithm of zero is minus infinity, so an empty line gets the fixed level
            // instead.
            column[j] = magnitude == 0.0 ? kNoSignalDb : 20.0 * std::log10(magnitude / ref);
        }
    }

private:
    double* m_frame;
    fftw_complex* m_spectrum;
    fftw_plan m_plan;
};

// --- one transform -------------------------------------------------------

void BM_Fft1024(benchmark::State& state)
{
    const std::vector<double> sourceRe = Signal(kFrame);
    // The reversed signal serves as the imaginary part, so that the transform gets full complex
    // input.
    const std::vector<double> sourceIm(sourceRe.rbegin(), sourceRe.rend());
    std::vector<double> re(kFrame), im(kFrame);
    // The transform works in place, so every pass starts from a fresh copy.
    for (auto _ : state) {
        std::copy(sourceRe.begin(), sourceRe.end(), re.begin());
        std::copy(sourceIm.begin(), sourceIm.end(), im.begin());
        FFT(re.data(), im.data(), kFrame, -1);
        // These two calls make the compiler treat the result as used and memory as changed;
        // without them it could drop work whose outcome nobody reads.
        benchmark::DoNotOptimize(re.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Fft1024)->Unit(benchmark::kMicrosecond);

void BM_Fft1024_FftwC2c(benchmark::State& state)
{
    const std::vector<double> sourceRe = Signal(kFrame);
    const std::vector<double> sourceIm(sourceRe.rbegin(), sourceRe.rend());
    fftw_complex* data = fftw_alloc_complex(kFrame);
    // Planning is done once, outside the timing. It overwrites data, and the plan also works in
    // place, so the loop fills the buffer before each transform; that copy is timed, as it is in
    // BM_Fft1024.
    const fftw_plan plan = fftw_plan_dft_1d(kFrame, data, data, FFTW_FORWARD, FFTW_MEASURE);
    for (auto _ : state) {
        for (int i = 0; i < kFrame; ++i) {
            data[i][0] = sourceRe[i];
            data[i][1] = sourceIm[i];
        }
        fftw_execute(plan);
        benchmark::DoNotOptimize(data);
        benchmark::ClobberMemory();
    }
    fftw_destroy_plan(plan);
    fftw_free(data);
}
BENCHMARK(BM_Fft1024_FftwC2c)->Unit(benchmark::kMicrosecond);

// This transform takes one real frame, while BM_Fft1024 transforms a real and an imaginary one, so
// the ratio between them also holds that difference in work.
void BM_Fft1024_FftwR2c(benchmark::State& state)
{
    const std::vector<double> source = Signal(kFrame);
    double* frame = fftw_alloc_real(kFrame);
    fftw_complex* spectrum = fftw_alloc_complex(kFrame / 2 + 1);
    const fftw_plan plan = fftw_plan_dft_r2c_1d(kFrame, frame, spectrum, FFTW_MEASURE);
    for (auto _ : state) {
        std::copy(source.begin(), source.end(), frame);
        fftw_execute(plan);
        benchmark::DoNotOptimize(spectrum);
        benchmark::ClobberMemory();
    }
    fftw_destroy_plan(plan);
    fftw_free(spectrum);
    fftw_free(frame);
}
BENCHMARK(BM_Fft1024_FftwR2c)->Unit(benchmark::kMicrosecond);

// --- frames side by side, on one thread -------------------------------------

// One batch of kFftLanes frames transformed side by side in vectors of a
// width (FFTFramesIn); the time per frame is the time shown divided by
// kFftLanes.
void BM_FftFrames(benchmark::State& state)
{
    const auto vectors = static_cast<analysis::LaneVectors>(state.range(0));
    const std::span<const analysis::LaneVectors> supported = analysis::SupportedLaneVectors();
    if (std::find(supported.begin(), supported.end(), vectors) == supported.end()) {
        state.SkipWithError("this processor has no vectors of that width");
        return;
    }
    const std::vector<double> signal = Signal(kFrame * kFftLanes);
    const std::vector<double> sourceIm(signal.rbegin(), signal.rend());
    struct alignas(64) Lanes {
        double re[kFrame * kFftLanes];
        double skew[kFftImagSkew / sizeof(double)];
        alignas(64) double im[kFrame * kFftLanes];
    };
    const auto lanes = std::make_unique<Lanes>();
    for (auto _ : state) {
        std::copy(signal.begin(), signal.end(), lanes->re);
        std::copy(sourceIm.begin(), sourceIm.end(), lanes->im);
        FFTFramesIn(vectors, lanes->re, lanes->im, kFrame, -1);
        benchmark::DoNotOptimize(lanes->re);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FftFrames)->ArgName("doubles")->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

// A picture's columns a batch at a time, as each worker thread does them:
// the frames loaded into their lanes, weighted, transformed, their levels.
void BM_FrameBatch(benchmark::State& state)
{
    const std::vector<double> signal = Signal(kFrame * kFftLanes);
    const auto batch = std::make_unique<analysis::FrameBatch>();
    const auto window = static_cast<analysis::WindowFunction>(state.range(0));
    for (auto _ : state) {
        for (int b = 0; b < kFftLanes; ++b)
            batch->Load(b, signal.data() + b * kFrame, 1.0);
        batch->Compute(kFftLanes, kRef, window, true);
        benchmark::DoNotOptimize(batch->Levels(0).data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameBatch)
    ->ArgName("window")
    ->Arg(static_cast<int>(analysis::WindowFunction::Rect))
    ->Arg(static_cast<int>(analysis::WindowFunction::Hann))
    ->Unit(benchmark::kMicrosecond);

// --- one live column -----------------------------------------------------

void BM_LiveColumn(benchmark::State& state)
{
    const std::vector<double> block = Signal(kFrame);
    bench::ScratchView fixture;
    CPELView& view = fixture.View();
    for (auto _ : state) {
        std::copy(block.begin(), block.end(), view.m_dBlock);   // as a source delivers it
        // Set again for each pass, to the value a run starts with, so that the passes begin from
        // the same column.
        view.m_nLiveColumn = kColumns;
        view.ProcessLiveBlock(kRef);
        benchmark::DoNotOptimize(view.m_dSpectrogram);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LiveColumn)->Unit(benchmark::kMicrosecond);

// The same work: file the block in the ring, keep its extremes, one column.
void BM_LiveColumn_Fftw(benchmark::State& state)
{
    const std::vector<double> block = Signal(kFrame);
    std::vector<double> ring(kSampleCapacity);
    std::vector<double> column(kLines);
    std::vector<double> columnMax(kColumns), columnMin(kColumns);
    int slot = 0;
    FftwColumn fftw;
    for (auto _ : state) {
        double* frame = fftw.Frame();
        std::copy(block.begin(), block.end(), frame);
        // The ring holds 500 blocks of 1024 samples: slot 499 starts at 510976 and ends with the
        // last of the 512000 samples.
        double* filed = ring.data() + slot * kFrame;
        // Starting from the first sample, not from zero, keeps the extremes right for a block that
        // lies wholly above or below zero.
        double highest = frame[0];
        double lowest = frame[0];
        for (int i = 0; i < kFrame; ++i) {
            filed[i] = frame[i];
            highest = std::max(highest, frame[i]);
            lowest = std::min(lowest, frame[i]);
        }
        columnMax[slot] = highest;
        columnMin[slot] = lowest;
        fftw.Compute(kRef, column.data());
        slot = (slot + 1) % kColumns;
        benchmark::DoNotOptimize(column.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LiveColumn_Fftw)->Unit(benchmark::kMicrosecond);

// --- the full recompute of a loaded record ---------------------------------

void BM_Recompute(benchmark::State& state)
{
    const std::vector<double> samples = Signal(kSampleCapacity);
    bench::ScratchView fixture;
    CPELView& view = fixture.View();
    // The record is copied in once, before the timing starts, so the loop measures the recompute
    // alone.
    std::copy(samples.begin(), samples.end(), view.m_dSamples.All().begin());
    for (auto _ : state) {
        view.RecomputeSpectrogram(kSampleCapacity, kRef);
        benchmark::DoNotOptimize(view.m_dSpectrogram);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Recompute)->Unit(benchmark::kMillisecond);

// The same with an audio file's Hann window: one multiply per sample more.
void BM_Recompute_Hann(benchmark::State& state)
{
    const std::vector<double> samples = Signal(kSampleCapacity);
    bench::ScratchView fixture;
    CPELView& view = fixture.View();
    std::copy(samples.begin(), samples.end(), view.m_dSamples.All().begin());
    for (auto _ : state) {
        view.RecomputeSpectrogram(kSampleCapacity, kRef, analysis::WindowFunction::Hann);
        benchmark::DoNotOptimize(view.m_dSpectrogram);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Recompute_Hann)->Unit(benchmark::kMillisecond);

// Largest level difference between our matrix and FFTW's, in dB.
double LargestDifferenceDb(const CPELView& view, const std::vector<double>& matrix)
{
    double largest = 0.0;
    for (int e = 0; e < kColumns * kLines; ++e)
        largest = std::max(largest, std::abs(view.m_dSpectrogram.At(e / kLines, e % kLines) - matrix[e]));
    return largest;
}

// The reference handles its 500 columns one after another on the calling thread, so the ratio to
// BM_Recompute also reflects what our recompute gains from several cores.
void BM_Recompute_Fftw(benchmark::State& state)
{
    const std::vector<double> samples = Signal(kSampleCapacity);
    std::vector<double> matrix(kColumns * kLines);
    FftwColumn fftw;
    auto recompute = [&] {
        for (int k = 0; k < kColumns; ++k) {
            std::copy_n(samples.data() + k * kFrame, kFrame, fftw.Frame());
            fftw.Compute(kRef, matrix.data() + k * kLines);
        }
    };

    // Both must compute the same picture, or the comparison means nothing.
    recompute();
    bench::ScratchView fixture;
    std::copy(samples.begin(), samples.end(), fixture.View().m_dSamples.All().begin());
    fixture.View().RecomputeSpectrogram(kSampleCapacity, kRef);
    // The tolerance leaves room for the rounding of two different transforms. On a larger
    // difference the run is marked as failed, ReportRuns skips it, and the summary prints no ratio
    // for it.
    if (LargestDifferenceDb(fixture.View(), matrix) > 1e-9) {
        state.SkipWithError("FFTW and our spectrogram differ");
        return;
    }

    for (auto _ : state) {
        recompute();
        benchmark::DoNotOptimize(matrix.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Recompute_Fftw)->Unit(benchmark::kMillisecond);

} // namespace
