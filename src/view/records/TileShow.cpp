// A span of an audio file in tiles of its classic columns, for a host that
// makes them side by side on threads of its own, keeps them for the spans
// it shows again, and shows each span as its tiles come (MakeTileColumns).

#include "analysis/SampleSpan.h"
#include "analysis/WindowFunction.h"
#include "records/AudioRecord.h"
#include "records/SpanTile.h"
#include "view/PELView.h"

#include "platform/window/ModuleMessage.h"

#include <algorithm>
#include <memory>

namespace {

// Columns of a tile: a tenth of the picture where each column is a frame,
// so that a pan by a notch of the wheel (a tenth of the width) keeps most
// of the tiles shown; a fiftieth where columns sum up many frames, so that
// the threads share out a wide span's long reading evenly.
constexpr int kFrameTileColumns = 50;
constexpr int kSummaryTileColumns = 10;

class MadeAudioTile : public platform::MadeTile {
public:
    explicit MadeAudioTile(platform::ColumnTile asked) : tile(std::move(asked)) {}

    std::size_t Bytes() const override
    {
        return sizeof *this + (columns.levels.capacity() + columns.samples.capacity()) * sizeof(double);
    }
    bool Failed() const override { return !columns.failure.empty(); }

    platform::ColumnTile tile;
    TileColumns columns;
};

// A summary's columns are wide enough where its blocks' rounding moves a
// span's width by an eighth at most.
constexpr std::int64_t kLeastBlocksPerColumn = 4;

class MadeSummary : public platform::MadeTile {
public:
    std::size_t Bytes() const override { return sizeof *this + blocks.sums.capacity() * sizeof(double); }
    bool Failed() const override { return !failure.empty(); }

    std::string failure;
    int channel = 0;
    analysis::WindowFunction window = analysis::WindowFunction::Rect;
    FileBlocks blocks;
};

} // namespace

std::function<std::shared_ptr<const platform::MadeTile>(const std::stop_token&)>
CPELView::AudioSummaryMaker(const std::string& path, int channel, const std::string& window) const
{
    const std::optional<analysis::WindowFunction> weights = analysis::WindowFunctionNamed(window);
    if (!weights)
        return {};
    return [path, channel, weights = *weights](const std::stop_token& stop) -> std::shared_ptr<const platform::MadeTile> {
        auto made = std::make_shared<MadeSummary>();
        made->channel = channel;
        made->window = weights;
        if (!MakeFileBlocks(path, channel, weights, stop, made->blocks, &made->failure))
            return nullptr;
        return made;
    };
}

std::optional<std::pair<std::int64_t, std::int64_t>> CPELView::AudioSpanOnSummary(const platform::MadeTile& summary,
                                                                                  std::int64_t first,
                                                                                  std::int64_t count) const
{
    const auto* made = dynamic_cast<const MadeSummary*>(&summary);
    if (!made || made->Failed())
        return std::nullopt;
    const std::int64_t block = made->blocks.Samples();
    if (count / kColumns < kLeastBlocksPerColumn * block)
        return std::nullopt;
    const std::int64_t hop = (count / kColumns + block / 2) / block * block;
    const std::int64_t width = hop * kColumns;
    const std::int64_t reach = made->blocks.count * block;
    if (width > reach)
        return std::nullopt;
    const std::int64_t start = std::clamp((first + block / 2) / block * block, std::int64_t{0}, (reach - width) / block * block);
    return std::pair{start, width};
}

std::vector<platform::ColumnTile> CPELView::AudioSpanTiles(int channel, const std::string& window,
                                                           std::int64_t first, std::int64_t count) const
{
    // Tiles are the classic picture's columns; the analyst's own are made with the whole span.
    if (!m_choice.KeepsClassicPicture() || m_choice.profile != analysis::ProfileKind::Cursor)
        return {};
    // A window of the classic picture's that the analyst chose takes the host's place.
    const std::string weights =
        m_choice.window == analysis::WindowShape{} ? window : analysis::WindowShapeText(m_choice.window);
    const analysis::SampleSpan span{first, count};
    const int hop = span.Hop();
    if (hop <= 0)
        return {};
    const int perTile = span.FramePerColumn(kFrame) ? kFrameTileColumns : kSummaryTileColumns;
    std::vector<platform::ColumnTile> tiles;
    for (int column = 0; column < kColumns; column += perTile) {
        const int columns = std::min(perTile, kColumns - column);
        const bool last = column + columns == kColumns;
        tiles.push_back({
            .channel = channel,
            .window = weights,
            .first = first + std::int64_t{column} * hop,
            .hop = hop,
            .columns = columns,
            .lastLength = last ? count - std::int64_t{kColumns - 1} * hop : hop,
            .framePerColumn = span.FramePerColumn(kFrame),
        });
    }
    return tiles;
}

std::function<std::shared_ptr<const platform::MadeTile>(const std::stop_token&)>
CPELView::AudioTileMaker(const std::string& path, const platform::ColumnTile& tile,
                         std::shared_ptr<const platform::MadeTile> summary) const
{
    const std::optional<analysis::WindowFunction> window = analysis::WindowFunctionNamed(tile.window);
    if (!window)
        return {};
    // A summary of another window's frames is not this tile's.
    auto blocks = std::dynamic_pointer_cast<const MadeSummary>(std::move(summary));
    if (blocks && (blocks->Failed() || blocks->window != *window || blocks->channel != tile.channel))
        blocks = nullptr;
    return [path, tile, window = *window, blocks = std::move(blocks)](
               const std::stop_token& stop) -> std::shared_ptr<const platform::MadeTile> {
        auto made = std::make_shared<MadeAudioTile>(tile);
        const TileAsk ask{tile.channel, window, tile.first, tile.hop, tile.columns, tile.lastLength,
                          tile.framePerColumn, blocks ? &blocks->blocks : nullptr};
        if (!MakeTileColumns(path, ask, stop, made->columns))
            return nullptr;
        return made;
    };
}

std::optional<platform::AudioPlace> CPELView::TakeAudioTiles(
    const std::string& path, std::int64_t first, std::int64_t count,
    std::span<const std::shared_ptr<const platform::MadeTile>> tiles)
{
    if (g_bRunning.load() != 0)
        return std::nullopt;
    const MadeAudioTile* any = nullptr;
    for (const std::shared_ptr<const platform::MadeTile>& tile : tiles) {
        const auto* made = dynamic_cast<const MadeAudioTile*>(tile.get());
        if (made && !made->columns.failure.empty()) {
            platform::ShowMessage(m_pHostApp->GetUi(), made->columns.failure);
            return std::nullopt;
        }
        any = any ? any : made;
    }
    if (!any)
        return std::nullopt;
    const analysis::SampleSpan span{first, count};
    const int hop = span.Hop();
    const double rate = any->columns.sampleRate;
    // Made afresh as a span's signal is, so that what no tile sets is as a load leaves it.
    const auto signal = std::make_unique<Signal>();
    for (int k = 0; k < kColumns; ++k)
        std::fill_n(signal->spectrogram.Column(k).begin(), kLines, kNoSignalDb);
    for (const std::shared_ptr<const platform::MadeTile>& tile : tiles) {
        const auto* made = dynamic_cast<const MadeAudioTile*>(tile.get());
        if (!made)
            continue;
        const auto column = static_cast<int>((made->tile.first - first) / hop);
        std::copy(made->columns.levels.begin(), made->columns.levels.end(), signal->spectrogram.Column(column).begin());
        const std::vector<double>& samples = made->columns.samples;
        const std::size_t at = static_cast<std::size_t>(column) * static_cast<std::size_t>(hop);
        std::copy_n(samples.begin(), std::min(samples.size(), kSampleCapacity - at),
                    signal->samples.All().begin() + static_cast<std::ptrdiff_t>(at));
    }
    signal->samples.m_nBlockIndex = 0;
    signal->samples.m_nHop = hop;
    signal->sampleRate = rate;
    signal->startSeconds = static_cast<double>(first) / rate;
    signal->SetUnit(kAudioUnit);
    signal->reference = kAudioReferenceMv;
    signal->sampleCount = span.FramePerColumn(kFrame)
        ? static_cast<int>(std::min(span.FramesReach(kFrame), any->columns.totalFrames - first))
        : 0;
    m_signal = *signal;
    // The classic rows and labels, whatever a span made in one piece showed before.
    m_chosen = {};
    return ShowMadeSpan(path, {
        .sampleRate = rate,
        .channels = any->columns.channels,
        .firstFrame = first,
        .frames = count,
        .capacity = kSampleCapacity,
        .totalFrames = any->columns.totalFrames,
    });
}
