#include "records/SignalLoad.h"

#include "analysis/Columns.h"
#include "platform/media/AudioFile.h"

#include "support/AudioFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// A tone over noise (a fixed seed), 16-bit: every line has power.
AudioSignal ToneOverNoise(int rate)
{
    return [rate, state = std::uint32_t{12345}](int, long frame) mutable {
        state = state * 1664525u + 1013904223u;
        const double noise = (static_cast<double>(state >> 8) / (1 << 24) - 0.5) * 0.02;
        return 0.4 * std::sin(2.0 * 3.141592653589793 * 1234.5 * static_cast<double>(frame) / rate) + noise;
    };
}

// The overview as the picture's transform makes it: each frame of a column
// through FrameBatch, the frames summarised by ColumnSummary.
std::vector<double> OverviewThroughThePicturesTransform(const std::string& path, analysis::WindowFunction window,
                                                        analysis::Summary kind)
{
    std::string error;
    const std::unique_ptr<platform::AudioChannelReader> reader = platform::AudioChannelReader::Open(path, 0, &error);
    EXPECT_TRUE(reader) << error;
    const analysis::OverviewFrames frames(reader->Frames());
    const auto batch = std::make_unique<analysis::FrameBatch>();
    std::vector<double> samples(kFrame);
    std::vector<double> cells;
    for (int k = 0; k < kColumns; ++k) {
        analysis::ColumnSummary summary(kind);
        for (int i = 0; i < frames.FrameCount(k); ++i) {
            EXPECT_EQ(reader->Read(frames.FrameStart(k, i), samples), "");
            batch->Load(0, samples.data(), kAudioFullScaleMv);
            batch->Compute(1, kAudioReferenceMv, window, true);
            summary.Add(batch->Levels(0), batch->Power(0));
        }
        double column[kLines];
        summary.Finish(SpectrogramMatrix::ColumnSpan{column, kLines});
        cells.insert(cells.end(), column, column + kLines);
    }
    return cells;
}

// Columns of many frames take FFTW's real transform, not the picture's:
// every cell agrees with what the picture's transform gives within 1e-9 dB.
// A signal of fewer than 500 frames has one frame a column, whose levels
// are the picture's bit for bit.
TEST(AudioOverview, AgreesCellByCellWithThePicturesTransform)
{
    const struct {
        const char* name;
        long samples;
        analysis::WindowFunction window;
        analysis::Summary summary;
        double tolerance;
    } cases[] = {
        {"3 frames a column, rectangular, mean", 1'500'000, analysis::WindowFunction::Rect, analysis::Summary::Mean, 1e-9},
        {"6 frames a column, Hann, maximum", 3'000'000, analysis::WindowFunction::Hann, analysis::Summary::Max, 1e-9},
        {"2 frames a column, Blackman, mean", 600'000, analysis::WindowFunction::Blackman, analysis::Summary::Mean, 1e-9},
        {"one frame a column, Hamming", 300'000, analysis::WindowFunction::Hamming, analysis::Summary::Mean, 0.0},
    };
    TempCurrentDir dir;
    for (const auto& c : cases) {
        const std::string path = "signal.wav";
        WriteAudioFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 1, c.samples, ToneOverNoise(48000));
        const auto signal = std::make_unique<Signal>();
        AudioChoice choice;
        choice.window = c.window;
        ASSERT_EQ(LoadAudioOverview(path, choice, c.summary, *signal), "") << c.name;
        const std::vector<double> expected = OverviewThroughThePicturesTransform(path, c.window, c.summary);
        double worst = 0.0;
        for (int k = 0; k < kColumns; ++k)
            for (int j = 0; j < kLines; ++j)
                worst = std::max(worst, std::abs(signal->spectrogram.At(k, j) - expected[k * kLines + j]));
        EXPECT_LE(worst, c.tolerance) << c.name;
    }
}

} // namespace
