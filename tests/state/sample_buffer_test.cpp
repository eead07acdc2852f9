// The sample ring's rules on their edges: the frame of a column, the slot of
// the next block, a loaded record's frames and the zeroing after it.

#include "state/SampleBuffer.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

// Every sample i + 1: a sample's value names its place, and none is 0.
std::unique_ptr<SampleBuffer> NamedSamples(int hop, int blockIndex)
{
    auto b = std::make_unique<SampleBuffer>();
    for (int i = 0; i < kSampleCapacity; ++i)
        b->All()[i] = i + 1.0;
    b->m_nHop = hop;
    b->m_nBlockIndex = blockIndex;
    return b;
}

struct FrameCase {
    const char* name;
    int hop, blockIndex, column;
    int start;
};
std::ostream& operator<<(std::ostream& os, const FrameCase& c) { return os << c.name; }

class FrameOfColumn : public testing::TestWithParam<FrameCase> {};

TEST_P(FrameOfColumn, StartsAtHopTimesTheRingSlot)
{
    const FrameCase& c = GetParam();
    const auto b = NamedSamples(c.hop, c.blockIndex);
    EXPECT_EQ(b->FrameStart(c.column), c.start);
    EXPECT_EQ(b->Frame(c.column)[0], c.start + 1.0);
    EXPECT_EQ(b->Frame(c.column)[1023], c.start + 1024.0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameOfColumn,
    testing::Values(FrameCase{"NewestColumnOfAFreshRing", 1024, 0, 499, 510976},
                    FrameCase{"RingWraps", 1024, 3, 499, 2 * 1024},
                    FrameCase{"OldestColumnIsTheNextSlot", 1024, 499, 0, 510976},
                    FrameCase{"OldestAfterTheLastSlotIsSlotZero", 1024, 499, 1, 0},
                    FrameCase{"LoadedRecordOf500Blocks", 510, 0, 250, 127500},
                    FrameCase{"LastFrameOfALoadedRecord", 510, 0, 499, 254490},
                    FrameCase{"RecordOfTwoBlocks", 0, 0, 499, 0}),
    [](const testing::TestParamInfo<FrameCase>& p) { return std::string(p.param.name); });

TEST(SampleBuffer, SlotsAre1024SamplesFromSlotTimes1024)
{
    const auto b = NamedSamples(1024, 37);
    EXPECT_EQ(b->Slot(0)[0], 1.0);
    EXPECT_EQ(b->Slot(1)[0], 1025.0);
    EXPECT_EQ(b->Slot(499)[1023], 512000.0);
}

// A live block goes to slot m_nBlockIndex; after slot 499 comes slot 0.
TEST(SampleBuffer, NextSlotFollowsTheBlockIndexRoundTheRing)
{
    const auto b = NamedSamples(1024, 498);
    EXPECT_EQ(b->NextSlot().data(), b->All().data() + 498 * 1024);
    b->Advance();
    EXPECT_EQ(b->m_nBlockIndex, 499);
    EXPECT_EQ(b->NextSlot().data(), b->All().data() + 510976);
    b->Advance();
    EXPECT_EQ(b->m_nBlockIndex, 0);
    EXPECT_EQ(b->NextSlot().data(), b->All().data());
}

TEST(SampleBuffer, LoadedFrameCountsSamplesPastTheRecordAsZeros)
{
    const auto b = NamedSamples(0, 0);
    double frame[1024];
    b->CopyLoadedFrame(0, 600, SampleBuffer::FrameSpan{frame});
    EXPECT_EQ(frame[0], 1.0);
    EXPECT_EQ(frame[599], 600.0);
    EXPECT_EQ(frame[600], 0.0);
    EXPECT_EQ(frame[1023], 0.0);

    // The last frame of a full buffer reads up to its last sample.
    b->CopyLoadedFrame(510976, kSampleCapacity, SampleBuffer::FrameSpan{frame});
    EXPECT_EQ(frame[0], 510977.0);
    EXPECT_EQ(frame[1023], 512000.0);
}

TEST(SampleBuffer, ZeroFromKeepsWhatComesBefore)
{
    const auto b = NamedSamples(1024, 0);
    b->ZeroFrom(60000);
    EXPECT_EQ(b->All()[59999], 60000.0);
    EXPECT_EQ(b->All()[60000], 0.0);
    EXPECT_EQ(b->All()[511999], 0.0);
    b->Clear();
    EXPECT_EQ(b->All()[0], 0.0);
    EXPECT_EQ(b->All()[59999], 0.0);
}

} // namespace
