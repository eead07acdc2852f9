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

// A short span's reading in pieces side by side (ReadSpanFrames): no
// piece shorter than this, and no more pieces than that.
constexpr std::size_t kLeastSamplesPerPiece = 32768;
constexpr int kMostPiecesPerSpan = 8;

// Frames read at once.
constexpr int kFramesPerRead = 16;

// The columns of one piece of the work, read through a reader of their own.
class ColumnWork {
public:
    ColumnWork(platform::AudioChannelReader& reader, const analysis::OverviewFrames& frames, std::int64_t first,
               analysis::WindowFunction window, analysis::Summary summary, const std::stop_token& stop)
        : m_reader(reader), m_frames(frames), m_first(first), m_window(window), m_summary(summary), m_stop(stop),
          m_samples(static_cast<std::size_t>(kFramesPerRead) * kFrame)
    {
    }

    // Column k of the overview into out; the reason when its samples cannot
    // be read. A column of a long span holds many frames (some 1400 of a
    // 4 h file's): a stop is looked for at every read.
    std::string Summarise(int k, SpectrogramMatrix::ColumnSpan out)
    {
        const int count = m_frames.FrameCount(k);
        if (count == 1)
            return OneFrame(k, out);
        analysis::ColumnSummary summary(m_summary);
        for (int first = 0; first < count && !m_stop.stop_requested(); first += kFramesPerRead) {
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
    const std::stop_token& m_stop;
    std::vector<double> m_samples;   // the frames of one read, overlapping where they do
    analysis::FramePowers m_powers;
};

// The columns of frames lying as `frames` says from the file's frame
// `first` on, summarised into the signal's spectrogram. The file is read in
// pieces, a few frames at a time, by the threads the caller may use, each
// with a reader of its own, so that the memory does not grow with the file.
// Once stop is requested the pieces end after the frames they are on.
std::string SummariseColumns(const std::string& path, const AudioChoice& choice, analysis::Summary summary,
                             const analysis::OverviewFrames& frames, std::int64_t first, Signal& signal,
                             const std::stop_token& stop)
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
        ColumnWork work(*reader, frames, first, choice.window, summary, stop);
        for (int k = begin; k < end && !failure.Failed() && !stop.stop_requested(); ++k)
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

// One piece of a span of one frame per column: columns [begin, end) and
// the samples from the first one's start to the next piece's first (the
// last piece: to the last frame's end).
struct SpanPiece {
    int begin;
    int end;
    std::size_t from;
    std::size_t to;
};

SpanPiece PieceOf(int piece, int pieces, int hop, std::size_t reach)
{
    const int begin = kColumns * piece / pieces;
    const int end = kColumns * (piece + 1) / pieces;
    const auto start = [&](int column) { return static_cast<std::size_t>(column) * static_cast<std::size_t>(hop); };
    return {begin, end, start(begin), end == kColumns ? reach : start(end)};
}

// The piece's columns into the signal's spectrogram: each column's frame is
// its samples in the signal, then, where it goes on past the piece's own,
// those of the tail.
void AnalysePiece(const SpanPiece& piece, std::span<const double> samples, std::span<const double> tail, int hop,
                  analysis::WindowFunction window, analysis::FrameBatch& batch, Signal& signal)
{
    constexpr int kBatch = analysis::FrameBatch::kFrames;
    double joined[kFrame];
    for (int first = piece.begin; first < piece.end; first += kBatch) {
        const int count = std::min(kBatch, piece.end - first);
        for (int b = 0; b < count; ++b) {
            const std::size_t start = static_cast<std::size_t>(first + b) * static_cast<std::size_t>(hop);
            if (start + kFrame <= piece.to) {
                batch.Load(b, samples.data() + start, 1.0);
                continue;
            }
            for (std::size_t t = 0; t < kFrame; ++t)
                joined[t] = start + t < piece.to ? samples[start + t] : tail[start + t - piece.to];
            batch.Load(b, joined, 1.0);
        }
        batch.Compute(count, kAudioReferenceMv, window, true);
        for (int b = 0; b < count; ++b) {
            const SpectrogramMatrix::ConstColumnSpan levels = batch.Levels(b);
            std::copy(levels.begin(), levels.end(), signal.spectrogram.Column(first + b).begin());
        }
    }
}

// The span's samples from its first sample on into the signal's, in mV,
// and (LoadColumns::Standard) their columns, in a few pieces side by side,
// each through a reader of its own (the opened one reads the first). A
// piece reads its own samples and, into a tail of its own, the rest of its
// last frames, and makes its columns while the others still read.
// Decoding is most of a short span's loading: reading side by side took
// 10 s of a 48 kHz FLAC file from 10.5 to 8.2 ms in a render on 15 cores;
// up to 8 pieces that also make their columns, in place of 4 that read and
// a second sharing out that made the columns, took the load's median from
// 6.9 to 5.4 ms on a machine under load (its best case 2.6 -> 2.85 ms).
// Under the sanitizers the opened reader reads it all. Once stop is
// requested no further piece is read.
std::string ReadSpanFrames(platform::AudioChannelReader& opened, const std::string& path,
                           const analysis::SampleSpan& span, const AudioChoice& choice, LoadColumns columns,
                           const std::stop_token& stop, Signal& signal)
{
    const auto reach = static_cast<std::size_t>(span.FramesReach(kFrame));
    const int hop = span.Hop();
    const std::span<double> samples = signal.samples.All().first(reach);
    const int pieces = platform::kUnderSanitizer
        ? 1
        : std::clamp(static_cast<int>(reach / kLeastSamplesPerPiece), 1,
                     std::min(kMostPiecesPerSpan, platform::WorkThreads()));
    platform::FirstFailure failure;
    platform::ForEachPart(pieces, pieces, [&](int begin, int end) {
        const auto batch = columns == LoadColumns::Standard ? std::make_unique<analysis::FrameBatch>() : nullptr;
        std::vector<double> tail(kFrame);
        for (int index = begin; index < end && !failure.Failed() && !stop.stop_requested(); ++index) {
            const SpanPiece piece = PieceOf(index, pieces, hop, reach);
            std::string error;
            const std::unique_ptr<platform::AudioChannelReader> own =
                index == 0 ? nullptr : platform::AudioChannelReader::Open(path, choice.channel, &error);
            if (index != 0 && !own)
                return failure.Set(std::move(error));
            platform::AudioChannelReader& reader = own ? *own : opened;
            // The piece's last frames reach past its own samples, up to the whole of the next piece's first.
            const std::size_t tailLength =
                piece.end == kColumns ? 0 : static_cast<std::size_t>(piece.end - 1) * hop + kFrame - piece.to;
            const std::span<double> ownTail(tail.data(), tailLength);
            error = reader.Read(span.first + static_cast<std::int64_t>(piece.from),
                                samples.subspan(piece.from, piece.to - piece.from), kAudioFullScaleMv);
            if (error.empty() && tailLength > 0)   // on from where the piece's own samples end: no seek
                error = reader.Read(span.first + static_cast<std::int64_t>(piece.to), ownTail, kAudioFullScaleMv);
            if (!error.empty())
                return failure.Set(std::move(error));
            if (batch)
                AnalysePiece(piece, samples, ownTail, hop, choice.window, *batch, signal);
        }
    });
    return failure.Reason();
}

// The frames of a span whose columns are one frame each, from the span's
// first sample on (zeros past the file's end), into the signal's samples
// and analysed as a stretch of the same length is (AnalyseSignal): so a
// span of 512000 samples is the picture of --start at its first sample.
std::string LoadSpanFrames(platform::AudioChannelReader& reader, const std::string& path,
                           const analysis::SampleSpan& span, const AudioChoice& choice, Signal& signal,
                           LoadColumns columns, const std::stop_token& stop)
{
    const auto reach = static_cast<std::size_t>(span.FramesReach(kFrame));
    if (std::string error = ReadSpanFrames(reader, path, span, choice, columns, stop, signal); !error.empty())
        return error;
    signal.samples.ZeroFrom(static_cast<int>(reach));
    signal.samples.m_nBlockIndex = 0;
    signal.samples.m_nHop = span.Hop();   // as AnalyseSignal leaves it: the frames spread over the reach
    signal.spectrogram.ClearGaps();
    signal.sampleRate = reader.SampleRate();
    signal.SetUnit(kAudioUnit);
    signal.reference = kAudioReferenceMv;
    signal.sampleCount = static_cast<int>(std::min<std::int64_t>(reach, reader.Frames() - span.first));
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
    if (std::string error = SummariseColumns(path, choice, summary, frames, 0, signal, {}); !error.empty())
        return error;
    TakeSummaryShape(*opened, 0, frames.Hop(), signal);
    return {};
}

SpanLoad LoadAudioSpan(const std::string& path, const AudioChoice& choice, const analysis::SpanSeconds& seconds,
                       analysis::Summary summary, int language, Signal& signal, LoadColumns columns,
                       const std::stop_token& stop)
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
        return {LoadSpanFrames(*opened, path, *span, choice, signal, columns, stop), false, *span};
    const analysis::OverviewFrames frames(span->count);
    if (columns == LoadColumns::Standard)
        if (std::string error = SummariseColumns(path, choice, summary, frames, span->first, signal, stop);
            !error.empty())
            return {error, false, {}};
    TakeSummaryShape(*opened, span->first, frames.Hop(), signal);
    return {{}, false, *span};
}
