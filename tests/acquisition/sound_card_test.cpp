// The sound card on a private audio server: a played tone in the
// spectrogram at its line and level, the rate rules, the conversion, and
// every failure message of the wave-input layer with the menus unlocked.

#include "LiveWindow.h"

#include "display/Layout.h"
#include "platform/audio/WaveInFaults.h"
#include "support/PulseServer.h"
#include "support/ScopedEnv.h"
#include "support/Tone.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <set>
#include <thread>

using platform::audio::WaveInCall;

namespace {

// The sound card's run on the server's default source, the null sink's
// monitor; what is played into the sink is what the run records.
class SoundCardTest : public AudioServerTest {
protected:
    // The tables below make two dozen short runs, each of which would wait
    // up to two seconds for the first data of a sink rendering ahead; the
    // slow start has tests of its own (SoundCardOnAUsersServer).
    static void SetUpTestSuite()
    {
        AudioServerTest::SetUpTestSuite();
        Server().KeepQuick(PulseServer::kSink);
    }

    void TearDown() override
    {
        platform::audio::ClearWaveInFaults();
        StopPlaying();
        unsetenv("PEL_SOUND_SOURCE");
    }

    // Plays the samples into the null sink, from now on, for as long as they last.
    void Play(const std::vector<std::int16_t>& samples)
    {
        StopPlaying();
        const std::string path = (w.dir.Path() / "played.raw").string();
        WriteRaw(path, samples);
        m_player = Server().Spawn({"pacat", "--playback", "--device=null", "--format=s16le",
                                   "--rate=44100", "--channels=1", "--raw"}, path);
        ASSERT_GT(m_player, 0);
        // Until the first samples have reached the sink.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }

    // A null sink of its own rate (made once); its monitor is the source
    // from now on.
    void UseSinkOfRate(unsigned rate)
    {
        const std::string name = "rate" + std::to_string(rate);
        if (m_sinks.insert(rate).second) {
            ASSERT_TRUE(Server().AddNullSink(name, rate));
            Server().KeepQuick(name);   // for the rate table's six runs, as above
        }
        setenv("PEL_SOUND_SOURCE", (name + ".monitor").c_str(), 1);
    }

    void StopPlaying()
    {
        if (m_player > 0) {
            kill(m_player, SIGTERM);
            PulseServer::Wait(m_player);
            m_player = -1;
        }
    }

    CPELView& Open() { return w.Open(drivers::kDeviceSoundCard); }

    LiveWindow w{drivers::SimulatedCard::Loudspeaker::Play};

private:
    pid_t m_player = -1;
    std::set<unsigned> m_sinks;
};

// The strongest line of a column and its level.
std::pair<int, double> Peak(const CPELView& v, int column)
{
    const double* levels = v.m_dSpectrogram.Column(column).data();
    int peak = 1;
    for (int j = 1; j < kLines; ++j)
        if (levels[j] > levels[peak])
            peak = j;
    return {peak, levels[peak]};
}

} // namespace

TEST(SoundCardWithoutServer, ThereIsNoSoundCard)
{
    const ScopedEnv server("PULSE_SERVER", kNoAudioServer);
    LiveWindow w;
    w.Open(drivers::kDeviceSoundCard);
    w.Run();
    EXPECT_EQ(w.MessageTexts(), std::vector<std::string>{"没有声卡!"});
    EXPECT_TRUE(w.Unlocked());
}

// A source the server does not have: the text names it and the server's own.
TEST(SoundCardOnASourceTheServerLacks, ThereIsNoSoundCardAndTheTextNamesTheSources)
{
    PulseServer server;
    if (!server.IsRunning())
        GTEST_SKIP() << "no private audio server could be started: " << server.Failure();
    const ScopedEnv source("PEL_SOUND_SOURCE", "nosuch.monitor");
    LiveWindow w;
    w.Open(drivers::kDeviceSoundCard);
    w.Run();
    EXPECT_EQ(w.MessageTexts(),
              std::vector<std::string>{"没有声卡!\n音频服务器上没有声源 nosuch.monitor。它的声源: null.monitor, mic"});
    EXPECT_TRUE(w.Unlocked());
}

TEST(SoundCardWhenTheServerDies, TheRunSaysSoAfterTheDevicesOwnTexts)
{
    PulseServer server;
    if (!server.IsRunning())
        GTEST_SKIP() << "no private audio server could be started: " << server.Failure();
    LiveWindow w;
    w.Open(drivers::kDeviceSoundCard);
    w.onPump = [&] {
        if (w.ui.LastRunProgress().blocks == 10)
            server.Kill();
    };
    w.Run();
    EXPECT_EQ(w.MessageTexts(), (std::vector<std::string>{"GetPosition error 1!", "waveInStop error!",
                                                          "waveInReset error!", "音频服务器已断开,分析停止!"}));
    // Blocks recorded before the server went that the run had not yet taken
    // are still taken: a slow build may be a few behind the device.
    EXPECT_GE(w.ui.LastRunProgress().blocks, 10);
    EXPECT_LE(w.ui.LastRunProgress().blocks, 10 + 51200 / 1024);
    EXPECT_TRUE(w.Unlocked());
}

TEST_F(SoundCardTest, APlayedToneShowsAtItsLineAndLevel)
{
    // Line 100 at 44100 Hz is 4306.640625 Hz; half scale is 70 mV, which
    // against the reference of 1 mV (gain 1, calibration 0.05, times 20)
    // reads 20 log10(70) = 36.902 dB.
    Play(SineSamples(100 * 44100.0 / 1024, 16384.0, 44100, 4.0));
    CPELView& v = Open();
    w.StopAfter(90);   // about two seconds
    w.Run();

    ASSERT_TRUE(w.ui.Messages().empty()) << w.ui.Messages()[0].text;
    EXPECT_EQ(v.m_dSampleRate, 44100.0);
    EXPECT_EQ(v.m_dRequestedRate, 44100.0);
    EXPECT_EQ(v.m_dMaxSampleRate, 44100.0);
    for (int column = 410; column < 500; column += 10) {
        SCOPED_TRACE(testing::Message() << "column " << column);
        const auto [line, db] = Peak(v, column);
        EXPECT_EQ(line, 100);
        EXPECT_NEAR(db, 36.902, 0.05);
    }
    EXPECT_TRUE(w.Unlocked());
}

TEST_F(SoundCardTest, FullScaleCountsAre140Millivolts)
{
    std::vector<std::int16_t> square(4 * 44100);
    for (std::size_t i = 0; i < square.size(); ++i)
        square[i] = (i / 50) % 2 == 0 ? 32767 : -32768;
    Play(square);
    CPELView& v = Open();
    w.StopAfter(20);
    w.Run();
    EXPECT_EQ(v.m_dColMax[499], 139.9957275390625);
    EXPECT_EQ(v.m_dColMin[499], -140.0);
}

TEST_F(SoundCardTest, TheRateFollowsTheDevicesFormatsAndTheThresholds)
{
    struct Case {
        unsigned deviceRate;   // 0: the default source, 44100 Hz
        double asked;
        double recorded;
    };
    const Case cases[] = {
        {0, 50000.0, 44100.0},
        {0, 10000.0, 44100.0},
        {11025, 50000.0, 11025.0},
        {22050, 50000.0, 22050.0},
        {22050, 20000.0, 11025.0},
        {22050, 8000.0, 8000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.asked << " Hz asked of a device of " << c.deviceRate);
        LiveWindow lw;
        CPELView& v = lw.Open(drivers::kDeviceSoundCard);
        if (c.deviceRate != 0)
            UseSinkOfRate(c.deviceRate);
        v.m_dRequestedRate = c.asked;
        lw.StopAfter(0);
        lw.Run();
        unsetenv("PEL_SOUND_SOURCE");
        EXPECT_TRUE(lw.ui.Messages().empty());
        EXPECT_EQ(v.m_dSampleRate, c.recorded);
        EXPECT_EQ(v.m_dRequestedRate, c.recorded);
        EXPECT_EQ(v.m_dRunRate, c.recorded);
        EXPECT_EQ(lw.ui.LastRunProgress().blocks, 5);
    }
}

TEST_F(SoundCardTest, EveryFailureOfTheDeviceSaysSoAndUnlocks)
{
    struct Case {
        WaveInCall call;
        int nth;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {WaveInCall::GetNumDevs, 1, {"没有声卡!"}},
        {WaveInCall::GetDevCaps, 1, {"waveInGetDevCaps error!"}},
        {WaveInCall::QueryFormat, 1, {"not support the sound format!"}},
        {WaveInCall::Open, 1, {"not support the waveIn open!"}},
        {WaveInCall::PrepareHeader, 1, {"PrepareHeader wh error!"}},
        {WaveInCall::AddBuffer, 1, {"AdBuffer wh error!"}},
        {WaveInCall::Start, 1, {"waveIn Starterror!"}},
        {WaveInCall::UnprepareHeader, 1, {"UnprepareHeader wh1 error!"}},
        {WaveInCall::PrepareHeader, 2, {"PrepareHeader wh1 error!"}},
        {WaveInCall::AddBuffer, 2, {"AdBuffer wh1 error!"}},
        {WaveInCall::UnprepareHeader, 2, {"wh error, muqian= 28"}},
        {WaveInCall::PrepareHeader, 3, {"PrepareHeader wh error!"}},
        {WaveInCall::AddBuffer, 3, {"AdBuffer wh error!"}},
        {WaveInCall::GetPosition, 1, {"GetPosition error 1!"}},
        {WaveInCall::Stop, 1, {"waveInStop error!"}},
        // Without the reset the second buffer is still queued at the close.
        {WaveInCall::Reset, 1, {"waveInReset error!", "waveInClose error!"}},
        {WaveInCall::Close, 1, {"waveInClose error!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.front());
        LiveWindow lw;
        lw.Open(drivers::kDeviceSoundCard);
        platform::audio::InjectWaveInFailure(c.call, c.nth);
        lw.StopAfter(35);
        lw.Run();
        platform::audio::ClearWaveInFaults();
        EXPECT_EQ(lw.MessageTexts(), c.texts);
        EXPECT_TRUE(lw.Unlocked());
        EXPECT_TRUE(lw.ui.ControlBarEnabled());
    }
}

TEST_F(SoundCardTest, ADeviceThatStopsDeliveringEndsTheRunWithAMessage)
{
    Open();
    w.onPump = [this] {
        if (w.ui.LastRunProgress().blocks == 10)
            platform::audio::StallWaveInCapture(true);
    };
    w.Run();
    EXPECT_EQ(w.MessageTexts(), std::vector<std::string>{"声卡没有送来数据,分析停止!"});
    // Blocks recorded before the stall that the run had not yet taken are
    // still taken: a slow build may be a few behind the device.
    EXPECT_GE(w.ui.LastRunProgress().blocks, 10);
    EXPECT_LE(w.ui.LastRunProgress().blocks, 10 + 51200 / 1024);
    EXPECT_TRUE(w.Unlocked());
}

// The run sleeps until the device has recorded its next block: in 20
// blocks (0.46 s) it asks for the position a few dozen times at most, not
// once every fraction of a millisecond, so the 200th question is never asked.
TEST_F(SoundCardTest, TheRunSleepsUntilTheDeviceRecordsInsteadOfAskingOnAndOn)
{
    Open();
    platform::audio::InjectWaveInFailure(WaveInCall::GetPosition, 200);
    w.StopAfter(20);
    w.Run();
    EXPECT_EQ(w.MessageTexts(), std::vector<std::string>{});
    EXPECT_EQ(w.ui.LastRunProgress().blocks, 20);
}

// The window is held up for three seconds (a modal box) during the run:
// the device's two buffers (1.16 s) fill and it loses the rest. The run
// counts the lost blocks and marks where they were lost, one column in the
// frame's colour across the plot, and goes on.
TEST_F(SoundCardTest, BlocksLostWhileTheWindowWasHeldUpAreCountedAndMarked)
{
    CPELView& v = Open();
    std::int64_t heldAt = -1;
    w.onPump = [&] {
        const std::int64_t blocks = w.ui.LastRunProgress().blocks;
        if (heldAt < 0 && blocks >= 20) {
            heldAt = blocks;
            std::this_thread::sleep_for(std::chrono::seconds(3));
        }
        if (heldAt >= 0 && blocks >= heldAt + 150)
            g_bRunning = 0;
    };
    w.Run();
    w.Pump();

    EXPECT_EQ(w.MessageTexts(), std::vector<std::string>{});
    // 3 s are 129 blocks, of which the buffers kept 50 at most.
    const std::int64_t lost = w.ui.LastRunProgress().lostBlocks;
    EXPECT_GE(lost, 129 - 50);
    EXPECT_LE(lost, 129 + 20);
    std::vector<int> gaps;
    for (int c = 0; c < kColumns; ++c)
        if (v.m_dSpectrogram.GapBefore(c))
            gaps.push_back(c);
    ASSERT_EQ(gaps.size(), 1u);

    const display::Layout l = display::ComputeLayout(w.window.GetClientRect(), false, false);
    const platform::Bitmap& shown = w.window.Surface();
    const int y = (l.plot.top + l.plot.bottom) / 2;
    const auto frame = shown.At(l.plot.left - 1, y);
    EXPECT_EQ(shown.At(l.ColumnX(gaps[0]), y), frame);
    EXPECT_EQ(shown.At(l.ColumnX(gaps[0]), l.plot.top + 1), frame);
    EXPECT_NE(shown.At(l.ColumnX(gaps[0]) + 1, y), frame);
}

// A mixer moves the run's stream from the silent sink's monitor to the
// monitor of a sink playing a tone at line 100, as a user's player plays
// (the sink renders far ahead, so the new source's first data is late):
// the run goes on there.
TEST_F(SoundCardTest, AStreamMovedToAnotherSourceGoesOnRecordingFromIt)
{
    ASSERT_TRUE(Server().AddNullSink("elsewhere", 44100));
    const std::string tone = (w.dir.Path() / "elsewhere.raw").string();
    WriteRaw(tone, SineSamples(100 * 44100.0 / 1024, 16384.0, 44100, 40.0));
    const pid_t player = Server().PlayAtDefaultLatency("elsewhere", tone);
    ASSERT_GT(player, 0);
    CPELView& v = Open();
    std::int64_t movedAt = -1;
    w.onPump = [&] {
        const std::int64_t blocks = w.ui.LastRunProgress().blocks;
        if (movedAt < 0 && blocks >= 20) {
            const std::vector<unsigned> streams = Server().SourceOutputsOf("pel");
            movedAt = blocks;
            if (streams.size() != 1 || !Server().MoveSourceOutput(streams[0], "elsewhere.monitor"))
                g_bRunning = 0;
        }
        // Two seconds on.
        if (movedAt >= 0 && blocks >= movedAt + 90)
            g_bRunning = 0;
    };
    w.Run();
    kill(player, SIGTERM);
    PulseServer::Wait(player);

    EXPECT_EQ(w.MessageTexts(), std::vector<std::string>{});
    EXPECT_GE(w.ui.LastRunProgress().blocks, movedAt + 90);
    EXPECT_EQ(Peak(v, 499).first, 100);
    EXPECT_TRUE(w.Unlocked());
}

// The server hangs (its process stopped) during the run: the run says the
// device sent nothing, and the closing calls, which the server no longer
// answers, give up soon: the messages come well before the 4.5 s that two
// waits of two seconds each took.
TEST(SoundCardWhenTheServerHangs, TheMessagesComePromptly)
{
    PulseServer server;
    if (!server.IsRunning())
        GTEST_SKIP() << "no private audio server could be started: " << server.Failure();
    LiveWindow w;
    w.Open(drivers::kDeviceSoundCard);
    std::chrono::steady_clock::time_point frozen{};
    w.onPump = [&] {
        if (w.ui.LastRunProgress().blocks == 10) {
            server.Freeze();
            frozen = std::chrono::steady_clock::now();
        }
    };
    w.Run();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - frozen).count();
    server.Thaw();

    EXPECT_EQ(w.MessageTexts(), (std::vector<std::string>{"声卡没有送来数据,分析停止!", "waveInStop error!",
                                                          "waveInReset error!"}));
    EXPECT_LT(seconds, 3.0);
    EXPECT_TRUE(w.Unlocked());
}

TEST_F(SoundCardTest, AClickPlaysTheRecordedStretchBackThroughTheLoudspeaker)
{
    Play(SineSamples(1000.0, 16384.0, 44100, 4.0));
    CPELView& v = Open();
    w.StopAfter(100);
    w.Run();
    ASSERT_TRUE(w.ui.Messages().empty());
    StopPlaying();

    const std::string recording = (w.dir.Path() / "heard.raw").string();
    const pid_t recorder = Server().Spawn({"pacat", "--record", "--device=null.monitor", "--format=s16le",
                                           "--rate=44100", "--channels=1", "--raw", "--latency-msec=10"},
                                          {}, recording);
    ASSERT_GT(recorder, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Column 450 holds block 50 of the 100; one second from there is all tone.
    v.m_nPlaySeconds = 1;
    w.Pump();
    v.OnLButtonDown(platform::kLeftButton, {60 + 450, 200});
    EXPECT_EQ(v.m_nCursorCol, 450);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(recorder, SIGINT);
    PulseServer::Wait(recorder);

    EXPECT_TRUE(w.ui.Messages().empty());
    ASSERT_EQ(w.card.SpeakerOpenings().size(), 1u);
    EXPECT_EQ(w.card.SpeakerOpenings()[0].rate, 44100.0);
    // The stretch's peak, 70 mV, plays at full scale.
    EXPECT_NEAR(w.card.SpeakerOpenings()[0].peak, 70.0, 0.1);
    const std::vector<std::int16_t> heard = ReadRaw(recording);
    const std::size_t begin = FirstLoud(heard, 1000);
    ASSERT_LT(begin + 30000, heard.size());
    const std::int16_t* middle = heard.data() + begin + 4410;
    EXPECT_NEAR(AmplitudeAt(middle, 22050, 1000.0, 44100), 32767.0, 400.0);
    EXPECT_LT(AmplitudeAt(middle, 22050, 1500.0, 44100), 300.0);
}

namespace {

// The sound card on sources as a user's server has them, without a
// keeper: a sink with a player of default latency on it renders two
// seconds ahead, so its monitor's first data may come that late.
class SoundCardOnAUsersServer : public AudioServerTest {
protected:
    void TearDown() override { platform::audio::ClearWaveInFaults(); }

    // A source nobody writes to: it never delivers.
    std::string SilentPipe(const std::string& name)
    {
        const std::string fifo = (Server().Directory() / (name + ".fifo")).string();
        EXPECT_TRUE(Server().LoadModule({"module-pipe-source", "source_name=" + name, "file=" + fifo,
                                         "format=s16le", "rate=44100", "channels=1"}));
        return name;
    }

    // How long a run takes, from the command to the end.
    static double SecondsOf(LiveWindow& lw)
    {
        const auto start = std::chrono::steady_clock::now();
        lw.Run();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};

} // namespace

TEST_F(SoundCardOnAUsersServer, RunsBackToBackOnTheMonitorOfAPlayedSinkAllGetTheirData)
{
    ASSERT_TRUE(Server().AddNullSink("played", 44100));
    const std::string tone = (Server().Directory() / "played.raw").string();
    WriteRaw(tone, SineSamples(100 * 44100.0 / 1024, 16384.0, 44100, 40.0));
    const pid_t player = Server().PlayAtDefaultLatency("played", tone);
    ASSERT_GT(player, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const ScopedEnv source("PEL_SOUND_SOURCE", "played.monitor");

    for (int run = 1; run <= 5; ++run) {
        SCOPED_TRACE(testing::Message() << "run " << run);
        LiveWindow lw;
        CPELView& v = lw.Open(drivers::kDeviceSoundCard);
        lw.StopAfter(10);
        lw.Run();
        EXPECT_EQ(lw.MessageTexts(), std::vector<std::string>{});
        EXPECT_EQ(lw.ui.LastRunProgress().blocks, 10);
        EXPECT_EQ(Peak(v, 499).first, 100);
        EXPECT_TRUE(lw.Unlocked());
    }
    kill(player, SIGTERM);
    PulseServer::Wait(player);
}

TEST_F(SoundCardOnAUsersServer, ASourceThatNeverDeliversEndsTheRunWithTheMessage)
{
    const ScopedEnv source("PEL_SOUND_SOURCE", SilentPipe("silent").c_str());
    LiveWindow lw;
    lw.Open(drivers::kDeviceSoundCard);
    const double seconds = SecondsOf(lw);
    EXPECT_EQ(lw.MessageTexts(), std::vector<std::string>{"声卡没有送来数据,分析停止!"});
    EXPECT_EQ(lw.ui.LastRunProgress().blocks, 0);
    EXPECT_LT(seconds, 2.6);
    EXPECT_TRUE(lw.Unlocked());
}

TEST_F(SoundCardOnAUsersServer, WhenTheServerDoesNotSayTheFirstBlockGetsTwoSecondsMore)
{
    const ScopedEnv source("PEL_SOUND_SOURCE", SilentPipe("mute").c_str());
    LiveWindow lw;
    lw.Open(drivers::kDeviceSoundCard);
    platform::audio::InjectWaveInFailure(WaveInCall::GetStartLatency);
    const double seconds = SecondsOf(lw);
    EXPECT_EQ(lw.MessageTexts(), std::vector<std::string>{"声卡没有送来数据,分析停止!"});
    // 2 s beyond the block limit of half a second.
    EXPECT_GE(seconds, 2.5);
    EXPECT_LT(seconds, 3.0);
}

namespace {

// The pixels of the scales' labels: the frequencies left of the plot and
// the times under it (neither the readout nor the profile strip).
std::vector<platform::ColorRef> ScalePixels(const platform::Bitmap& surface, const display::Layout& l)
{
    std::vector<platform::ColorRef> pixels;
    for (int y = l.plot.top - 8; y < l.plot.bottom + 8; ++y)
        for (int x = 0; x < l.plot.left - 11; ++x)
            pixels.push_back(surface.ColorAt(x, y));
    for (int y = l.plot.bottom + 11; y < l.plot.bottom + 11 + l.lh; ++y)
        for (int x = 0; x < l.rc.right; ++x)
            pixels.push_back(surface.ColorAt(x, y));
    return pixels;
}

} // namespace

// The run starts from 50000 Hz asked and the device records at 44100 Hz:
// from the first blocks on the picture's scales are those of 44100 Hz, the
// very labels of the picture after the run.
TEST_F(SoundCardTest, TheScalesShowTheDevicesRateFromTheFirstBlocks)
{
    CPELView& v = Open();
    ASSERT_EQ(v.m_dRequestedRate, 50000.0);
    const display::Layout l = display::ComputeLayout(w.window.GetClientRect(), false, false);
    std::vector<platform::ColorRef> during;
    w.onPump = [&] {
        if (w.ui.LastRunProgress().blocks < 5)
            return;
        during = ScalePixels(w.window.Surface(), l);
        g_bRunning = 0;
    };
    w.Run();
    ASSERT_TRUE(w.ui.Messages().empty()) << w.ui.Messages()[0].text;
    ASSERT_EQ(v.m_dSampleRate, 44100.0);
    w.onPump = nullptr;
    w.Pump();   // the complete picture at 44100 Hz
    ASSERT_FALSE(during.empty());
    EXPECT_TRUE(during == ScalePixels(w.window.Surface(), l));
}
