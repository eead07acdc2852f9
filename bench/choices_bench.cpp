// pel-cli render with the analyst's choices against the default picture:
// a 10 s WAV to PNG, 4096-point transforms every 512 samples (FFTW) against
// the 1024-point split-radix columns. Goal: at most twice the time.

#include "ScratchDirectory.h"
#include "Summary.h"

#include "cli/render/Render.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 48000;
constexpr int kSeconds = 10;

// Runs at static initialisation; both names must match the benchmark functions below, or the ratio
// is left out.
[[maybe_unused]] const bool kSummary = bench::CompareWith(
    "render --fft 4096 --hop 512 vs the default picture, 10 s WAV to PNG (goal: 2 at most)",
    "BM_RenderChosenFft4096Hop512", "BM_RenderDefaultPicture");

void Put(std::ofstream& out, std::uint32_t value, int bytes)
{
    // Lowest byte first, as RIFF wants: 48000 (0xBB80) in four bytes goes out as 80 BB 00 00.
    for (int b = 0; b < bytes; ++b)
        out.put(static_cast<char>((value >> (8 * b)) & 0xFF));
}

// 16-bit mono PCM: a sweep from 100 Hz to 8 kHz over a steady tone.
void WriteWav(const std::string& path)
{
    const std::uint32_t frames = kRate * kSeconds;
    std::ofstream out(path, std::ios::binary);
    out << "RIFF";
    // The size counts what follows this field: 36 header bytes and the samples, here 36 + 480000 *
    // 2 = 960036.
    Put(out, 36 + frames * 2, 4);
    out << "WAVEfmt ";
    Put(out, 16, 4);
    Put(out, 1, 2);
    Put(out, 1, 2);
    Put(out, kRate, 4);
    Put(out, kRate * 2, 4);
    Put(out, 2, 2);
    Put(out, 16, 2);
    out << "data";
    Put(out, frames * 2, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The frequency is the derivative of the phase, 100 + 790 t, hence half the slope here:
        // 100 Hz at the start, 8000 Hz at 10 s.
        const double sweep = std::sin(2.0 * std::numbers::pi * (100.0 + 395.0 * t) * t);
        const double tone = std::sin(2.0 * std::numbers::pi * 1000.0 * t);
        // The peaks add up to 12000 at most, within 16 bits; going through the signed type keeps
        // the bit pattern of negative samples.
        Put(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(8000.0 * sweep + 4000.0 * tone)), 2);
    }
}

void Render(benchmark::State& state, std::vector<std::string> choices)
{
    // Must come before WriteWav: the relative names below land in the current directory, and both
    // files go with it.
    const bench::ScratchDirectory scratch;
    WriteWav("take.wav");
    std::vector<std::string> args{"take.wav", "-o", "take.png"};
    args.insert(args.end(), choices.begin(), choices.end());
    for (auto _ : state) {
        // Fresh streams for each pass, so that an error text holds that pass's output alone.
        std::ostringstream out, err;
        if (RunRender(args, out, err) != 0)
            state.SkipWithError(err.str().c_str());
    }
}

void BM_RenderDefaultPicture(benchmark::State& state) { Render(state, {}); }
BENCHMARK(BM_RenderDefaultPicture)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RenderChosenFft4096Hop512(benchmark::State& state) { Render(state, {"--fft", "4096", "--hop", "512"}); }
BENCHMARK(BM_RenderChosenFft4096Hop512)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
