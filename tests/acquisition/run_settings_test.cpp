// Settings the file gave unchecked are checked before a run uses them: a
// channel or gain the card and the block buffer do not have never reaches
// either, and the run is refused with a message that leaves everything as it was.

#include "LiveWindow.h"

#include "view/acquisition/RunSource.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace {

struct Case {
    const char* name;
    int device;
    // 0 is the direct way, which has limits of its own on channels and rates; the other cases use
    // 1.
    int accessMode;
    int channel;
    int gainIndex;
    double rate;
    const char* text;   // null: the run goes
};

} // namespace

TEST(RunSettings, AreRefusedBeforeTheyReachTheCardOrTheBlockBuffer)
{
    // Messages number channels from 1 but give the gain index as stored: channel 40 is reported as
    // 41, and gain index 20 as 20. Several rows sit right at a limit: channel 32 is the first past
    // the end, as is gain index 5 of five. At 10 Hz the 2 MHz pacer would need a count of 200000,
    // above the 65535 that 16 bits hold. The last two rows must be accepted.
    const Case cases[] = {
        {"channel 40 of the generator", drivers::kDeviceGenerator, 1, 40, 0, 50000.0,
         "通道号41超出范围(1~32),请在设参数中重新选择!"},
        {"channel 32 of the A/D card", drivers::kDeviceAdCard, 1, 32, 0, 50000.0,
         "通道号33超出范围(1~32),请在设参数中重新选择!"},
        {"a negative channel", drivers::kDeviceAdCard, 0, -1, 0, 50000.0,
         "通道号0超出范围(1~32),请在设参数中重新选择!"},
        {"gain index 20 of the generator's one gain", drivers::kDeviceGenerator, 1, 0, 20, 50000.0,
         "程控倍数序号20超出范围(本卡有1档),请在设参数中重新选择!"},
        {"gain index 5 of the A/D card's five", drivers::kDeviceAdCard, 0, 0, 5, 50000.0,
         "程控倍数序号5超出范围(本卡有5档),请在设参数中重新选择!"},
        {"a negative gain index", drivers::kDeviceAdCard, 1, 0, -1, 50000.0,
         "程控倍数序号-1超出范围(本卡有5档),请在设参数中重新选择!"},
        {"gain index 1 of the sound card's one gain", drivers::kDeviceSoundCard, 1, 0, 1, 44100.0,
         "程控倍数序号1超出范围(本卡有1档),请在设参数中重新选择!"},
        {"odd channel 18 directly", drivers::kDeviceAdCard, 0, 17, 0, 50000.0,
         "A/D卡直接方式下不能采集通道18,请在设参数中重新选择!"},
        {"10 Hz directly: a pacer count beyond 16 bits", drivers::kDeviceAdCard, 0, 0, 0, 10.0,
         "采样频率超出A/D卡的范围,请在设参数中重新选择!"},
        {"a device code the card driver library does not know", 99999, 1, 0, 0, 50000.0,
         "设备代码99999未知(卡驱动程序库不认识这个设备),请检查主程序的设备代码!"},
        {"no device takes any setting", drivers::kDeviceNone, 1, 40, 20, 50000.0, nullptr},
        {"odd channel 16 directly with gain 16", drivers::kDeviceAdCard, 0, 15, 4, 50000.0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LiveWindow w;
        CPELView& v = w.Open(c.device, c.accessMode);
        w.card.SetPacing(false);
        w.CardWaitsForTheRun();
        v.m_settings.m_nChannel = c.channel;
        v.m_settings.m_nGainIndex = c.gainIndex;
        v.m_dRequestedRate = c.rate;
        // Counted after the window is open, so that only calls made by the run itself can change
        // the numbers.
        const std::size_t cardCalls = w.card.CallLog().size();
        const std::size_t kitCalls = w.kit.CallLog().size();
        // Ends an accepted run at its first pump; a refused one should return before any pump.
        w.StopAfter(0);
        w.Run();
        if (c.text) {
            EXPECT_EQ(w.MessageTexts(), std::vector<std::string>{c.text});
            // An unchanged log means that not even the rate adjustment or the closing stop was
            // called.
            EXPECT_EQ(w.card.CallLog().size(), cardCalls);
            EXPECT_EQ(w.kit.CallLog().size(), kitCalls);
            EXPECT_TRUE(w.kit.PortWrites().empty());
            // No drawing of the menu bar shows that the refusal came before the window was locked.
            // An accepted run draws it twice, once to lock and once to unlock.
            EXPECT_EQ(w.ui.MenuBarDrawings(), 0);
            EXPECT_EQ(w.ui.StatusPaneText(0), "");
            EXPECT_EQ(v.m_nDataState, DATA_NONE);
        } else {
            EXPECT_TRUE(w.ui.Messages().empty());
            EXPECT_EQ(w.ui.MenuBarDrawings(), 2);
        }
        EXPECT_TRUE(w.Unlocked());
    }
}

TEST(RunWaits, TheFirstBlockMayTakeTheSourcesStartLatencyBeyondTheBlockLimit)
{
    using std::chrono::microseconds;
    using std::chrono::milliseconds;
    struct Limit {
        const char* name;
        double rate;
        // Empty when the server does not tell its latency, which is different from a latency of
        // zero.
        std::optional<microseconds> startLatency;
        milliseconds first;
    };
    // The expected limit is the block limit plus the latency, with two seconds assumed when it is
    // unknown: 500 + 1960 gives 2460 ms, and 500 + 2000 gives 2500 ms. At 8000 Hz the block limit
    // itself grows to 640 ms, hence 840 and 2640.
    const Limit cases[] = {
        {"a sink rendering 1.96 s ahead, 44100 Hz", 44100.0, microseconds(1960000), milliseconds(2460)},
        {"a source of no latency", 44100.0, microseconds(0), milliseconds(500)},
        // Five blocks at 8000 Hz are 640 ms, more than the half second.
        {"a 200 ms source at 8000 Hz", 8000.0, microseconds(200000), milliseconds(840)},
        {"the server does not say, 44100 Hz", 44100.0, std::nullopt, milliseconds(2500)},
        {"the server does not say, 8000 Hz", 8000.0, std::nullopt, milliseconds(2640)},
    };
    for (const Limit& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FirstBlockWaitLimit(c.rate, c.startLatency), c.first);
    }
    // Five blocks at 44100 Hz last only about 116 ms, so the half second applies as the minimum.
    EXPECT_EQ(BlockWaitLimit(44100.0), milliseconds(500));
}
