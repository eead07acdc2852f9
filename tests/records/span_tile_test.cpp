// A tile of a span's columns: the columns that lie on the file's blocks
// summed up from the blocks, the others from the file, and a tile asked
// to stop given up.

#include "records/SpanTile.h"

#include "state/PictureShape.h"
#include "support/AudioFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>

namespace {

constexpr int kRate = 8000;
constexpr std::int64_t kBlock = std::int64_t{FileBlocks::kLeastFrames} * kFrame;
constexpr std::int64_t kWholeBlocks = 40;
constexpr std::int64_t kFrames = kWholeBlocks * kBlock + 5000;   // and a part of a block

// Two tones over noise.
void WriteFile(const std::string& path)
{
    std::mt19937 random(28);
    std::uniform_real_distribution<double> noise(-0.01, 0.01);
    WriteAudioFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, kRate, 1, kFrames, [&](int, long i) {
        const double t = static_cast<double>(i) / kRate;
        return 0.3 * std::sin(2.0 * std::numbers::pi * (i < kFrames / 2 ? 500.0 : 1500.0) * t) + noise(random);
    });
}

class SpanTile : public ::testing::Test {
protected:
    SpanTile() { WriteFile(path); }

    TileColumns Make(const TileAsk& ask)
    {
        TileColumns out;
        EXPECT_TRUE(MakeTileColumns(path, ask, std::stop_token(), out));
        EXPECT_EQ(out.failure, "");
        return out;
    }

    TempDir dir;
    const std::string path = dir.Path() + "/long.wav";
};

TEST_F(SpanTile, TheBlocksSumUpEachWholeBlockOfTheFile)
{
    FileBlocks blocks;
    std::string failure;
    ASSERT_TRUE(MakeFileBlocks(path, 0, analysis::WindowFunction::Hann, std::stop_token(), blocks, &failure));
    EXPECT_EQ(failure, "");
    EXPECT_EQ(blocks.frames, 16);
    EXPECT_EQ(blocks.count, kWholeBlocks) << "the part of a block at the end is not one";
    EXPECT_EQ(blocks.sums.size(), static_cast<std::size_t>(kWholeBlocks) * kLines);
}

// The blocks made four times as strong: a column summed up from them reads
// 6.02 dB above the file's, one read from the file reads as it is.
TEST_F(SpanTile, ColumnsOnTheBlocksComeFromThemTheOthersFromTheFile)
{
    FileBlocks blocks;
    std::string failure;
    ASSERT_TRUE(MakeFileBlocks(path, 0, analysis::WindowFunction::Hann, std::stop_token(), blocks, &failure));
    FileBlocks stronger = blocks;
    for (double& sum : stronger.sums)
        sum *= 4.0;
    const double gain = 10.0 * std::log10(4.0);
    struct Case {
        const char* name;
        std::int64_t first, hop;
        int columns;
        std::int64_t lastLength;
        int onBlocks;   // the first columns that lie on whole blocks of the file
    };
    const Case cases[] = {
        {"three blocks a column from block 2", 2 * kBlock, 3 * kBlock, 10, 3 * kBlock, 10},
        {"a last column of one block", 0, 2 * kBlock, 5, kBlock, 5},
        {"off the blocks by 1000 frames", 2 * kBlock + 1000, 3 * kBlock, 10, 3 * kBlock, 0},
        {"a last column of a block and a frame", 0, 2 * kBlock, 5, kBlock + kFrame, 4},
        {"the last column past the last whole block", 31 * kBlock, 3 * kBlock, 3, 3 * kBlock + 5000, 2},
    };
    for (const Case& c : cases) {
        TileAsk ask{0, analysis::WindowFunction::Hann, c.first, static_cast<int>(c.hop), c.columns, c.lastLength, false};
        const TileColumns fromFile = Make(ask);
        ask.blocks = &blocks;
        const TileColumns fromBlocks = Make(ask);
        ask.blocks = &stronger;
        const TileColumns fromStronger = Make(ask);
        for (int k = 0; k < c.columns; ++k)
            for (int j = 0; j < kLines; ++j) {
                const std::size_t at = static_cast<std::size_t>(k) * kLines + static_cast<std::size_t>(j);
                if (k < c.onBlocks) {
                    ASSERT_NEAR(fromBlocks.levels[at], fromFile.levels[at], 1e-9) << c.name << ", column " << k;
                    ASSERT_NEAR(fromStronger.levels[at], fromFile.levels[at] + gain, 1e-9) << c.name << ", column " << k;
                } else {
                    ASSERT_EQ(fromStronger.levels[at], fromFile.levels[at]) << c.name << ", column " << k;
                }
            }
    }
}

TEST_F(SpanTile, IsGivenUpWhenAskedToStop)
{
    std::stop_source stop;
    stop.request_stop();
    TileColumns out;
    EXPECT_FALSE(MakeTileColumns(path, {0, analysis::WindowFunction::Rect, 0, 1024, 50, 1024, true}, stop.get_token(), out));
    FileBlocks blocks;
    std::string failure;
    EXPECT_FALSE(MakeFileBlocks(path, 0, analysis::WindowFunction::Rect, stop.get_token(), blocks, &failure));
}

} // namespace
