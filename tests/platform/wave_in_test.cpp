/*
 * Records through the WaveIn calls from a PulseAudio server started for the tests, and checks the
 * result codes, header flags and positions they give. A recording goes through a fixed order: open
 * with a format, prepare a header, queue it, start, then poll the position until the buffers are
 * full. The header and its sample buffer belong to the test and must outlive their time in the
 * queue. Environment variables choose the server and the source, so they are set before the calls
 * they are to affect.
 */
#include "platform/audio/WaveIn.h"
#include "platform/audio/WaveInFaults.h"

#include "support/PulseServer.h"
#include "support/ScopedEnv.h"
#include "support/Tone.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace platform::audio;

namespace {

// Fills in the fields that depend on each other: one 16-bit channel takes 2 bytes a frame, so
// 44100 Hz gives 88200 bytes per second. The tag, channel count and extra size keep the defaults
// of WaveFormat.
WaveFormat Mono16(std::uint32_t rate)
{
    WaveFormat f;
    f.samplesPerSecond = rate;
    f.bitsPerSample = 16;
    f.blockAlign = 2;
    f.averageBytesPerSecond = 2 * rate;
    return f;
}

// Polls the position until it passes the count or the time is up.
std::uint32_t WaitForPosition(WaveInHandle h, std::uint32_t beyond, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::uint32_t position = 0;
    // A failing call ends the loop too, so the caller can't tell a failure from a timeout except
    // by the position it gets back. Passing 44099 waits for 44100 or more.
    while (WaveInGetPosition(h, &position) == kMmNoError && position <= beyond
           && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return position;
}

} // namespace

TEST(WaveInWithoutServer, HasNoDeviceAndOpensNone)
{
    // Set before the first call, so that the client library looks for its server at an address
    // where none answers.
    ScopedEnv server("PULSE_SERVER", kNoAudioServer);
    EXPECT_EQ(WaveInGetNumDevs(), 0u);
    WaveInCaps caps;
    EXPECT_EQ(WaveInGetDevCaps(0, &caps), kMmNoDriver);
    WaveInHandle h = nullptr;
    const WaveFormat f = Mono16(44100);
    EXPECT_EQ(WaveInOpen(&h, 0, &f, 0), kMmNoDriver);
    // A failed open leaves the caller's handle null, so there is nothing to close.
    EXPECT_EQ(h, nullptr);
}

TEST(WaveInFormats, QueryTakesPcmThatAddsUpAndRefusesTheRest)
{
    // The change is applied to a valid mono format. Cases about the channel count, the sample size
    // or the rate also correct the fields derived from them, so that only the value under test can
    // cause the refusal.
    struct Case {
        const char* name;
        void (*change)(WaveFormat&);
        MmResult expected;
    };
    const Case cases[] = {
        {"mono 16-bit", [](WaveFormat&) {}, kMmNoError},
        {"stereo 8-bit", [](WaveFormat& f) { f.channels = 2; f.bitsPerSample = 8; }, kMmNoError},   // still 2 bytes a frame
        {"not PCM", [](WaveFormat& f) { f.formatTag = 3; }, kWaveBadFormat},
        {"three channels", [](WaveFormat& f) { f.channels = 3; f.blockAlign = 6; f.averageBytesPerSecond = 6 * 44100; }, kWaveBadFormat},
        {"24 bits", [](WaveFormat& f) { f.bitsPerSample = 24; f.blockAlign = 3; f.averageBytesPerSecond = 3 * 44100; }, kWaveBadFormat},
        {"block alignment off", [](WaveFormat& f) { f.blockAlign = 4; }, kWaveBadFormat},
        {"bytes per second off", [](WaveFormat& f) { f.averageBytesPerSecond = 44100; }, kWaveBadFormat},
        {"rate 0", [](WaveFormat& f) { f.samplesPerSecond = 0; f.averageBytesPerSecond = 0; }, kWaveBadFormat},
        {"extra bytes", [](WaveFormat& f) { f.extraSize = 2; }, kWaveBadFormat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WaveFormat f = Mono16(44100);
        c.change(f);
        // A query only asks whether the format would do, so it takes no place to store a handle
        // and leaves nothing to close.
        EXPECT_EQ(WaveInOpen(nullptr, 0, &f, kWaveFormatQuery), c.expected);
    }
    // The format is a valid one here, which leaves the device number as the only reason to refuse.
    const WaveFormat f = Mono16(44100);
    EXPECT_EQ(WaveInOpen(nullptr, 1, &f, kWaveFormatQuery), kMmBadDeviceId);
}

class WaveInTest : public AudioServerTest {
protected:
    void TearDown() override
    {
        ClearWaveInFaults();
        if (m_handle)
            WaveInClose(m_handle);
    }

    // Keeps the handle in the fixture so that TearDown closes it even when an assertion ends the
    // test early. A test should open once only, since a second call would overwrite the first
    // handle.
    WaveInHandle Open(std::uint32_t rate = PulseServer::kRate)
    {
        const WaveFormat f = Mono16(rate);
        EXPECT_EQ(WaveInOpen(&m_handle, 0, &f, 0), kMmNoError);
        return m_handle;
    }

    // The header points into the caller's vector, which must not be resized or destroyed while the
    // header is queued. The length is in bytes: 22050 samples give 44100.
    WaveHeader Header(std::vector<std::int16_t>& buffer)
    {
        WaveHeader h;
        h.data = reinterpret_cast<char*>(buffer.data());
        h.bufferLength = static_cast<std::uint32_t>(buffer.size() * 2);
        return h;
    }

    WaveInHandle m_handle = nullptr;
};

TEST_F(WaveInTest, TheServersDefaultSourceIsDeviceZeroWithEveryRateUpTo44100)
{
    EXPECT_EQ(WaveInGetNumDevs(), 1u);
    WaveInCaps caps;
    ASSERT_EQ(WaveInGetDevCaps(0, &caps), kMmNoError);
    EXPECT_EQ(caps.formats, kFormats11025 | kFormats22050 | kFormats44100);
    EXPECT_EQ(caps.channels, 1);
    EXPECT_NE(caps.productName[0], '\0');
    EXPECT_EQ(WaveInGetDevCaps(1, &caps), kMmBadDeviceId);
}

TEST_F(WaveInTest, ASourceNamedThatTheServerLacksIsNoDevice)
{
    ScopedEnv source("PEL_SOUND_SOURCE", "no-such-source");
    EXPECT_EQ(WaveInGetNumDevs(), 0u);
    WaveInCaps caps;
    EXPECT_EQ(WaveInGetDevCaps(0, &caps), kMmBadDeviceId);
}

TEST_F(WaveInTest, RecordsAPlayedToneIntoTheQueuedBuffersInOrder)
{
    // Chosen before the device is opened, so that device 0 is the monitor of the sink the player
    // writes to.
    ScopedEnv source("PEL_SOUND_SOURCE", PulseServer::kMonitor);
    const std::string tone = (Server().Directory() / "tone.raw").string();
    WriteRaw(tone, SineSamples(1000.0, 8000.0, PulseServer::kRate, 3.0));

    WaveInHandle h = Open();
    std::vector<std::int16_t> first(22050), second(22050);
    WaveHeader h1 = Header(first), h2 = Header(second);
    ASSERT_EQ(WaveInPrepareHeader(h, &h1), kMmNoError);
    ASSERT_EQ(WaveInPrepareHeader(h, &h2), kMmNoError);
    ASSERT_EQ(WaveInAddBuffer(h, &h1), kMmNoError);
    ASSERT_EQ(WaveInAddBuffer(h, &h2), kMmNoError);
    // Compared as a whole, so that a done flag set too early would fail as well.
    EXPECT_EQ(h1.flags, kWhdrPrepared | kWhdrInQueue);

    const pid_t player = Server().Spawn({"pacat", "--playback", "--device=null", "--format=s16le",
                                         "--rate=44100", "--channels=1", "--raw"}, tone);
    ASSERT_GT(player, 0);
    // Let the tone reach the sink before recording starts.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(WaveInStart(h), kMmNoError);
    // The position counts samples: two buffers of 22050 make 44100. The 44100 bytes recorded in
    // the second buffer are the same number in another unit.
    const std::uint32_t position = WaitForPosition(h, 44099, std::chrono::seconds(5));
    EXPECT_EQ(position, 44100u);   // both buffers full, then the recording stops
    EXPECT_EQ(h1.flags, kWhdrPrepared | kWhdrDone);
    EXPECT_EQ(h2.flags, kWhdrPrepared | kWhdrDone);
    EXPECT_EQ(h2.bytesRecorded, 44100u);
    // Gives a recording that had not stopped the time to move the position further.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::uint32_t later = 0;
    EXPECT_EQ(WaveInGetPosition(h, &later), kMmNoError);
    EXPECT_EQ(later, 44100u);

    // Half a second holds 500 whole periods of 1000 Hz, so the tone fills the buffer evenly. The
    // tolerance of 80 is 1 percent of the amplitude.
    EXPECT_NEAR(AmplitudeAt(first.data(), first.size(), 1000.0, PulseServer::kRate), 8000.0, 80.0);
    // The second buffer goes on where the first ends: over both, the tone
    // keeps its phase and so its full amplitude.
    std::vector<std::int16_t> both = first;
    both.insert(both.end(), second.begin(), second.end());
    EXPECT_NEAR(AmplitudeAt(both.data(), both.size(), 1000.0, PulseServer::kRate), 8000.0, 80.0);
    EXPECT_EQ(WaveInReset(h), kMmNoError);
    EXPECT_EQ(WaveInGetPosition(h, &later), kMmNoError);
    EXPECT_EQ(later, 0u);
    // The player is a separate process; it is stopped and waited for so that it doesn't run on
    // into later tests.
    kill(player, SIGTERM);
    PulseServer::Wait(player);
}

TEST(WaveInServerLost, TheCallsThatNeedTheServerSaySoOnceItHasGone)
{
    // The test has a server of its own because it kills it, which would spoil one used by others.
    PulseServer server;
    if (!server.IsRunning())
        GTEST_SKIP() << "no private audio server could be started: " << server.Failure();
    WaveInHandle h = nullptr;
    const WaveFormat f = Mono16(PulseServer::kRate);
    ASSERT_EQ(WaveInOpen(&h, 0, &f, 0), kMmNoError);
    std::vector<std::int16_t> buffer(22050);
    WaveHeader header;
    header.data = reinterpret_cast<char*>(buffer.data());
    header.bufferLength = 44100;
    ASSERT_EQ(WaveInPrepareHeader(h, &header), kMmNoError);
    ASSERT_EQ(WaveInAddBuffer(h, &header), kMmNoError);
    ASSERT_EQ(WaveInStart(h), kMmNoError);

    server.Kill();
    std::uint32_t position = 0;
    MmResult answer = kMmNoError;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // The client may notice the loss only some time after the kill, so the position is polled
    // until a call fails or two seconds are over.
    while ((answer = WaveInGetPosition(h, &position)) == kMmNoError && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(answer, kMmNoDriver);
    EXPECT_EQ(WaveInStop(h), kMmNoDriver);
    EXPECT_EQ(WaveInReset(h), kMmNoDriver);
    // Although the reset reports the lost server, it has still handed the queued buffer back, and
    // the close below succeeds without a server.
    EXPECT_EQ(header.flags, kWhdrPrepared | kWhdrDone);
    EXPECT_EQ(WaveInClose(h), kMmNoError);
}
