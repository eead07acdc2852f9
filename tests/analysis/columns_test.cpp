/*
 * Checks how a view turns sample frames into decibel columns, and how index ranges are shared out
 * over threads. A frame goes into m_dBlock and zeros into m_dImag; ComputeSpectrumColumn then
 * writes one column of m_dSpectrogram and leaves magnitudes behind in the block, so both arrays
 * must be refilled before another direct call. ProcessLiveBlock is checked on top of that step for
 * its filing of samples, extremes and counters, and RecomputeSpectrogram for the frames it picks
 * from a record. Expected columns mostly come from SpectrumOf, which runs the same computation
 * into a spare column, so they can be compared exactly.
 */
#include "ViewFixture.h"

#include "platform/speed/ParallelParts.h"
#include "support/MatrixCells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <set>
#include <thread>
#include <vector>

namespace {

// A cosine of the given peak amplitude, centred on FFT bin `bin` of a frame.
double Tone(int i, int bin, double amplitude, double phase = 0.0)
{
    // The product starts from a double, so bin * i is never formed in int. A whole bin number
    // gives whole cycles in the frame, which keeps the tone in a single line.
    return amplitude * std::cos(2.0 * std::numbers::pi * bin * i / kFrame + phase);
}

// Points into the matrix itself, so a later computation of column k changes what the caller sees.
const double* Column(const CPELView& view, int k) { return view.m_dSpectrogram.Column(k).data(); }

// Takes the kLines values by copy, so they stay as they were when the view computes again.
std::vector<double> ColumnCopy(const CPELView& view, int k)
{
    return {Column(view, k), Column(view, k) + kLines};
}

// Spectrum of an arbitrary frame, written to a spare column.
std::vector<double> SpectrumOf(CPELView& view, const double* frame, double ref)
{
    // Lies apart from columns 0, 1, 250, 499 and 500, which are compared with the result, so
    // computing an expectation does not overwrite what is under test.
    constexpr int kSpare = 504;
    // The computation works on the view's own block, so whatever m_dBlock held is lost here;
    // callers that need it must fill it again afterwards.
    std::copy_n(frame, kFrame, view.m_dBlock);
    std::fill_n(view.m_dImag, kFrame, 0.0);
    view.ComputeSpectrumColumn(ref, kSpare, view.m_dImag);
    return ColumnCopy(view, kSpare);
}

using ComputeSpectrumColumnTest = ViewTest;

// A magnitude of zero has no finite logarithm, so the column must hold exactly kNoSignalDb and not
// minus infinity.
TEST_F(ComputeSpectrumColumnTest, SilentFrameIsTheFloorOnEveryLine)
{
    CPELView& view = View();
    std::fill_n(view.m_dBlock, kFrame, 0.0);
    std::fill_n(view.m_dImag, kFrame, 0.0);
    // Marks columns 7, 8 and 9 in one run, which relies on columns lying one after another, kLines
    // apart. Column 8 is then computed, and its neighbours must keep the mark.
    std::fill_n(view.m_dSpectrogram.Column(7).data(), 3 * kLines, 12.5);

    view.ComputeSpectrumColumn(1.0, 8, view.m_dImag);

    for (int j = 0; j < kLines; ++j)
        EXPECT_EQ(Column(view, 8)[j], kNoSignalDb) << "line " << j;
    // The neighbouring columns are not written.
    EXPECT_EQ(Column(view, 7)[kLines - 1], 12.5);
    // Together with the last line of column 7, this is the cell directly next to the written
    // column, where a write one too far would land.
    EXPECT_EQ(Column(view, 9)[0], 12.5);
}

class ToneAtReference : public ViewTest, public testing::WithParamInterface<int> {};

TEST_P(ToneAtReference, ReadsZeroDbAtItsLine)
{
    CPELView& view = View();
    const int bin = GetParam();
    const double ref = 0.05 * 20.0;
    for (int i = 0; i < kFrame; ++i)
        view.m_dBlock[i] = Tone(i, bin, ref, 0.7);
    std::fill_n(view.m_dImag, kFrame, 0.0);

    view.ComputeSpectrumColumn(ref, 3, view.m_dImag);

    EXPECT_NEAR(Column(view, 3)[bin], 0.0, 1e-9);
    // The magnitudes stay behind in the block: the tone's amplitude at its bin.
    EXPECT_NEAR(view.m_dBlock[bin], ref, 1e-12);
    // Far from the tone only rounding noise remains, some 300 dB down.
    const int far = bin > 200 ? bin - 100 : bin + 100;
    EXPECT_LT(Column(view, 3)[far], -200.0);
}

INSTANTIATE_TEST_SUITE_P(Lines, ToneAtReference, testing::Values(1, 37, 203, 406));

TEST_F(ComputeSpectrumColumnTest, LevelIsTwentyLogOfAmplitudeOverReference)
{
    CPELView& view = View();
    for (int i = 0; i < kFrame; ++i)
        view.m_dBlock[i] = 3.0 + Tone(i, 100, 10.0);
    std::fill_n(view.m_dImag, kFrame, 0.0);

    view.ComputeSpectrumColumn(0.1, 0, view.m_dImag);

    EXPECT_NEAR(Column(view, 0)[0], 20.0 * std::log10(3.0 / 0.1), 1e-9);   // the mean
    EXPECT_NEAR(Column(view, 0)[100], 40.0, 1e-9);
}

using ProcessLiveBlockTest = ViewTest;

// Slot 7 of the sample buffer starts at sample 7 * kFrame, while extremes and spectrum go to live
// column 500. Both counters start at different values, so mixing them up shows.
TEST_F(ProcessLiveBlockTest, FilesBlockKeepsExtremesAndComputesItsColumn)
{
    CPELView& view = View();
    view.m_nLiveColumn = 500;
    view.m_nBlockIndex = 7;
    std::vector<double> block(kFrame);
    for (int i = 0; i < kFrame; ++i)
        block[i] = Tone(i, 50, 2.0) + 0.001 * i;
    block[0] = 0.5;   // neither extreme, so both must move off it
    const double highest = *std::max_element(block.begin(), block.end());
    const double lowest = *std::min_element(block.begin(), block.end());
    // Worked out before the call under test, with the same reference of 1.0, so the two columns
    // can be equal to the bit.
    const std::vector<double> expected = SpectrumOf(view, block.data(), 1.0);
    // Has to follow SpectrumOf, which leaves magnitudes in m_dBlock instead of samples.
    std::copy(block.begin(), block.end(), view.m_dBlock);

    view.ProcessLiveBlock(1.0);

    EXPECT_TRUE(std::equal(block.begin(), block.end(), view.m_dSamples.All().data() + 7 * kFrame));
    // The samples just before and just after slot 7 are still zero, so the copy is exactly one
    // frame long and in its place.
    EXPECT_EQ(view.m_dSamples.All()[7 * kFrame - 1], 0.0);
    EXPECT_EQ(view.m_dSamples.All()[8 * kFrame], 0.0);
    EXPECT_EQ(view.m_dColMax[500], highest);
    EXPECT_EQ(view.m_dColMin[500], lowest);
    EXPECT_EQ(ColumnCopy(view, 500), expected);
    EXPECT_EQ(view.m_nLiveColumn, 501);
    EXPECT_EQ(view.m_nBlockIndex, 8);
}

// The negative value shows that the search starts from the block's own samples: a maximum that
// began at 0 would stay 0 here instead of -4.
TEST_F(ProcessLiveBlockTest, ExtremesOfAConstantBlockAreItsValue)
{
    CPELView& view = View();
    view.m_nLiveColumn = 503;
    std::fill_n(view.m_dBlock, kFrame, -4.0);

    view.ProcessLiveBlock(1.0);

    EXPECT_EQ(view.m_dColMax[503], -4.0);
    EXPECT_EQ(view.m_dColMin[503], -4.0);
}

// Slot 499 is the last one and ends exactly at the end of the buffer, so the next index is 0. The
// live column is counted separately and simply goes on from 504 to 505.
TEST_F(ProcessLiveBlockTest, RingSlotWrapsAfterTheLast)
{
    CPELView& view = View();
    view.m_nLiveColumn = 504;
    view.m_nBlockIndex = 499;
    std::fill_n(view.m_dBlock, kFrame, 1.5);

    view.ProcessLiveBlock(1.0);

    EXPECT_EQ(view.m_dSamples.All()[499 * kFrame], 1.5);
    EXPECT_EQ(view.m_dSamples.All()[kSampleCapacity - 1], 1.5);
    EXPECT_EQ(view.m_nBlockIndex, 0);
    EXPECT_EQ(view.m_nLiveColumn, 505);
}

// Each sample carries its index, so a frame read from the wrong place shows.
class RecomputeSpectrogramTest : public ViewTest {
protected:
    // Only the first t samples form the record. The rest are set to 1e6, so a frame that reads
    // past the record gets a plainly different spectrum.
    void FillSamples(int t)
    {
        // The factor 0.001 comes first, so i * i is not formed in int, where it would overflow
        // from i = 46341 on.
        for (int i = 0; i < kSampleCapacity; ++i)
            View().m_dSamples.All()[i] = i < t ? std::sin(0.001 * i * i) + 0.01 : 1e6;
    }
};

// A record length in samples and the distance expected between the starts of neighbouring frames.
struct HopCase {
    int t;
    int hop;
};

class RecomputeHop : public RecomputeSpectrogramTest, public testing::WithParamInterface<HopCase> {};

// Column k must be the spectrum of the frame that starts at sample k * hop; the first two, a
// middle one and the last are checked.
TEST_P(RecomputeHop, SpreadsFramesOverTheRecord)
{
    CPELView& view = View();
    const auto [t, hop] = GetParam();
    FillSamples(t);

    view.RecomputeSpectrogram(t, 1.0);

    EXPECT_EQ(view.m_nHop, hop);
    const std::vector<std::vector<double>> columns = {
        ColumnCopy(view, 0), ColumnCopy(view, 1), ColumnCopy(view, 250), ColumnCopy(view, 499)};
    const int picked[] = {0, 1, 250, 499};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(columns[c], SpectrumOf(view, view.m_dSamples.All().data() + picked[c] * hop, 1.0))
            << "column " << picked[c];
}

// The hops agree with (t - 1024) / 499 rounded down, which fits the last frame inside the record.
// For 256000 samples that is 254976 / 499 = 510.97, so 510; for 512000 it is exactly 1024.
INSTANTIATE_TEST_SUITE_P(RecordLengths, RecomputeHop,
                         testing::Values(HopCase{512000, 1024}, HopCase{256000, 510},
                                         HopCase{1024, 0}, HopCase{2048, 2}));

// With a hop of 0 each column reads the frame at sample 0, so all must equal column 0 to the bit.
TEST_F(RecomputeSpectrogramTest, TwoBlockRecordGivesIdenticalColumns)
{
    CPELView& view = View();
    FillSamples(1024);

    view.RecomputeSpectrogram(1024, 1.0);

    for (int k = 1; k < kColumns; ++k)
        ASSERT_EQ(ColumnCopy(view, k), ColumnCopy(view, 0)) << "column " << k;
}

// Recomputing reads samples and writes spectra; the marks at column 10 show that it does not touch
// the extremes kept by the live path.
TEST_F(RecomputeSpectrogramTest, LeavesColumnExtremesAlone)
{
    CPELView& view = View();
    view.m_dColMax[10] = 3.0;
    view.m_dColMin[10] = -3.0;
    FillSamples(512000);

    view.RecomputeSpectrogram(512000, 1.0);

    EXPECT_EQ(view.m_dColMax[10], 3.0);
    EXPECT_EQ(view.m_dColMin[10], -3.0);
}

// Shorter than one frame: hop 0, and what the record lacks counts as silence
// rather than as whatever the buffer held beyond it.
TEST_F(RecomputeSpectrogramTest, ShortRecordIsPaddedWithZeros)
{
    CPELView& view = View();
    constexpr int t = 600;
    FillSamples(t);
    std::vector<double> padded(view.m_dSamples.All().data(), view.m_dSamples.All().data() + kFrame);
    std::fill(padded.begin() + t, padded.end(), 0.0);
    const std::vector<double> expected = SpectrumOf(view, padded.data(), 1.0);

    view.RecomputeSpectrogram(t, 1.0);

    EXPECT_EQ(view.m_nHop, 0);
    EXPECT_EQ(ColumnCopy(view, 0), expected);
    EXPECT_EQ(ColumnCopy(view, 499), expected);
    EXPECT_EQ(view.m_dSamples.All()[t], 1e6);   // the buffer itself is not cleared
}

// FillSamples(0) sets the whole buffer to 1e6, so a single sample read by mistake would lift the
// columns off the floor.
TEST_F(RecomputeSpectrogramTest, EmptyRecordIsTheFloorEverywhere)
{
    CPELView& view = View();
    FillSamples(0);

    view.RecomputeSpectrogram(0, 1.0);

    EXPECT_EQ(view.m_nHop, 0);
    for (int k : {0, 499})
        for (int j = 0; j < kLines; ++j)
            ASSERT_EQ(Column(view, k)[j], kNoSignalDb) << k << "," << j;
}

// However many threads share the columns, the picture and the work arrays
// are those of one pass in order.
TEST_F(RecomputeSpectrogramTest, ThreadsGiveThePictureOfOnePassInOrder)
{
    FillSamples(300000);
    platform::SetWorkThreads(1);
    View().RecomputeSpectrogram(300000, 0.5);
    const std::vector<double> matrix(MatrixCells(View().m_dSpectrogram).begin(),
                                     MatrixCells(View().m_dSpectrogram).begin() + kColumns * kLines);
    const std::vector<double> block(View().m_dBlock, View().m_dBlock + kFrame);
    const std::vector<double> imag(View().m_dImag, View().m_dImag + kFrame);
    for (int threads : {2, 3, 7, 16}) {
        // Clears the picture first, otherwise the result of the previous pass would satisfy the
        // comparison even if nothing were written.
        std::fill_n(MatrixCells(View().m_dSpectrogram).begin(), kColumns * kLines, 0.0);
        platform::SetWorkThreads(threads);
        View().RecomputeSpectrogram(300000, 0.5);
        EXPECT_TRUE(std::equal(matrix.begin(), matrix.end(), MatrixCells(View().m_dSpectrogram).begin())) << threads;
        EXPECT_TRUE(std::equal(block.begin(), block.end(), View().m_dBlock)) << threads;
        EXPECT_TRUE(std::equal(imag.begin(), imag.end(), View().m_dImag)) << threads;
    }
    // The thread count outlives this test, so it is set back from 16 for the tests that follow.
    platform::SetWorkThreads(0);
}

TEST(ForEachPart, CoversEveryIndexOnce)
{
    // 600 threads are more than the 499 indices, so some can get no work; each index must still be
    // visited exactly once.
    for (int threads : {1, 2, 5, 600}) {
        std::vector<std::atomic<int>> seen(499);
        platform::ForEachPart(499, threads, [&](int begin, int end) {
            for (int i = begin; i < end; ++i)
                ++seen[i];
        });
        for (int i = 0; i < 499; ++i)
            ASSERT_EQ(seen[i].load(), 1) << threads << " " << i;
    }
}

// One thread is given the whole range at once: work that writes its
// pieces one after the other (strips of a stream) writes them where they
// stay, and work that opens a file for each piece opens it once.
TEST(ForEachPart, OneThreadTakesTheWholeRangeAtOnce)
{
    for (const int count : {1, 7, 499}) {
        std::vector<std::pair<int, int>> pieces;
        platform::ForEachPart(count, 1, [&](int begin, int end) { pieces.emplace_back(begin, end); });
        EXPECT_EQ(pieces, (std::vector<std::pair<int, int>>{{0, count}})) << count;
    }
    // An empty range must give no call at all, not one call with begin equal to end.
    int calls = 0;
    platform::ForEachPart(0, 1, [&](int, int) { ++calls; });
    EXPECT_EQ(calls, 0);
}

// Each thread keeps its slot for all the pieces it takes, no two share one,
// and the slots stay below the threads there may be.
TEST(ForEachPartInSlots, GivesEachThreadASlotOfItsOwn)
{
    for (int threads : {1, 2, 5, 600}) {
        const int slots = platform::PartThreads(499, threads);
        // No more slots than pieces of work can exist: 600 threads over 499 indices give 499
        // slots.
        EXPECT_EQ(slots, std::min(threads, 499)) << threads;
        std::vector<std::atomic<int>> seen(499);
        std::mutex mutex;
        std::map<int, std::set<std::thread::id>> takers;
        platform::ForEachPartInSlots(499, threads, [&](int slot, int begin, int end) {
            for (int i = begin; i < end; ++i)
                ++seen[i];
            // The map is shared by all the threads and needs the lock; the counters above are
            // atomic and do not.
            const std::lock_guard lock(mutex);
            takers[slot].insert(std::this_thread::get_id());
        });
        for (int i = 0; i < 499; ++i)
            ASSERT_EQ(seen[i].load(), 1) << threads << " " << i;
        std::set<std::thread::id> all;
        for (const auto& [slot, ids] : takers) {
            EXPECT_TRUE(slot >= 0 && slot < slots) << threads << " " << slot;
            EXPECT_EQ(ids.size(), 1u) << threads << " " << slot;
            all.insert(ids.begin(), ids.end());
        }
        // Each slot was seen with one thread id, so as many ids as slots means no thread used two
        // slots. Slots that took no piece are not in the map and do not count.
        EXPECT_EQ(all.size(), takers.size()) << threads;
    }
}

} // namespace
