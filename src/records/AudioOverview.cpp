#include "records/SignalLoad.h"

#include "analysis/Columns.h"
#include "analysis/RealTransform.h"
#include "platform/media/AudioFile.h"
#include "platform/speed/FirstFailure.h"
#include "platform/speed/ParallelParts.h"
#include "platform/speed/Sanitizers.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A short span's reading in pieces side by side (ReadSideBySide): no
// piece shorter than this, and no more pieces than that.
constexpr std::size_t kLeastSamplesPerPiece = 65536;
constexpr int kMostPiecesPerSpan = 4;

// Frames read at once.
constexpr int kFramesPerRead = 16;

// The columns of one piece of the work, read through a reader of their own.
class ColumnWork {
public:
    ColumnWork(platform::AudioChannelReader& reader, const analysis::OverviewFrames& frames, std::int64_t first,
               analysis::WindowFunction window, analysis::Summary summary)
        : m_reader(reader), m_frames(frames), m_first(first), m_window(window), m_summary(summary),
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
            if (std::string error = m_reader.Read(m_first + from, {m_samples.data(), length}); !error.empty())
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
        if (std::string error = m_reader.Read(m_first + m_frames.FrameStart(k, 0), {m_samples.data(), kFrame});
            !error.empty())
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
    std::int64_t m_first;   // the file's frame where the frames' stretch starts
    analysis::WindowFunction m_window;
    analysis::Summary m_summary;
    std::vector<double> m_samples;   // the frames of one read, overlapping where they do
    analysis::FramePowers m_powers;
};

// The columns of frames lying as `frames` says from the file's frame
// `first` on, summarised into the signal's spectrogram. The file is read in
// pieces, a few frames at a time, by the threads the caller may use, each
// with a reader of its own, so that the memory does not grow with the file.
std::string SummariseColumns(const std::string& path, const AudioChoice& choice, analysis::Summary summary,
                             const analysis::OverviewFrames& frames, std::int64_t first, Signal& signal)
{
    // The columns' transforms go to threads: FFTW is loaded here, where a failure can be told.
    if (std::string error; !analysis::LoadRealTransform(&error))
        return error;
    platform::FirstFailure failure;
    const auto fail = [&](std::string error) { failure.Set(std::move(error)); };
    // A piece opens the file again for itself: a handle of the library reads
    // on one thread at a time, and an open costs little beside the frames.
    platform::ForEachPart(kColumns, platform::WorkThreads(), [&](int begin, int end) {
        if (failure.Failed())
            return;
        std::string error;
        const std::unique_ptr<platform::AudioChannelReader> reader =
            platform::AudioChannelReader::Open(path, choice.channel, &error);
        if (!reader)
            return fail(std::move(error));
        ColumnWork work(*reader, frames, first, choice.window, summary);
        for (int k = begin; k < end && !failure.Failed(); ++k)
            if (std::string columnError = work.Summarise(k, signal.spectrogram.Column(k)); !columnError.empty())
                return fail(std::move(columnError));
    });
    return failure.Reason();
}

// What a span or an overview without samples leaves besides its columns.
void TakeSummaryShape(const platform::AudioChannelReader& reader, std::int64_t first, int hop, Signal& signal)
{
    signal.sampleRate = reader.SampleRate();
    signal.startSeconds = static_cast<double>(first) / reader.SampleRate();
    signal.SetUnit(kAudioUnit);
    signal.reference = kAudioReferenceMv;
    signal.sampleCount = 0;
    signal.samples.Clear();
    signal.samples.m_nBlockIndex = 0;
    signal.samples.m_nHop = hop;
}

// The span's samples from `first` on into `into`, in mV, read in a few
// pieces side by side, each through a reader of its own (the opened one
// reads the first): decoding is most of a short span's reading, and 10 s
// of a 48 kHz FLAC file so took a render 8.2 ms in place of 10.5 ms on 15
// cores. Under the sanitizers the opened reader reads it all.
std::string ReadSideBySide(platform::AudioChannelReader& opened, const std::string& path, int channel,
                           std::int64_t first, std::span<double> into)
{
    const int pieces = platform::kUnderSanitizer
        ? 1
        : std::clamp(static_cast<int>(into.size() / kLeastSamplesPerPiece), 1,
                     std::min(kMostPiecesPerSpan, platform::WorkThreads()));
    platform::FirstFailure failure;
    platform::ForEachPart(pieces, pieces, [&](int begin, int end) {
        for (int piece = begin; piece < end; ++piece) {
            const std::size_t from = into.size() * static_cast<std::size_t>(piece) / static_cast<std::size_t>(pieces);
            const std::size_t to = into.size() * static_cast<std::size_t>(piece + 1) / static_cast<std::size_t>(pieces);
            std::string error;
            const std::unique_ptr<platform::AudioChannelReader> own =
                piece == 0 ? nullptr : platform::AudioChannelReader::Open(path, channel, &error);
            if (piece == 0 || own)
                error = (own ? *own : opened)
                            .Read(first + static_cast<std::int64_t>(from), into.subspan(from, to - from),
                                  kAudioFullScaleMv);
            if (!error.empty())
                failure.Set(std::move(error));
        }
    });
    return failure.Reason();
}

// The frames of a span whose columns are one frame each, from the span's
// first sample on (zeros past the file's end), into the signal's samples
// and analysed as a stretch of the same length is: so a span of 512000
// samples is the picture of --start at its first sample.
std::string LoadSpanFrames(platform::AudioChannelReader& reader, const std::string& path,
                           const analysis::SampleSpan& span, const AudioChoice& choice, Signal& signal)
{
    const auto reach = static_cast<std::size_t>(span.FramesReach(kFrame));
    if (std::string error =
            ReadSideBySide(reader, path, choice.channel, span.first, signal.samples.All().first(reach));
        !error.empty())
        return error;
    signal.samples.ZeroFrom(static_cast<int>(reach));
    signal.samples.m_nBlockIndex = 0;
    signal.sampleRate = reader.SampleRate();
    signal.SetUnit(kAudioUnit);
    signal.reference = kAudioReferenceMv;
    signal.sampleCount = static_cast<int>(std::min<std::int64_t>(reach, reader.Frames() - span.first));
    AnalyseSignal(signal, static_cast<int>(reach), kAudioReferenceMv, choice.window);
    signal.startSeconds = static_cast<double>(span.first) / reader.SampleRate();
    return {};
}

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
    if (std::string error = SummariseColumns(path, choice, summary, frames, 0, signal); !error.empty())
        return error;
    TakeSummaryShape(*opened, 0, frames.Hop(), signal);
    return {};
}

SpanLoad LoadAudioSpan(const std::string& path, const AudioChoice& choice, const analysis::SpanSeconds& seconds,
                       analysis::Summary summary, int language, Signal& signal)
{
    std::string failure;
    const std::unique_ptr<platform::AudioChannelReader> opened =
        platform::AudioChannelReader::Open(path, choice.channel, &failure);
    if (!opened)
        return {failure, false, {}};
    const std::optional<analysis::SampleSpan> span =
        analysis::SpanIn(seconds, opened->SampleRate(), opened->Frames(), language, &failure);
    if (!span)
        return {failure, true, {}};
    if (span->FramePerColumn(kFrame))
        return {LoadSpanFrames(*opened, path, *span, choice, signal), false, *span};
    const analysis::OverviewFrames frames(span->count);
    if (std::string error = SummariseColumns(path, choice, summary, frames, span->first, signal); !error.empty())
        return {error, false, {}};
    TakeSummaryShape(*opened, span->first, frames.Hop(), signal);
    return {{}, false, *span};
}
