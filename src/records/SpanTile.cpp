/*
 * Computes spectrogram columns for part of an audio file, either one frame per column or the mean
 * of the frames a column covers. MakeFileBlocks can sum the frame powers of the file's whole
 * blocks beforehand; MakeTileColumns then takes summarised columns that fall on those blocks from
 * the sums and reads the others from the file. Both return false only for a requested stop, so a
 * true result still needs the failure text looked at.
 */
#include "records/SpanTile.h"

#include "analysis/Columns.h"
#include "analysis/Overview.h"
#include "platform/media/AudioFile.h"
#include "platform/speed/FirstFailure.h"
#include "platform/speed/ParallelParts.h"
#include "records/AudioRecord.h"
#include "state/PictureShape.h"

#include <algorithm>
#include <memory>

namespace {

// Frames of a summarised column read at once.
constexpr int kFramesPerRead = 16;

// The span points into levels, so the vector must keep its size while a column is being filled.
SpectrogramMatrix::ColumnSpan ColumnOf(std::vector<double>& levels, int c)
{
    return SpectrogramMatrix::ColumnSpan{levels.data() + static_cast<std::size_t>(c) * kLines, kLines};
}

// Columns of one frame each: the frames' samples read at once, each frame
// analysed as a stretch's column is (ColumnLevels).
std::string FrameColumns(platform::AudioChannelReader& reader, const TileAsk& ask, const std::stop_token& stop,
                         TileColumns& out)
{
    // The last column needs a whole frame after its start: 5 columns with a hop of 100 take 4 x
    // 100 + 1024 = 1424 samples.
    out.samples.resize(static_cast<std::size_t>(ask.columns - 1) * static_cast<std::size_t>(ask.hop) + kFrame);
    if (std::string error = reader.Read(ask.first, out.samples, kAudioFullScaleMv); !error.empty())
        return error;
    for (int c = 0; c < ask.columns && !stop.stop_requested(); ++c) {
        double re[kFrame];
        double imag[kFrame] = {};
        std::copy_n(out.samples.begin() + static_cast<std::ptrdiff_t>(c) * ask.hop, kFrame, re);
        analysis::ColumnLevels(re, imag, kAudioReferenceMv, ask.window, ColumnOf(out.levels, c));
    }
    return {};
}

// True only for a column made of whole blocks that exist: with 16 frames a block holds 16384
// samples, so start 32768 and length 16384 fit if count is at least 3.
bool OnBlocks(const FileBlocks* blocks, std::int64_t start, std::int64_t length)
{
    return blocks && start % blocks->Samples() == 0 && length % blocks->Samples() == 0 &&
           (start + length) / blocks->Samples() <= blocks->count;
}

void SumBlocks(const FileBlocks& blocks, std::int64_t start, std::int64_t length, analysis::ColumnSummary& summary)
{
    // The powers go in as sums of blocks.frames frames each, so the frame count has to go with
    // them for the mean.
    for (std::int64_t b = start / blocks.Samples(); b < (start + length) / blocks.Samples(); ++b)
        summary.AddSummed(analysis::FramePowers::Powers{blocks.sums.data() + b * kLines, kLines}, blocks.frames);
}

// Columns that sum up their frames, which lie in each as the overview's do
// (OverviewFrames of the column's length).
std::string SummaryColumns(platform::AudioChannelReader& reader, const TileAsk& ask, const std::stop_token& stop,
                           TileColumns& out)
{
    std::vector<double> samples(static_cast<std::size_t>(kFramesPerRead) * kFrame);
    analysis::FramePowers powers;
    for (int c = 0; c < ask.columns && !stop.stop_requested(); ++c) {
        const std::int64_t start = ask.first + std::int64_t{c} * ask.hop;
        const std::int64_t length = c == ask.columns - 1 ? ask.lastLength : ask.hop;
        // Rounded up, so the frames cover the column and overlap where its length is not a
        // multiple of kFrame: 2500 samples give 3 frames starting at 0, 738 and 1476, the last
        // ending at 2500. A single frame starts at 0, which also avoids dividing by zero.
        const int count = static_cast<int>((length + kFrame - 1) / kFrame);
        const auto frameStart = [&](int i) { return count == 1 ? 0 : i * (length - kFrame) / (count - 1); };
        if (count == 1) {
            if (std::string error = reader.Read(start, {samples.data(), kFrame}); !error.empty())
                return error;
            double re[kFrame];
            double imag[kFrame] = {};
            for (int t = 0; t < kFrame; ++t)
                re[t] = samples[static_cast<std::size_t>(t)] * kAudioFullScaleMv;
            analysis::ColumnLevels(re, imag, kAudioReferenceMv, ask.window, ColumnOf(out.levels, c));
            continue;
        }
        analysis::ColumnSummary summary(analysis::Summary::Mean);
        // Whole blocks mean a length in multiples of 1024, which puts the frames exactly where the
        // blocks summed them. Channel and window are not compared here; the caller has to pass
        // blocks made with the same ones.
        if (OnBlocks(ask.blocks, start, length)) {
            SumBlocks(*ask.blocks, start, length, summary);
            summary.Finish(ColumnOf(out.levels, c));
            continue;
        }
        for (int from = 0; from < count; from += kFramesPerRead) {
            const int frames = std::min(kFramesPerRead, count - from);
            const std::int64_t at = frameStart(from);
            // Starts lie at most kFrame apart, so 16 frames never reach past the buffer's 16 x
            // 1024 samples.
            const auto reach = static_cast<std::size_t>(frameStart(from + frames - 1) - at + kFrame);
            if (std::string error = reader.Read(start + at, {samples.data(), reach}); !error.empty())
                return error;
            for (int i = 0; i < frames; ++i)
                summary.Add(powers.Compute(samples.data() + (frameStart(from + i) - at), kAudioFullScaleMv,
                                           kAudioReferenceMv, ask.window));
        }
        summary.Finish(ColumnOf(out.levels, c));
    }
    return {};
}

} // namespace

bool MakeFileBlocks(const std::string& path, int channel, analysis::WindowFunction window,
                    const std::stop_token& stop, FileBlocks& out, std::string* failure)
{
    const std::unique_ptr<platform::AudioChannelReader> opened =
        platform::AudioChannelReader::Open(path, channel, failure);
    if (!opened)
        return !stop.stop_requested();
    while (static_cast<std::size_t>(opened->Frames() / out.Samples()) * kLines * sizeof(double) > FileBlocks::kMostBytes)
        out.frames *= 2;
    // The division drops a tail shorter than a block; OnBlocks turns away a column that reaches
    // into it, and that column is read from the file.
    out.count = opened->Frames() / out.Samples();
    // Sized before the threads start, so the vector does not move while they add to their blocks.
    out.sums.assign(static_cast<std::size_t>(out.count) * kLines, 0.0);
    platform::FirstFailure failed;
    // Each piece reads through a reader of its own: a handle reads on one thread at a time.
    platform::ForEachPart(static_cast<int>(out.count), platform::WorkThreads(), [&](int begin, int end) {
        std::string error;
        const std::unique_ptr<platform::AudioChannelReader> reader =
            platform::AudioChannelReader::Open(path, channel, &error);
        if (!reader)
            return failed.Set(std::move(error));
        std::vector<double> samples(static_cast<std::size_t>(out.Samples()));
        analysis::FramePowers powers;
        // One piece's failure makes the others stop before their next block, which leaves the sums
        // incomplete.
        for (int b = begin; b < end && !stop.stop_requested() && !failed.Failed(); ++b) {
            if (error = reader->Read(std::int64_t{b} * out.Samples(), samples); !error.empty())
                return failed.Set(std::move(error));
            double* sum = out.sums.data() + static_cast<std::size_t>(b) * kLines;
            for (int f = 0; f < out.frames; ++f) {
                const analysis::FramePowers::Powers power =
                    powers.Compute(samples.data() + f * kFrame, kAudioFullScaleMv, kAudioReferenceMv, window);
                for (int j = 0; j < kLines; ++j)
                    sum[j] += power[j];
            }
        }
    });
    *failure = failed.Reason();
    return !stop.stop_requested();
}

bool MakeTileColumns(const std::string& path, const TileAsk& ask, const std::stop_token& stop, TileColumns& out)
{
    const std::unique_ptr<platform::AudioChannelReader> reader =
        platform::AudioChannelReader::Open(path, ask.channel, &out.failure);
    if (!reader)
        return !stop.stop_requested();
    out.sampleRate = reader->SampleRate();
    out.totalFrames = reader->Frames();
    out.channels = reader->Channels();
    // Columns that a stop or a read error leaves unmade keep this level.
    out.levels.assign(static_cast<std::size_t>(ask.columns) * kLines, kNoSignalDb);
    out.failure = ask.framePerColumn ? FrameColumns(*reader, ask, stop, out) : SummaryColumns(*reader, ask, stop, out);
    return !stop.stop_requested();
}
