// The A/D card driven directly through the hardware-access kit: the
// register sequence, the interrupt handler's codes and halves, the overrun
// and the ends of a run.

#include "LiveWindow.h"

#include "drivers/SignalGenerator.h"
#include "support/FakeCard.h"
#include "view/acquisition/CardInterrupt.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace {

using PortWrite = drivers::SimulatedKit::PortWrite;
using Writes = std::vector<PortWrite>;

class AdCardDirectTest : public testing::Test {
protected:
    CPELView& Open() { return w.Open(drivers::kDeviceAdCard, 0); }

    // The kit's operations since the view was made (which opened the kit).
    std::vector<int> RunCalls() const
    {
        const std::vector<int>& log = w.kit.CallLog();
        return {log.begin() + 3, log.end()};
    }

    LiveWindow w;
};

// Whether the samples of the run are the card's conversions of the
// generator's signal on that channel, at that rate and gain, in millivolts.
// The first conversions may come before the run resets its ring position,
// so the run's first sample may be a few conversions in.
testing::AssertionResult HoldsTheCardsSignal(const CPELView& v, int channel, double rate, double gain)
{
    const drivers::SignalGenerator signal(rate, gain, 5000.0);
    auto expected = [&](std::int64_t i) {
        return 5000.0 - drivers::SimulatedAdCard::CodeFor(signal.Sample(channel, i)) * 2.44140625;
    };
    int offset = -1;
    for (int d = 0; d < 64 && offset < 0; ++d)
        if (v.m_dSamples.All()[0] == expected(d) && v.m_dSamples.All()[1] == expected(d + 1))
            offset = d;
    if (offset < 0)
        return testing::AssertionFailure() << "the first samples are not the card's";
    for (int i = 0; i < 5 * 1024; ++i)
        if (v.m_dSamples.All()[i] != expected(offset + i))
            return testing::AssertionFailure() << "sample " << i << " is " << v.m_dSamples.All()[i]
                                               << ", not " << expected(offset + i);
    return testing::AssertionSuccess();
}

} // namespace

TEST_F(AdCardDirectTest, TheViewOpensTheKitForTheDirectWay)
{
    Open();
    EXPECT_EQ(w.kit.CallLog(), (std::vector<int>{19, 1, 21}));
    EXPECT_TRUE(w.kit.DirectAccess());
}

TEST_F(AdCardDirectTest, ProgramsTheCardInOrderForEachRateChannelAndGain)
{
    struct Case {
        const char* name;
        double rate;
        int channel;
        int gainIndex;      // the card's gains are 1, 2, 4, 8, 16
        std::uint8_t gain;  // 0xFF for index 0, else 256 / gain
        std::uint8_t low, high;
        std::uint8_t control;
        std::uint16_t dataPort;
        double gainValue;
    };
    const Case cases[] = {
        {"50000 Hz, channel 0, gain 1", 50000.0, 0, 0, 0xFF, 40, 0, 0x80, 0x300, 1.0},
        {"40000 Hz, channel 1, gain 2", 40000.0, 1, 1, 128, 50, 0, 0x80, 0x302, 2.0},
        {"25000 Hz, channel 2, gain 16", 25000.0, 2, 4, 16, 80, 0, 0x81, 0x300, 16.0},
        {"20000 Hz, channel 3, gain 4", 20000.0, 3, 2, 64, 100, 0, 0x90, 0x302, 4.0},
        {"10000 Hz, channel 15", 10000.0, 15, 0, 0xFF, 200, 0, 0xF0, 0x302, 1.0},
        {"6250 Hz, a count above one byte", 6250.0, 30, 0, 0xFF, 0x40, 0x01, 0x8F, 0x300, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LiveWindow lw;
        CPELView& v = lw.Open(drivers::kDeviceAdCard, 0);
        v.m_dRequestedRate = c.rate;
        v.m_settings.m_nChannel = c.channel;
        v.m_settings.m_nGainIndex = c.gainIndex;
        // Stopped at the first pump before anything is painted.
        lw.ui.SetPump([] { g_bRunning = 0; });
        lw.CardWaitsForTheRun();
        lw.Run();

        const Writes writes = lw.kit.PortWrites();
        const Writes start = {{0x303, 0x34}, {0x303, 0x52}, {0x303, 0x92}, {0x301, 6}, {0x302, 6},
                              {0x308, c.gain}, {0x30C, c.gain}, {0x300, c.low}, {0x300, c.high},
                              {0x304, c.control}, {0x304, 0}};
        EXPECT_EQ(writes, start);
        EXPECT_EQ(v.m_nTimerCount, c.low + 256 * c.high);
        EXPECT_EQ(v.m_dRunRate, c.rate);
        EXPECT_EQ(g_wDataPort.load(), c.dataPort);
        EXPECT_EQ(lw.kit.AcquiredPorts(), (std::vector<int>{0x21, 0x300}));
        EXPECT_EQ(lw.kit.CallLog(), (std::vector<int>{19, 1, 21, 11, 5, 11, 20, 6, 20, 7, 8}));
        EXPECT_EQ(lw.ui.LastRunProgress().blocks, 5);
        EXPECT_TRUE(lw.ui.Messages().empty());
        EXPECT_TRUE(HoldsTheCardsSignal(v, c.channel, c.rate, c.gainValue));
    }
}

TEST_F(AdCardDirectTest, TheWord0x3C1AIsCode0xA3COrMinus1396Millivolts)
{
    CPELView& v = Open();
    w.kit.SetDataWord(0x3C1A);
    w.ui.SetPump([] { g_bRunning = 0; });
    w.CardWaitsForTheRun();
    w.Run();
    EXPECT_EQ(v.m_dSamples.All()[0], -1396.484375);
    EXPECT_EQ(v.m_dSamples.All()[5 * 1024 - 1], -1396.484375);
    EXPECT_EQ(v.m_dColMax[499], -1396.484375);
    EXPECT_EQ(v.m_dColMin[499], -1396.484375);
    EXPECT_EQ(g_wSampleRing[1023], 0xA3C);
}

TEST_F(AdCardDirectTest, AClickEndsTheRunAndNoInterruptComesAfterIt)
{
    // At 10000 Hz a half lasts 102 ms, longer than any paint.
    Open().m_dRequestedRate = 10000.0;
    w.StopAfter(10);
    w.Run();
    EXPECT_EQ(w.ui.LastRunProgress().blocks, 10);
    EXPECT_TRUE(w.ui.Messages().empty());
    EXPECT_TRUE(w.Unlocked());
    EXPECT_EQ(w.kit.PortWrites().back(), (PortWrite{0x304, 0}));
    const std::int64_t delivered = w.kit.InterruptsDelivered();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(w.kit.InterruptsDelivered(), delivered);
}

TEST_F(AdCardDirectTest, ARunHeldBackOverrunsStopsTheCardAndSaysSoAfterwards)
{
    Open();
    // Held for five halves of 20.48 ms at the first pump.
    w.onPump = [] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); };
    w.Run();

    ASSERT_EQ(w.ui.Messages().size(), 1u);
    EXPECT_EQ(w.ui.Messages()[0].text, "采样频率太高,无法连续采集");
    EXPECT_EQ(w.ui.Messages()[0].icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(w.ui.LastRunProgress().blocks, 5);
    EXPECT_TRUE(w.Unlocked());
    // The handler stopped the card itself, and the end of the run again.
    const Writes writes = w.kit.PortWrites();
    ASSERT_GE(writes.size(), 2u);
    EXPECT_EQ(writes[writes.size() - 2], (PortWrite{0x304, 0}));
    EXPECT_EQ(writes.back(), (PortWrite{0x304, 0}));
    EXPECT_EQ(w.kit.CallLog().back(), 8);
}

// The handler on its own, at the end of the second half: whether the run
// has taken the first half and copied it out before the handler would write
// over it.
TEST(CardInterruptOverrun, AHalfNotYetTakenOrStillBeingCopiedStopsTheCard)
{
    struct Case {
        const char* name;
        bool taken;     // the run cleared g_bBlockReady
        bool copying;   // and still copies the half
        bool overrun;
    };
    const Case cases[] = {
        {"taken and copied", true, false, false},
        {"not taken", false, false, true},
        {"taken, still being copied", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drivers::SimulatedKit kit;   // no direct access: every word reads 0xFFFF
        g_pCardKit = &kit;
        g_nHalfLength = 1024;
        g_nRingPos = 0;
        g_nFillHalf = 0;
        g_bBlockReady = 0;
        g_bTakingHalf = 0;
        g_bOverrun = 0;
        g_bRunning = 1;
        for (int i = 0; i < 1024; ++i)
            OnCardInterrupt();
        ASSERT_EQ(g_bBlockReady.load(), 1);
        ASSERT_EQ(g_bOverrun.load(), 0);
        g_bTakingHalf = c.copying ? 1 : 0;
        if (c.taken)
            g_bBlockReady = 0;

        for (int i = 0; i < 1024; ++i)
            OnCardInterrupt();
        EXPECT_EQ(g_bBlockReady.load(), 1);
        EXPECT_EQ(g_nRingPos.load(), 0);
        EXPECT_EQ(g_bOverrun.load(), c.overrun ? 1 : 0);
        EXPECT_EQ(g_bRunning.load(), c.overrun ? 0 : 1);
        EXPECT_EQ(kit.PortWrites(), c.overrun ? (Writes{{0x304, 0}}) : Writes());
        EXPECT_EQ(g_wSampleRing[2047], 0xFFF);
        g_bRunning = 0;
        g_bTakingHalf = 0;
        g_pCardKit = nullptr;
    }
}

TEST(AdCardDirectWithoutInterrupts, ACardThatDeliversNothingEndsTheRunWithAMessage)
{
    TempCurrentDir dir;
    cli::HeadlessUi ui;
    host::HostApp host;
    host.Context().deviceCode = drivers::kDeviceAdCard;
    host.Context().accessMode = 0;
    drivers::SimulatedCard card(dir.Path().string());
    FakeKit kit;
    platform::Window window(620, 507);
    host.SetUi(&ui);
    host.SetDevices(&card, &kit);
    auto view = std::make_unique<CPELView>(host);
    view->AttachWindow(&window);

    const auto start = std::chrono::steady_clock::now();
    view->OnCommand(cmd::kAnalysis);
    const auto waited = std::chrono::steady_clock::now() - start;

    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, "A/D卡没有送来数据,分析停止!");
    EXPECT_GE(waited, std::chrono::milliseconds(500));
    EXPECT_TRUE(ui.GreyedMenuBarItemsDrawn().empty());
    EXPECT_TRUE(ui.MainWindowCloseEnabled());
    EXPECT_EQ(g_bRunning.load(), 0);
    EXPECT_EQ(ui.LastRunProgress().blocks, 0);
}
