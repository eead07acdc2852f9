#include "records/SignalLoad.h"

#include "analysis/Columns.h"
#include "platform/media/AudioFile.h"
#include "platform/speed/ParallelParts.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Frames read at once.
constexpr int kFramesPerRead = 16;

// The columns of one piece of the work, read through a reader of their own.
class ColumnWork {
public:
    ColumnWork(platform::AudioChannelReader& reader, const analysis::OverviewFrames& frames,
               analysis::WindowFunction window, analysis::Summary summary)
        : m_reader(reader), m_frames(frames), m_window(window), m_summary(summary),
          m_samples(static_cast<std::size_t>(kFramesPerRead) * kFrame)
    {
    }

    // Column k of the overview into out; the reason when its samples cannot be read.
    std::string Summarise(int k, SpectrogramMatrix::ColumnSpan out)
    {
        const int count = m_frames.FrameCount(k);
        if (count == 1)
            return OneFrame(k, out);
        analysis::ColumnSummary summary(m_summary);
        for (int first = 0; first < count; first += kFramesPerRead) {
            const int frames = std::min(kFramesPerRead, count - first);
            const std::int64_t from = m_frames.FrameStart(k, first);
            const auto length = static_cast<std::size_t>(m_frames.FrameStart(k, first + frames - 1) - from + kFrame);
            if (std::string error = m_reader.Read(from, {m_samples.data(), length}); !error.empty())
                return error;
            for (int i = 0; i < frames; ++i) {
                const double* frame = m_samples.data() + (m_frames.FrameStart(k, first + i) - from);
                summary.Add(m_powers.Compute(frame, kAudioFullScaleMv, kAudioReferenceMv, m_window));
            }
        }
        summary.Finish(out);
        return {};
    }

private:
    // A column of one frame is its levels, as the picture of the stretch has them.
    std::string OneFrame(int k, SpectrogramMatrix::ColumnSpan out)
    {
        if (std::string error = m_reader.Read(m_frames.FrameStart(k, 0), {m_samples.data(), kFrame}); !error.empty())
            return error;
        double re[kFrame];
        double imag[kFrame] = {};
        for (int t = 0; t < kFrame; ++t)
            re[t] = m_samples[t] * kAudioFullScaleMv;
        analysis::ColumnLevels(re, imag, kAudioReferenceMv, m_window, out);
        return {};
    }

    platform::AudioChannelReader& m_reader;
    const analysis::OverviewFrames& m_frames;
    analysis::WindowFunction m_window;
    analysis::Summary m_summary;
    std::vector<double> m_samples;   // the frames of one read, overlapping where they do
    analysis::FramePowers m_powers;
};

} // namespace

std::string LoadAudioOverview(const std::string& path, const AudioChoice& choice, analysis::Summary summary,
                              Signal& signal)
{
    std::string failure;
    const std::unique_ptr<platform::AudioChannelReader> opened =
        platform::AudioChannelReader::Open(path, choice.channel, &failure);
    if (!opened)
        return failure;
    const analysis::OverviewFrames frames(opened->Frames());

    std::mutex failureMutex;
    std::atomic<bool> failed{false};
    const auto fail = [&](std::string error) {
        const std::lock_guard lock(failureMutex);
        if (failure.empty())
            failure = std::move(error);
        failed = true;
    };
    // A piece opens the file again for itself: a handle of the library reads
    // on one thread at a time, and an open costs little beside the frames.
    platform::ForEachPart(kColumns, platform::WorkThreads(), [&](int begin, int end) {
        if (failed)
            return;
        std::string error;
        const std::unique_ptr<platform::AudioChannelReader> reader =
            platform::AudioChannelReader::Open(path, choice.channel, &error);
        if (!reader)
            return fail(std::move(error));
        ColumnWork work(*reader, frames, choice.window, summary);
        for (int k = begin; k < end && !failed; ++k)
            if (std::string columnError = work.Summarise(k, signal.spectrogram.Column(k)); !columnError.empty())
                return fail(std::move(columnError));
    });
    if (failed)
        return failure;

    signal.sampleRate = opened->SampleRate();
    signal.startSeconds = 0.0;
    signal.SetUnit(kAudioUnit);
    signal.samples.Clear();
    signal.samples.m_nBlockIndex = 0;
    signal.samples.m_nHop = frames.Hop();
    return {};
}
