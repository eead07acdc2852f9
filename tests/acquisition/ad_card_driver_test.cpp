// The A/D card and the signal generator through the card driver library:
// the operations of a run, the channel copy, and every start and block
// failure with its message.

#include "LiveWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

using drivers::CardOp;
using Ops = std::vector<CardOp>;

// A window on a card that delivers every block at once.
struct DriverWindow {
    // The order matters: the view is opened first, then the log size is taken, so whatever the
    // card logged while the view was being made stays out of RunOps. A test that skips Open leaves
    // constructionCalls at 0 and sees the whole log.
    CPELView& Open(int device, int accessMode = 1)
    {
        CPELView& v = w.Open(device, accessMode);
        w.card.SetPacing(false);
        constructionCalls = w.card.CallLog().size();
        return v;
    }

    // The card's operations since the view was made.
    Ops RunOps() const
    {
        const Ops& log = w.card.CallLog();
        return {log.begin() + static_cast<std::ptrdiff_t>(constructionCalls), log.end()};
    }

    LiveWindow w;
    // Length of the card's log when Open returned; RunOps skips that many entries.
    std::size_t constructionCalls = 0;
};

class AdCardDriverTest : public testing::Test, protected DriverWindow {};

Ops Reads(int count)
{
    return Ops(static_cast<std::size_t>(count), CardOp::ReadBlock);
}

// Takes the first list by value so that it can be extended in place, which lets calls nest to
// build a run's expected sequence.
Ops Concat(Ops a, const Ops& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST_F(AdCardDriverTest, TheGeneratorStartsWithoutTheTableAndStopsAfterTheLastBlock)
{
    CPELView& v = Open(drivers::kDeviceGenerator);
    // Channels count from 0, and the card samples every channel up to the chosen one: index 3
    // makes it start with 4 channels.
    v.m_settings.m_nChannel = 3;
    drivers::SimulatedCard::Acquisition started;
    // The acquisition is copied while the run is still going, because the card has been stopped by
    // the time Run returns. The first pump comes after the fifth block, so clearing g_bRunning
    // here gives exactly five reads.
    w.onPump = [this, &started] {
        started = *w.card.CurrentAcquisition();
        g_bRunning = 0;
    };
    w.Run();

    EXPECT_EQ(RunOps(), Concat(Concat({CardOp::AdjustRate, CardOp::StartAcquisition}, Reads(5)),
                               {CardOp::StopAcquisition}));
    EXPECT_EQ(started.channels, 4);
    EXPECT_EQ(started.gainFactor, 1);
    EXPECT_EQ(started.blockSize, 1024);
    EXPECT_EQ(started.setup, nullptr);
    EXPECT_TRUE(w.ui.Messages().empty());
    EXPECT_TRUE(w.Unlocked());
}

TEST_F(AdCardDriverTest, TheShownChannelsBlockIsTheOneFiled)
{
    CPELView& v = Open(drivers::kDeviceGenerator);
    v.m_settings.m_nChannel = 3;
    // Stops at the first pump, hence the five blocks compared below.
    w.StopAfter(0);
    w.Run();

    // The same acquisition on a card of our own: channel 3 of each block.
    drivers::SimulatedCard reference(w.dir.Path().string());
    reference.SetPacing(false);
    int clock = 0;
    double rate = v.m_dRequestedRate;
    // The clock set here must go into StartAcquisition, so the reference card repeats the run's
    // own order: adjust, start, then read.
    reference.AdjustRate(drivers::kDeviceGenerator, rate, &clock, &rate, 4);
    int handle = 0;
    ASSERT_EQ(reference.StartAcquisition(&handle, drivers::kDeviceGenerator, clock, 1, 4, 1024), 1);
    // One block holds 1024 samples of each channel, one channel after another, so channel 3
    // occupies elements 3072 to 4095.
    std::vector<double> block(4 * 1024);
    int status = 0;
    for (int b = 0; b < 5; ++b) {
        ASSERT_EQ(reference.ReadBlock(&handle, drivers::kDeviceGenerator, 1024, 4, block.data(), 1024, 0, &status), 1);
        // Block b of the run lies at b * 1024 in the view's samples: block 4 fills 4096 to 5119.
        // The comparison is exact, so any scaling or reordering in the channel copy would fail it.
        EXPECT_TRUE(std::equal(block.begin() + 3 * 1024, block.end(), v.m_dSamples.All().data() + b * 1024)) << "block " << b;
    }
}

TEST_F(AdCardDriverTest, TheAdCardStartsWithTheTableCarryingTheGainOfTheChannel)
{
    CPELView& v = Open(drivers::kDeviceAdCard);
    v.m_settings.m_nChannel = 2;
    v.m_settings.m_nGainIndex = 3;   // gain 8 of 1, 2, 4, 8, 16
    // 2 MHz / 30000 is 66.67, which is not a whole pacer count; the nearest, 67, gives about
    // 29850.75 Hz. That makes the asked rate and the real one differ.
    v.m_dRequestedRate = 30000.0;
    drivers::SimulatedCard::Acquisition started;
    w.onPump = [this, &started] {
        started = *w.card.CurrentAcquisition();
        g_bRunning = 0;
    };
    w.Run();

    EXPECT_EQ(RunOps(), Concat(Concat({CardOp::AdjustRate, CardOp::StartAcquisitionWithTable}, Reads(5)),
                               {CardOp::StopAcquisition}));
    EXPECT_EQ(started.channels, 3);
    EXPECT_EQ(started.gainFactor, 8);
    // Compared by address: the card must be given the view's own table, not a copy of it.
    EXPECT_EQ(started.setup, &v.m_ChannelSetup);
    EXPECT_EQ(v.m_ChannelSetup.m_dGain[2], 8.0);
    // The pacer makes 2 MHz / 67 of the 30000 Hz asked for; the data keep the rate asked.
    EXPECT_EQ(v.m_dRunRate, 2000000.0 / 67);
    EXPECT_EQ(started.rate, 2000000.0 / 67);
    EXPECT_EQ(v.m_dSampleRate, 30000.0);
}

TEST_F(AdCardDriverTest, AStartThatFailsSaysWhichDeviceAndStillStops)
{
    struct Case {
        int device;
        CardOp start;
        const char* text;
    };
    const Case cases[] = {
        {drivers::kDeviceGenerator, CardOp::StartAcquisition, "仿真信号发生器未打开!"},
        {drivers::kDeviceAdCard, CardOp::StartAcquisitionWithTable, "采集卡工作不正常!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case gets a fresh window and card, so messages, logged calls and injected failures
        // do not carry over to the next.
        DriverWindow t;
        t.Open(c.device);
        t.w.card.InjectFailure(c.start);
        t.w.Run();
        EXPECT_EQ(t.w.MessageTexts(), std::vector<std::string>{c.text});
        // No ReadBlock may follow the failed start, yet the stop is still expected.
        EXPECT_EQ(t.RunOps(), (Ops{CardOp::AdjustRate, c.start, CardOp::StopAcquisition}));
        EXPECT_TRUE(t.w.Unlocked());
        EXPECT_EQ(t.w.ui.LastRunProgress().blocks, 0);
    }
}

TEST_F(AdCardDriverTest, ABlockThatFailsEndsTheRunWithTheMessageOfItsStatus)
{
    struct Case {
        int device;
        int status;
        std::vector<std::string> texts;
    };
    // The fault status gives each device its own text, while status 2 ends the run without any
    // message.
    const Case cases[] = {
        {drivers::kDeviceGenerator, drivers::kStatusRateTooHigh, {"采样频率太高,不能连续采集!"}},
        {drivers::kDeviceGenerator, drivers::kStatusCardFault, {"仿真信号发生器未打开!"}},
        {drivers::kDeviceAdCard, drivers::kStatusCardFault, {"采集卡工作不正常!"}},
        {drivers::kDeviceGenerator, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "device " << c.device << ", status " << c.status);
        DriverWindow t;
        t.Open(c.device);
        // The seventh read fails, which falls between the pumps after blocks 5 and 10. The run
        // must therefore end by itself, with the six good blocks counted and the failed one not.
        t.w.card.InjectFailure(CardOp::ReadBlock, 7, c.status);
        t.w.Run();
        EXPECT_EQ(t.w.MessageTexts(), c.texts);
        EXPECT_EQ(t.w.ui.LastRunProgress().blocks, 6);
        EXPECT_EQ(t.RunOps().back(), CardOp::StopAcquisition);
        EXPECT_TRUE(t.w.Unlocked());
    }
}

// A run held up beyond the card's buffer (64 blocks, 0.66 s at 100 kHz) by
// a second's stall of its thread, as a starved program is: the card has
// overrun, and the run says so.
TEST(AdCardDriverStarved, TheCardsBufferOverflowsAndTheRunSaysTheRateIsTooHigh)
{
    for (const int device : {drivers::kDeviceGenerator, drivers::kDeviceAdCard}) {
        SCOPED_TRACE(testing::Message() << "device " << device);
        // Uses LiveWindow directly because DriverWindow switches pacing off, and the buffer can
        // only overflow on a card that delivers in real time.
        LiveWindow w;
        CPELView& v = w.Open(device);
        v.m_dRequestedRate = 100000.0;
        w.onPump = [&w] {
            // At 100 kHz a block lasts 10.24 ms, so a stall of one second is worth about 97
            // blocks, well over the 64 the buffer holds.
            const std::int64_t blocks = w.ui.LastRunProgress().blocks;
            if (blocks == 10)
                std::this_thread::sleep_for(std::chrono::seconds(1));
            if (blocks >= 200)
                g_bRunning = 0;   // a card that never overruns
        };
        w.Run();
        EXPECT_EQ(w.MessageTexts(), std::vector<std::string>{"采样频率太高,不能连续采集!"});
        EXPECT_EQ(w.card.CallLog().back(), CardOp::StopAcquisition);
        EXPECT_TRUE(w.Unlocked());
    }
}
