/*
 * Calls a SpeakerReport wrapped around a fake card and checks both sides of it: the lines it
 * prints for loudspeaker calls, and that arguments and results of the card pass through it
 * unchanged.
 */
#include "cli/headless/SpeakerReport.h"

#include "support/FakeCard.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// A card whose loudspeaker refuses, to see that results come back unchanged.
class RefusingSpeaker : public FakeCard {
public:
    int OpenSpeaker(double, int, int, double) override { return 0; }
    int TransSpeakerData(int, int, int, const double*, int) override { return 0; }
    int CloseSpeaker() override { return 0; }
};

TEST(SpeakerReport, ReportsEachLoudspeakerCallAndPassesItOn)
{
    FakeCard card;
    std::ostringstream out;
    cli::SpeakerReport speaker(card, out);
    const double samples[4] = {};
    EXPECT_EQ(speaker.OpenSpeaker(24900.5, 1, 0xFFFF, 3.0), 1);
    EXPECT_EQ(speaker.TransSpeakerData(1024, 2048, 512000, samples, 0), 1);
    EXPECT_EQ(speaker.CloseSpeaker(), 1);
    // A block line shows the second and third arguments, 2048 and 512000; the block length of 1024
    // is left out.
    EXPECT_EQ(out.str(), "speaker: open 24900.5\nspeaker: block 2048 512000\nspeaker: close\n");

    RefusingSpeaker refusing;
    cli::SpeakerReport refused(refusing, out);
    // The zeros differ from the ones FakeCard returned above, so a result made up by the wrapper
    // would be noticed.
    EXPECT_EQ(refused.OpenSpeaker(25000.0, 1, 0xFFFF, 0.0), 0);
    EXPECT_EQ(refused.TransSpeakerData(1024, 0, 1024, samples, 0), 0);
    EXPECT_EQ(refused.CloseSpeaker(), 0);
}

TEST(SpeakerReport, OtherOperationsGoOnUnreported)
{
    FakeCard card;
    card.adjustedRate = 24000.0;
    std::ostringstream out;
    cli::SpeakerReport speaker(card, out);
    int clock = 0;
    double rate = 25000.0;
    speaker.AdjustRate(123, rate, &clock, &rate, 1);
    // The fake's 24000 replaces the 25000 asked for, which shows that the card's answer reaches
    // the caller's variable.
    EXPECT_EQ(rate, 24000.0);
    EXPECT_EQ(clock, 40);
    ChannelSetupBlock setup{};
    speaker.LoadCoupling(&setup);
    EXPECT_EQ(setup.m_dCoupling[0], 1.0);
    EXPECT_EQ(card.calls, (std::vector<drivers::CardOp>{drivers::CardOp::AdjustRate, drivers::CardOp::LoadCoupling}));
    EXPECT_TRUE(out.str().empty());
}

} // namespace
