// A span of a long audio file is read through a seek: the bytes taken from
// the file, counted by its readers, are those of the span and a little
// more, not those of the file before it.

#include "platform/media/AudioFile.h"
#include "platform/text/LanguageText.h"
#include "records/SignalLoad.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <random>
#include <stop_token>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 48000;
constexpr long kFrames = 4L * 60 * kRate;   // 4 minutes
constexpr long kSpanFrames = 10L * kRate;

// A tone over noise, written a stretch at a time as a recorder writes it.
void WriteLongFile(const std::string& path, int format)
{
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_TRUE(file) << sf_strerror(nullptr);
    std::mt19937 random(28);
    std::uniform_real_distribution<double> noise(-0.02, 0.02);
    std::vector<double> chunk(65536);
    for (long first = 0; first < kFrames; first += static_cast<long>(chunk.size())) {
        const long count = std::min<long>(static_cast<long>(chunk.size()), kFrames - first);
        for (long i = 0; i < count; ++i)
            chunk[static_cast<std::size_t>(i)] =
                0.3 * std::sin(2.0 * std::numbers::pi * 1500.0 * static_cast<double>(first + i) / kRate) + noise(random);
        ASSERT_EQ(sf_writef_double(file, chunk.data(), count), count);
    }
    sf_close(file);
}

struct SeekCase {
    const char* name;
    const char* file;
    int format;
};

void PrintTo(const SeekCase& c, std::ostream* out) { *out << c.name; }

class AudioSpanRead : public ::testing::TestWithParam<SeekCase> {
protected:
    TempCurrentDir dir;
};

TEST_P(AudioSpanRead, TenSecondsNearTheEndReadTheBytesOfTenSeconds)
{
    const SeekCase& c = GetParam();
    WriteLongFile(c.file, c.format);
    const auto fileBytes = static_cast<std::int64_t>(std::filesystem::file_size(c.file));
    // The bytes ten seconds take in the file, on the average.
    const std::int64_t spanBytes = fileBytes * kSpanFrames / kFrames;

    const auto signal = std::make_unique<Signal>();
    const std::int64_t before = platform::AudioBytesRead();
    const double end = static_cast<double>(kFrames - kRate) / kRate;
    const SpanLoad loaded = LoadAudioSpan(c.file, {}, {end - 10.0, end}, analysis::Summary::Mean, platform::kEnglish,
                                          *signal);
    const std::int64_t read = platform::AudioBytesRead() - before;

    ASSERT_EQ(loaded.failure, "");
    EXPECT_EQ(loaded.span.first, kFrames - kRate - kSpanFrames);
    EXPECT_EQ(loaded.span.count, kSpanFrames);
    // The span, the frame its last column reaches past it, the header, and the seek's probes.
    EXPECT_LT(read, 2 * spanBytes + 256 * 1024) << read << " of " << fileBytes << " bytes";
    EXPECT_GT(read, spanBytes / 2) << read << " of " << fileBytes << " bytes";
    // Column 0 starts at the span's start: 1500 Hz on line 32 at 48 kHz.
    EXPECT_DOUBLE_EQ(signal->startSeconds, end - 10.0);
    EXPECT_NEAR(signal->spectrogram.At(0, 32), 20.0 * std::log10(0.3 * 140.0), 0.5);
}

// With the analyst's choices a span leaves the columns to them: the ones
// loaded before stay as they were, and a span of summed columns, which the
// choices read from the file themselves, reads nothing but the header.
struct ChosenSpanCase {
    const char* name;
    double from, to;
    long samplesLeft;           // the span's frames left in the signal
    std::int64_t mostBytes;     // what the load may read of the file
};

void PrintTo(const ChosenSpanCase& c, std::ostream* out) { *out << c.name; }

class AudioSpanForChoices : public ::testing::TestWithParam<ChosenSpanCase> {
protected:
    TempCurrentDir dir;
};

TEST_P(AudioSpanForChoices, MakesNoColumnsAndReadsOnlyTheSamplesItLeaves)
{
    const ChosenSpanCase& c = GetParam();
    WriteLongFile("long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    constexpr double kEarlier = 123.0;   // a level no load makes here
    const auto signal = std::make_unique<Signal>();
    for (int k = 0; k < kColumns; ++k)
        for (double& level : signal->spectrogram.Column(k))
            level = kEarlier;

    const std::int64_t before = platform::AudioBytesRead();
    const SpanLoad loaded = LoadAudioSpan("long.wav", {}, {c.from, c.to}, analysis::Summary::Mean, platform::kEnglish,
                                          *signal, LoadColumns::Chosen);
    const std::int64_t read = platform::AudioBytesRead() - before;

    ASSERT_EQ(loaded.failure, "");
    EXPECT_EQ(signal->sampleCount, c.samplesLeft);
    EXPECT_DOUBLE_EQ(signal->startSeconds, c.from);
    EXPECT_LE(read, c.mostBytes);
    for (int k = 0; k < kColumns; ++k)
        for (const double level : signal->spectrogram.Column(k))
            ASSERT_EQ(level, kEarlier) << "column " << k;
}

// A span asked to stop before it starts reads nothing past the header,
// whether its columns are frames or sums of them; the one not asked to
// stop reads its samples.
struct StoppedSpanCase {
    const char* name;
    double from, to;
};

void PrintTo(const StoppedSpanCase& c, std::ostream* out) { *out << c.name; }

class StoppedSpan : public ::testing::TestWithParam<StoppedSpanCase> {
protected:
    TempCurrentDir dir;
};

TEST_P(StoppedSpan, ReadsNoSamples)
{
    const StoppedSpanCase& c = GetParam();
    WriteLongFile("long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    const auto signal = std::make_unique<Signal>();
    const auto readFor = [&](const std::stop_token& stop) {
        const std::int64_t before = platform::AudioBytesRead();
        const SpanLoad loaded = LoadAudioSpan("long.wav", {}, {c.from, c.to}, analysis::Summary::Mean,
                                              platform::kEnglish, *signal, LoadColumns::Standard, stop);
        EXPECT_EQ(loaded.failure, "");
        return platform::AudioBytesRead() - before;
    };
    std::stop_source stopped;
    stopped.request_stop();
    EXPECT_LE(readFor(stopped.get_token()), 64 * 1024);
    // At least half of the span's 16-bit samples.
    EXPECT_GT(readFor({}), static_cast<std::int64_t>((c.to - c.from) * kRate));
}

INSTANTIATE_TEST_SUITE_P(Spans, StoppedSpan,
                         ::testing::Values(StoppedSpanCase{"OneFramePerColumn", 60.0, 70.0},
                                           StoppedSpanCase{"SummedColumns", 0.0, 200.0}),
                         [](const auto& param) { return std::string(param.param.name); });

// 10 s: 500 columns of 960 samples, the last frame reaching 64 samples
// past the span, 960128 bytes of 16-bit samples; a read takes a little more.
INSTANTIATE_TEST_SUITE_P(Spans, AudioSpanForChoices,
                         ::testing::Values(ChosenSpanCase{"OneFramePerColumn", 60.0, 70.0, kSpanFrames + 64,
                                                          2 * (kSpanFrames + 64) + 64 * 1024},
                                           ChosenSpanCase{"SummedColumns", 0.0, 200.0, 0, 64 * 1024}),
                         [](const auto& param) { return std::string(param.param.name); });

INSTANTIATE_TEST_SUITE_P(Formats, AudioSpanRead,
                         ::testing::Values(SeekCase{"Flac", "long.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
                                           SeekCase{"Wav", "long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
