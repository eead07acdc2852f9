#include "records/ChosenSpan.h"

#include "platform/media/AudioFile.h"
#include "platform/speed/FirstFailure.h"
#include "platform/speed/ParallelParts.h"
#include "records/AudioRecord.h"
#include "state/PictureShape.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Frames of a column read at once: overlapping, they are read once for all.
constexpr int kFramesPerRead = 16;

// The samples held are those a reading gives, and reading them again took
// a 10 s span's --fmin 100 --fmax 5000 some 2.8 ms of decoding on one core.
std::string FramePerColumn(const std::string& path, int channel, const analysis::SampleSpan& span,
                           const analysis::ChosenAnalysis& analysis, int frame, std::span<const double> held,
                           SpectrogramMatrix& out)
{
    const auto reach = static_cast<std::size_t>(span.FramesReach(frame));
    if (held.size() >= reach) {
        analysis.Compute(held.first(reach), out);
        return {};
    }
    std::string error;
    const std::unique_ptr<platform::AudioChannelReader> reader =
        platform::AudioChannelReader::Open(path, channel, &error);
    if (!reader)
        return error;
    std::vector<double> samples(reach);
    if (std::string failure = reader->Read(span.first, samples, kAudioFullScaleMv); !failure.empty())
        return failure;
    analysis.Compute(samples, out);
    return {};
}

// Where a frame is transformed (fft samples) and its bins' power kept (fft / 2 + 1).
struct ColumnRoom {
    std::vector<double> frame;
    std::vector<double> power;
};

// Column k's frames summed up, read through the reader a few at a time.
// A column of a whole 4 h file's span holds some 1400 frames: a stop is
// looked for at every read.
std::string SummedColumn(platform::AudioChannelReader& reader, const analysis::SampleSpan& span,
                         const analysis::OverviewFrames& frames, const analysis::ChosenAnalysis& analysis, int frame,
                         analysis::Summary summary, int k, const std::stop_token& stop, std::vector<double>& samples,
                         ColumnRoom& room, SpectrogramMatrix::ColumnSpan out)
{
    analysis::ColumnSummary column(summary);
    std::array<double, kLines> levels{};
    std::array<double, kLines> power{};
    const int count = frames.FrameCount(k);
    for (int first = 0; first < count && !stop.stop_requested(); first += kFramesPerRead) {
        const int n = std::min(kFramesPerRead, count - first);
        const std::int64_t from = frames.FrameStart(k, first);
        const auto length = static_cast<std::size_t>(frames.FrameStart(k, first + n - 1) - from + frame);
        samples.resize(std::max(samples.size(), length));
        if (std::string error = reader.Read(span.first + from, {samples.data(), length}, kAudioFullScaleMv);
            !error.empty())
            return error;
        for (int i = 0; i < n; ++i) {
            const auto at = static_cast<std::size_t>(frames.FrameStart(k, first + i) - from);
            analysis.Column(std::span<const double>(samples).subspan(at, static_cast<std::size_t>(frame)), 0,
                            room.frame, room.power, levels);
            // A row's level is its power in dB, the weighting's and the calibration's included.
            for (int j = 0; j < kLines; ++j)
                power[j] = levels[j] == kNoSignalDb ? 0.0 : std::pow(10.0, levels[j] / 10.0);
            column.Add(levels, power);
        }
    }
    column.Finish(out);
    return {};
}

} // namespace

std::string ChosenSpanColumns(const std::string& path, int channel, const analysis::SampleSpan& span,
                              const analysis::ChosenAnalysis& analysis, int frame, int fft,
                              analysis::Summary summary, std::span<const double> held, SpectrogramMatrix& out,
                              const std::stop_token& stop)
{
    if (span.FramePerColumn(frame))
        return FramePerColumn(path, channel, span, analysis, frame, held, out);

    const analysis::OverviewFrames frames(span.count, frame);
    platform::FirstFailure failure;
    const auto fail = [&](std::string error) { failure.Set(std::move(error)); };
    // Each piece reads through a handle of its own, as the overview's do.
    platform::ForEachPart(kColumns, platform::WorkThreads(), [&](int begin, int end) {
        std::string error;
        const std::unique_ptr<platform::AudioChannelReader> reader =
            platform::AudioChannelReader::Open(path, channel, &error);
        if (!reader)
            return fail(std::move(error));
        std::vector<double> samples;
        ColumnRoom room{std::vector<double>(static_cast<std::size_t>(fft)),
                        std::vector<double>(static_cast<std::size_t>(fft / 2 + 1))};
        for (int k = begin; k < end && !failure.Failed() && !stop.stop_requested(); ++k)
            if (std::string columnError = SummedColumn(*reader, span, frames, analysis, frame, summary, k, stop,
                                                       samples, room, out.Column(k));
                !columnError.empty())
                return fail(std::move(columnError));
    });
    return failure.Reason();
}

std::span<const double> HeldSpanSamples(const analysis::SampleSpan& span, const SampleBuffer& samples)
{
    if (!span.FramePerColumn(kFrame))
        return {};
    return samples.All().first(static_cast<std::size_t>(span.FramesReach(kFrame)));
}
