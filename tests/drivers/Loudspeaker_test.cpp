// The card driver library's loudspeaker: a stretch of samples sounds
// through the audio server at its rate, scaled so that its peak is full scale.

#include "drivers/SimulatedCard.h"

#include "support/PulseServer.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/Tone.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

using drivers::SimulatedCard;

namespace {

// A sine in millivolts, as the sample buffer holds it.
std::vector<double> SineMillivolts(double frequency, double amplitude, double rate, int count)
{
    std::vector<double> samples(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        samples[static_cast<std::size_t>(i)] = amplitude * std::sin(2.0 * std::numbers::pi * frequency * i / rate);
    return samples;
}

class LoudspeakerTest : public AudioServerTest {
protected:
    // Closing the loudspeaker waits until the sink has played the stretch,
    // which a sink rendering two seconds ahead does two seconds late.
    static void SetUpTestSuite()
    {
        AudioServerTest::SetUpTestSuite();
        Server().KeepQuick(PulseServer::kSink);
    }
};

} // namespace

TEST(LoudspeakerWithoutServer, OpeningFailsAndTheBlocksAreDropped)
{
    const ScopedEnv server("PULSE_SERVER", kNoAudioServer);
    TempDir dir;
    SimulatedCard card(dir.Path(), SimulatedCard::Loudspeaker::Play);
    const std::vector<double> samples(2048, 1.0);
    EXPECT_EQ(card.OpenSpeaker(44100.0, 1, 0xFFFF, 1.0), 0);
    EXPECT_EQ(card.TransSpeakerData(1024, 0, 2048, samples.data(), 0), 1);
    EXPECT_EQ(card.CloseSpeaker(), 1);
}

TEST(Loudspeaker, RefusesABlockWithoutSamples)
{
    TempDir dir;
    SimulatedCard card(dir.Path());
    const std::vector<double> samples(4096, 1.0);
    EXPECT_EQ(card.TransSpeakerData(1024, 3072, 4096, samples.data(), 0), 1);
    EXPECT_EQ(card.TransSpeakerData(1024, -1, 4096, samples.data(), 0), 0);
    EXPECT_EQ(card.TransSpeakerData(0, 0, 4096, samples.data(), 0), 0);
    EXPECT_EQ(card.TransSpeakerData(1024, 0, 4096, nullptr, 0), 0);
}

TEST_F(LoudspeakerTest, PlaysTheStretchAtItsRateWithItsPeakAtFullScale)
{
    for (const double rate : {44100.0, 22050.0}) {
        SCOPED_TRACE(testing::Message() << rate << " Hz");
        TempDir dir;
        SimulatedCard card(dir.Path(), SimulatedCard::Loudspeaker::Play);
        const std::string recording = dir.Path() + "/recorded.raw";
        const pid_t recorder = Server().Spawn({"pacat", "--record", "--device=null.monitor", "--format=s16le",
                                               "--rate=44100", "--channels=1", "--raw", "--latency-msec=10"},
                                              {}, recording);
        ASSERT_GT(recorder, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));

        // One second of 1000 Hz at 30 mV peak: full scale, 32767, on the output.
        const int count = static_cast<int>(rate);
        const std::vector<double> samples = SineMillivolts(1000.0, 30.0, rate, count);
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(card.OpenSpeaker(rate, 1, 0xFFFF, 30.0), 1);
        int blocks = 0;
        for (int offset = 0; offset + 1024 <= count; offset += 1024, ++blocks)
            ASSERT_EQ(card.TransSpeakerData(1024, offset, count, samples.data(), 0), 1);
        ASSERT_EQ(card.CloseSpeaker(), 1);
        const double played = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Closing waits until the stretch has sounded.
        EXPECT_GT(played, 0.9 * blocks * 1024 / rate);

        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        kill(recorder, SIGINT);
        PulseServer::Wait(recorder);
        const std::vector<std::int16_t> heard = ReadRaw(recording);
        const std::size_t begin = FirstLoud(heard, 1000);
        ASSERT_LT(begin + 44100 / 2, heard.size());
        const std::int16_t* middle = heard.data() + begin + 4410;
        EXPECT_NEAR(AmplitudeAt(middle, 22050, 1000.0, 44100), 32767.0, 330.0);
        EXPECT_LT(AmplitudeAt(middle, 22050, 2000.0, 44100), 330.0);
    }
}
