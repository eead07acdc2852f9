// A fresh signal: every field as its initialiser says, also where its
// memory held a signal before.

#include "state/Signal.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

void Scribble(Signal& signal)
{
    std::fill(signal.samples.All().begin(), signal.samples.All().end(), 7.0);
    signal.samples.m_nBlockIndex = 3;
    signal.samples.m_nHop = 17;
    for (int k = 0; k < SpectrogramMatrix::kHeldColumns; ++k) {
        std::fill(signal.spectrogram.Column(k).begin(), signal.spectrogram.Column(k).end(), 5.0);
        signal.spectrogram.SetGapBefore(k, true);
    }
    std::fill(std::begin(signal.columnMax), std::end(signal.columnMax), 3.0);
    std::fill(std::begin(signal.columnMin), std::end(signal.columnMin), -3.0);
    signal.sampleRate = 48000.0;
    signal.startSeconds = 2.0;
    signal.SetUnit("mV");
    signal.reference = 0.5;
    signal.sampleCount = 480000;
}

// The large buffers given back are kept for the next request of their
// length, so the second signal is made in the memory the first scribbled on.
TEST(Signal, AFreshOneIsAsItsInitialisersSayInMemoryAnotherLeftBehind)
{
    Scribble(*Signal::Fresh());
    const auto signal = Signal::Fresh();

    EXPECT_TRUE(std::all_of(signal->samples.All().begin(), signal->samples.All().end(),
                            [](double v) { return v == 0.0; }));
    EXPECT_EQ(signal->samples.m_nBlockIndex, 0);
    EXPECT_EQ(signal->samples.m_nHop, kFrame);
    for (int k = 0; k < SpectrogramMatrix::kHeldColumns; ++k) {
        const auto column = signal->spectrogram.Column(k);
        EXPECT_TRUE(std::all_of(column.begin(), column.end(), [](double v) { return v == 0.0; })) << "column " << k;
        EXPECT_FALSE(signal->spectrogram.GapBefore(k)) << "column " << k;
    }
    EXPECT_TRUE(std::all_of(std::begin(signal->columnMax), std::end(signal->columnMax), [](double v) { return v == 0.0; }));
    EXPECT_TRUE(std::all_of(std::begin(signal->columnMin), std::end(signal->columnMin), [](double v) { return v == 0.0; }));
    EXPECT_EQ(signal->sampleRate, 0.0);
    EXPECT_EQ(signal->startSeconds, 0.0);
    EXPECT_EQ(signal->Unit(), "");
    EXPECT_EQ(signal->reference, 1.0);
    EXPECT_EQ(signal->sampleCount, 0);
}

} // namespace
