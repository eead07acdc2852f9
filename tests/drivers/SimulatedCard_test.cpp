/*
 * Drives a simulated acquisition card through its driver calls and compares what comes back with
 * figures worked out by hand. A run goes from AdjustRate, which settles a rate and a clock value,
 * to a start call, which fills in a handle, and then to ReadBlock, which needs that handle and the
 * block size of the start. The driver calls report through return values, 1 for done and 0 for
 * refused, and reads also leave a status code. Time comes from an exchangeable clock, so pacing
 * can be followed to the millisecond without waiting. The later tests turn to record conversion,
 * the stored channel table, the speaker calls and a reader that falls too far behind.
 */
#include "drivers/SimulatedCard.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

using namespace drivers;
using namespace std::chrono_literals;

// A clock that stands still until the card waits on it, and remembers each wait.
class FakeClock : public PaceClock {
public:
    TimePoint Now() override { return now; }
    // Jumps straight to the due time, so a wait costs nothing and the next due time is compared
    // with a clock that has moved on. The list of waits then shows both how often the card slept
    // and until when.
    void SleepUntil(TimePoint due) override
    {
        sleeps.push_back(due);
        now = due;
    }

    // Starts an hour past the epoch, so a due time counted from a default TimePoint instead of
    // from the start of the run would not match the expected start + 20ms.
    TimePoint now = TimePoint{} + 1h;
    std::vector<TimePoint> sleeps;
};

// The order of the members matters: card is built from dir.Path(), so dir has to come first.
// Destruction runs the other way round, and the folder therefore outlives the card that uses it.
class SimulatedCardTest : public ::testing::Test {
protected:
    // Starts the generator at rate with one channel and blocks of blockSize.
    int StartGenerator(double rate, int blockSize, std::int16_t channels = 1)
    {
        // The start call takes no rate. The generator's clock value is 1 even at 12345.6 Hz, so it
        // cannot carry the rate either, and AdjustRate has to run first for the card to know it.
        int clock = -1;
        card.AdjustRate(kDeviceGenerator, rate, &clock, &rate, channels);
        return card.StartAcquisition(&handle, kDeviceGenerator, clock, 1, channels, blockSize);
    }
    int Read(std::vector<double>& out, int blockSize, std::int16_t channels = 1)
    {
        // Makes room for the samples of each channel in turn, blockSize x channels in total, and
        // wipes the last block so that old samples cannot pass for new ones after a read that
        // wrote nothing.
        out.assign(static_cast<std::size_t>(blockSize) * channels, 0.0);
        return card.ReadBlock(&handle, kDeviceGenerator, blockSize, channels, out.data(), blockSize,
                              0, &status);
    }

    TempDir dir;
    SimulatedCard card{dir.Path()};
    int handle = 0;
    // No expected status is tested against -1; tests put it back before a read that should fail,
    // which proves that this read set the code and not an earlier one.
    int status = -1;
};

// The answer expected from QueryCard for one device. The length of gains doubles as the expected
// count.
struct Description {
    int device;
    std::vector<double> gains;
    int inputRangeMv;
    double maxRate;
};

TEST_F(SimulatedCardTest, DescribesEachDevice)
{
    // No device and an unknown code such as 4711 have to look alike: no gains, no input range and
    // a highest rate of 0.
    const Description cases[] = {
        {kDeviceAdCard, {1, 2, 4, 8, 16}, 5000, 100000.0},
        {kDeviceGenerator, {1}, 5000, 100000.0},
        {kDeviceSoundCard, {1}, 140, 44100.0},
        {kDeviceNone, {}, 0, 0.0},
        {4711, {}, 0, 0.0},
    };
    for (const Description& d : cases) {
        SCOPED_TRACE(d.device);
        // Preset to -1, a value no case expects, so an output that the card forgets to write does
        // not slip through as a 0.
        int info1 = -1, count = -1, info2 = -1, info3 = -1, caps = -1, range = -1;
        double gains[20], maxRate = -1, info4 = -1;
        std::fill(gains, gains + 20, -1.0);
        card.QueryCard(d.device, &info1, gains, &count, &info2, &info3, &caps, &maxRate, &info4,
                       &range);
        // Stops the test on a wrong count, because the next line uses count as the end of a range
        // within the 20 gains.
        ASSERT_EQ(count, static_cast<int>(d.gains.size()));
        EXPECT_EQ(std::vector<double>(gains, gains + count), d.gains);
        // The entries past the count have to be cleared as well; they were preset to -1, so a card
        // that fills in just the valid gains fails here.
        for (int i = count; i < 20; ++i)
            EXPECT_EQ(gains[i], 0.0);
        EXPECT_EQ(range, d.inputRangeMv);
        EXPECT_EQ(maxRate, d.maxRate);
    }
}

// One number carries two things. Its size picks the start call: 100 and more means with a channel
// table, 1 to 99 without one. The quotient by 200 is a set of flag bits.
TEST_F(SimulatedCardTest, CapabilitiesChooseHowTheModuleStartsTheCard)
{
    auto capsOf = [&](int device) {
        int i1, n, i2, i3, caps, range;
        double gains[20], maxRate, i4;
        card.QueryCard(device, &i1, gains, &n, &i2, &i3, &caps, &maxRate, &i4, &range);
        return caps;
    };
    const int ad = capsOf(kDeviceAdCard);
    EXPECT_GE(ad, 100);   // started with the channel table
    EXPECT_EQ((ad / 200) & 0x04, 0x04);
    // Of bits 3 to 7 exactly the lower three may be set. Together with 0x04 above, the quotient is
    // at least 0x3C = 60, which makes the whole value at least 12000 and keeps it well clear of
    // the limit of 100.
    EXPECT_EQ((ad / 200) & 0xF8, 0x08 | 0x10 | 0x20);
    const int generator = capsOf(kDeviceGenerator);
    EXPECT_GT(generator, 0);
    EXPECT_LT(generator, 100);   // started without it, no table to load
    // Zero stands for neither way of starting, which agrees with StartAcquisition refusing these
    // two devices.
    EXPECT_EQ(capsOf(kDeviceSoundCard), 0);
    EXPECT_EQ(capsOf(kDeviceNone), 0);
}

// One request to AdjustRate with the rate and the clock value it has to come back with.
struct RateCase {
    int device;
    double requested;
    double made;
    int clock;
};

class AdjustRateTest : public ::testing::TestWithParam<RateCase> {};

TEST_P(AdjustRateTest, MakesARateTheDeviceCanRun)
{
    const RateCase& c = GetParam();
    TempDir dir;
    SimulatedCard card(dir.Path());
    double rate = c.requested;
    // Starts at -1 because 0 is a valid answer for several devices, and an untouched clock would
    // otherwise look right.
    int clock = -1;
    card.AdjustRate(c.device, rate, &clock, &rate, 1);
    EXPECT_DOUBLE_EQ(rate, c.made);
    EXPECT_EQ(clock, c.clock);
}

// The AD card divides a 2 MHz pacer by a whole clock value, rounded to the nearest: 2e6 / 30000 =
// 66.67 gives 67, while 2e6 / 44100 = 45.35 gives 45. The value is held between 20 and 65535, so
// 250000 Hz drops to 100000 and 10 Hz rises to about 30.5. A request of 0 ends at 65535 too and
// must not be used as a divisor. The generator keeps the rate asked for with clock 1, the other
// codes keep it with clock 0.
INSTANTIATE_TEST_SUITE_P(
    Rates, AdjustRateTest,
    ::testing::Values(RateCase{kDeviceAdCard, 50000.0, 50000.0, 40},
                      RateCase{kDeviceAdCard, 30000.0, 2e6 / 67, 67},   // 29850.746...
                      RateCase{kDeviceAdCard, 44100.0, 2e6 / 45, 45},
                      RateCase{kDeviceAdCard, 250000.0, 100000.0, 20},  // the highest rate
                      RateCase{kDeviceAdCard, 10.0, 2e6 / 65535, 65535},
                      RateCase{kDeviceAdCard, 0.0, 2e6 / 65535, 65535},
                      RateCase{kDeviceGenerator, 12345.6, 12345.6, 1},
                      RateCase{kDeviceSoundCard, 50000.0, 50000.0, 0},
                      RateCase{kDeviceNone, 50000.0, 50000.0, 0},
                      RateCase{999, 20000.0, 20000.0, 0}));

TEST_F(SimulatedCardTest, AdCardRunsAtThePacerRateOfItsClockValue)
{
    double rate = 30000.0;
    int clock = 0;
    card.AdjustRate(kDeviceAdCard, rate, &clock, &rate, 1);
    // The acquisition holds the address of this block, as the check on a->setup shows, so a caller
    // has to keep the block alive for as long as the run may use it.
    ChannelSetupBlock setup{};
    ASSERT_EQ(card.StartAcquisitionWithTable(&handle, kDeviceAdCard, clock, 4, 2, 1024, &setup, 0, 0), 1);
    const auto& a = card.CurrentAcquisition();
    // Ends the test when nothing is running, since the lines below dereference the optional.
    ASSERT_TRUE(a);
    EXPECT_DOUBLE_EQ(a->rate, 2e6 / 67);
    EXPECT_EQ(a->gainFactor, 4);
    EXPECT_EQ(a->channels, 2);
    EXPECT_EQ(a->setup, &setup);
    EXPECT_EQ(handle, a->handle);
}

TEST_F(SimulatedCardTest, BlocksHoldTheGeneratorSignalChannelByChannel)
{
    // Without this each block of 256 at 20000 Hz would be held back for 12.8 ms of real time.
    card.SetPacing(false);
    ASSERT_EQ(StartGenerator(20000.0, 256, 3), 1);
    // A factor of 10 in amplitude is 20 dB, as 20 x log10(10) = 20.
    const SignalGenerator expected(20000.0, 10.0, 5000.0);   // 20 dB up
    std::vector<double> out;
    for (int block = 0; block < 2; ++block) {
        // The second pass has to go on at sample 256 and not begin again at 0. Samples lie channel
        // after channel: sample 5 of channel 2 is found at 2 x 256 + 5 = 517.
        ASSERT_EQ(Read(out, 256, 3), 1);
        for (int channel = 0; channel < 3; ++channel)
            for (int i = 0; i < 256; ++i)
                ASSERT_EQ(out[channel * 256 + i], expected.Sample(channel, block * 256 + i))
                    << "block " << block << " channel " << channel << " sample " << i;
    }
}

// The signal depends on the sample's position in the run alone. A new start goes back to sample 0,
// so two blocks of 512 joined together have to equal one block of 1024 from the run before, bit
// for bit.
TEST_F(SimulatedCardTest, RunsRepeatWhateverTheBlockSize)
{
    card.SetPacing(false);
    std::vector<double> whole, first, second;
    ASSERT_EQ(StartGenerator(50000.0, 1024), 1);
    ASSERT_EQ(Read(whole, 1024), 1);
    card.StopAcquisition(&handle, kDeviceGenerator);

    ASSERT_EQ(StartGenerator(50000.0, 512), 1);
    ASSERT_EQ(Read(first, 512), 1);
    ASSERT_EQ(Read(second, 512), 1);
    first.insert(first.end(), second.begin(), second.end());
    EXPECT_EQ(first, whole);
}

TEST_F(SimulatedCardTest, GainFactorScalesTheSamples)
{
    card.SetPacing(false);
    double rate = 50000.0;
    int clock = 0;
    card.AdjustRate(kDeviceAdCard, rate, &clock, &rate, 1);
    std::vector<double> unity(1024), doubled(1024);
    ChannelSetupBlock setup{};
    ASSERT_EQ(card.StartAcquisitionWithTable(&handle, kDeviceAdCard, clock, 1, 1, 1024, &setup, 0, 0), 1);
    ASSERT_EQ(card.ReadBlock(&handle, kDeviceAdCard, 1024, 1, unity.data(), 1024, 0, &status), 1);
    // Started again without a stop in between: the new start replaces the running acquisition and
    // begins at sample 0, which is what makes the two blocks comparable sample by sample.
    ASSERT_EQ(card.StartAcquisitionWithTable(&handle, kDeviceAdCard, clock, 2, 1, 1024, &setup, 0, 0), 1);
    ASSERT_EQ(card.ReadBlock(&handle, kDeviceAdCard, 1024, 1, doubled.data(), 1024, 0, &status), 1);
    for (int i = 0; i < 1024; ++i)
        ASSERT_DOUBLE_EQ(doubled[i], 2.0 * unity[i]) << i;
}

// Block n, counted from 0, is due (n + 1) x 1024 / 51200 s after the start, that is at 20, 40, 60
// ms and so on. Due times hang on the start and not on the previous read, so a late reader catches
// up instead of pushing the later blocks back.
TEST_F(SimulatedCardTest, PacingWaitsUntilEachBlockIsDue)
{
    FakeClock clock;
    // Set before the start, because the due times count from what this clock shows at that moment.
    card.SetClock(&clock);
    const PaceClock::TimePoint start = clock.now;
    ASSERT_EQ(StartGenerator(51200.0, 1024), 1);   // 20 ms per block
    std::vector<double> out;
    ASSERT_EQ(Read(out, 1024), 1);
    EXPECT_EQ(clock.sleeps, (std::vector<PaceClock::TimePoint>{start + 20ms}));

    // A reader that comes late gets the blocks that are already due at once.
    clock.now = start + 70ms;
    ASSERT_EQ(Read(out, 1024), 1);   // due at 40 ms
    ASSERT_EQ(Read(out, 1024), 1);   // due at 60 ms
    ASSERT_EQ(Read(out, 1024), 1);   // due at 80 ms: waits
    // Two waits for four reads: the blocks due at 40 and 60 ms were handed over at 70 ms without
    // touching the clock.
    EXPECT_EQ(clock.sleeps, (std::vector<PaceClock::TimePoint>{start + 20ms, start + 80ms}));
    // Block 4 has not been read yet; its due time follows from the start alone, 5 x 20 ms.
    EXPECT_EQ(card.BlockDueTime(4), start + 100ms);
}

TEST_F(SimulatedCardTest, WithoutPacingNothingWaits)
{
    FakeClock clock;
    card.SetClock(&clock);
    card.SetPacing(false);
    // A block lasts 1.024 s at this rate, so three paced reads would have put three waits on the
    // list.
    ASSERT_EQ(StartGenerator(1000.0, 1024), 1);
    std::vector<double> out;
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(Read(out, 1024), 1);
    EXPECT_TRUE(clock.sleeps.empty());
}

// Checks the lower bound alone. The system may wake a sleeping thread late, so an upper bound
// would make the result depend on the load of the machine.
TEST_F(SimulatedCardTest, RealClockDeliversNoBlockBeforeItIsDue)
{
    ASSERT_EQ(StartGenerator(100000.0, 100), 1);   // 1 ms per block
    std::vector<double> out;
    for (int block = 0; block < 3; ++block) {
        ASSERT_EQ(Read(out, 100), 1);
        EXPECT_GE(std::chrono::steady_clock::now(), card.BlockDueTime(block));
    }
}

TEST_F(SimulatedCardTest, InjectedReadFailureHitsTheNthBlockWithItsStatus)
{
    card.SetPacing(false);
    ASSERT_EQ(StartGenerator(50000.0, 1024), 1);
    // The count starts at the moment of injection: 2 lets the next read through and fails the one
    // after it. The failure is then used up.
    card.InjectFailure(CardOp::ReadBlock, 2, kStatusRateTooHigh);
    std::vector<double> out;
    EXPECT_EQ(Read(out, 1024), 1);
    EXPECT_EQ(Read(out, 1024), 0);
    EXPECT_EQ(status, kStatusRateTooHigh);
    EXPECT_EQ(Read(out, 1024), 1);   // only once

    // With no count and no status given, the very next read fails, with the card fault code.
    card.InjectFailure(CardOp::ReadBlock);
    status = -1;
    EXPECT_EQ(Read(out, 1024), 0);
    EXPECT_EQ(status, kStatusCardFault);
}

TEST_F(SimulatedCardTest, ReadingWithoutAnAcquisitionIsACardFault)
{
    std::vector<double> out;
    EXPECT_EQ(Read(out, 1024), 0);
    EXPECT_EQ(status, kStatusCardFault);

    ASSERT_EQ(StartGenerator(50000.0, 1024), 1);
    // Copied before the stop, since the calls receive the address of handle and the next start
    // fills it in anew. The copy stands for a caller that still holds the handle of a finished
    // run.
    int stale = handle;
    card.StopAcquisition(&handle, kDeviceGenerator);
    ASSERT_EQ(StartGenerator(50000.0, 1024), 1);
    status = -1;
    // There is a running acquisition and out still has room for 1024 samples from the first Read,
    // so the old handle is what gets this call refused.
    EXPECT_EQ(card.ReadBlock(&stale, kDeviceGenerator, 1024, 1, out.data(), 1024, 0, &status), 0);
    EXPECT_EQ(status, kStatusCardFault);
    status = -1;
    EXPECT_EQ(Read(out, 512), 0);   // not the block size it was started with
    EXPECT_EQ(status, kStatusCardFault);
}

TEST_F(SimulatedCardTest, StartFailsForInjectionAndForDevicesItDoesNotAcquire)
{
    card.InjectFailure(CardOp::StartAcquisition);
    // A start that fails leaves no acquisition behind, and since the injection is spent the same
    // start works the next time.
    EXPECT_EQ(StartGenerator(50000.0, 1024), 0);
    EXPECT_FALSE(card.CurrentAcquisition());
    EXPECT_EQ(StartGenerator(50000.0, 1024), 1);

    ChannelSetupBlock setup{};
    // Failures are set per operation: the start with a table has to be named by itself, as the one
    // for StartAcquisition does not cover it.
    card.InjectFailure(CardOp::StartAcquisitionWithTable);
    EXPECT_EQ(card.StartAcquisitionWithTable(&handle, kDeviceAdCard, 40, 1, 1, 1024, &setup, 0, 0), 0);
    // No failure is pending here; these codes are turned down on their own account.
    for (int device : {kDeviceSoundCard, kDeviceNone, 4711})
        EXPECT_EQ(card.StartAcquisition(&handle, device, 40, 1, 1, 1024), 0) << device;
    EXPECT_EQ(card.StopAcquisition(&handle, kDeviceNone), 1);   // accepted after a failed start
}

// The log keeps driver operations in the order of the calls. AdjustRate appears because
// StartGenerator makes that call, while SetPacing, which is a setting of the simulation, does not.
TEST_F(SimulatedCardTest, CallLogListsTheOperations)
{
    card.SetPacing(false);
    ChannelSetupBlock setup{};
    card.LoadCoupling(&setup);
    ASSERT_EQ(StartGenerator(50000.0, 64), 1);
    std::vector<double> out;
    Read(out, 64);
    card.StopAcquisition(&handle, kDeviceGenerator);
    EXPECT_EQ(card.CallLog(), (std::vector<CardOp>{CardOp::LoadCoupling, CardOp::AdjustRate, CardOp::StartAcquisition, CardOp::ReadBlock, CardOp::StopAcquisition}));
}

struct ConversionCase {
    int format;
    std::uint8_t lo, hi;   // little-endian bytes of one sample
    double mv;
};

TEST_F(SimulatedCardTest, RecordSamplesAreSigned16BitCountsScaledPerFormat)
{
    for (int format : {668, 718, 802}) {
        int bytes = 0;
        card.RecordSampleWidth(format, &bytes);
        EXPECT_EQ(bytes, 2) << format;
    }
    const ConversionCase cases[] = {
        {668, 0x9A, 0x19, 6554 / 6.5536},    // 1000.06103515625
        {668, 0x66, 0xE6, -6554 / 6.5536},
        {668, 0x00, 0x80, -5000.0},
        {668, 0xFF, 0x7F, 32767 / 6.5536},
        {718, 0x9A, 0x19, 6554 / 3.2768},    // 2000.1220703125
        {718, 0x00, 0x80, -10000.0},
        {802, 0x9A, 0x19, 6554 / 6.5536},    // unknown codes read as 668
        {668, 0x00, 0x00, 0.0},
    };
    for (const ConversionCase& c : cases) {
        const std::uint8_t raw[2] = {c.lo, c.hi};
        double mv = -1.0;
        int out1 = -1, out2 = -1;
        card.ConvertRecordSamples(c.format, &mv, raw, 1, 1, &out1, &out2);
        EXPECT_DOUBLE_EQ(mv, c.mv) << c.format << " " << int(c.hi) << ":" << int(c.lo);
    }
    EXPECT_NEAR(6554 / 6.5536, 1000.06103515625, 1e-9);
}

TEST_F(SimulatedCardTest, SavedSamplesReadBackWithinOneCount)
{
    // The module saves trunc(mV * 6.5536) (or 3.2768 for 718).
    const double mv[] = {1000.0, -1.0, 4999.9, -2500.25};
    for (int format : {668, 718}) {
        const double factor = format == 718 ? 3.2768 : 6.5536;
        std::vector<std::uint8_t> raw;
        for (double v : mv) {
            // The signed cast cuts toward zero and the unsigned one makes the split into bytes
            // plain. 4999.9 mV is close to the end: it gives 32767.3, while 5000 would give 32768,
            // one more than a signed 16-bit count holds.
            const auto count = static_cast<std::uint16_t>(static_cast<std::int16_t>(v * factor));
            raw.push_back(static_cast<std::uint8_t>(count & 0xFF));
            raw.push_back(static_cast<std::uint8_t>(count >> 8));
        }
        double back[4];
        int out1 = 0, out2 = 0;
        card.ConvertRecordSamples(format, back, raw.data(), 4, 1, &out1, &out2);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(back[i], mv[i], 1.0 / factor) << format << " " << mv[i];
    }
}

TEST_F(SimulatedCardTest, ChannelTableSurvivesTheCard)
{
    ChannelSetupBlock stored{};
    stored.m_dCoupling[3] = 1.0;
    stored.m_dInputType[3] = 2.0;
    // An entry far beyond the 32 channels the generator accepts shows that the table spans the
    // whole array of 256.
    stored.m_dInputType[200] = 4.0;
    EXPECT_EQ(card.StoreCoupling(&stored), 1);
    EXPECT_EQ(card.StoreInputTypes(&stored), 1);
    EXPECT_EQ(card.ChannelTablePath(), dir.Path() + "/pel-channels.ini");

    // The first card is still alive here, so the table must have been written by the store calls
    // themselves and not at the card's destruction.
    SimulatedCard later(dir.Path());
    ChannelSetupBlock loaded{};
    // Preset so that a load which clears or overwrites the gains is noticed.
    loaded.m_dGain[7] = 8.0;
    later.LoadCoupling(&loaded);
    later.LoadInputTypes(&loaded);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(loaded.m_dCoupling[i], stored.m_dCoupling[i]) << i;
        EXPECT_EQ(loaded.m_dInputType[i], stored.m_dInputType[i]) << i;
    }
    EXPECT_EQ(loaded.m_dGain[7], 8.0);   // gains are not part of the table
}

// Without a folder (the current directory was deleted) there is no table,
// rather than one in the root folder.
TEST_F(SimulatedCardTest, WithoutAFolderTheCardKeepsNoTable)
{
    SimulatedCard homeless{std::string()};
    ChannelSetupBlock stored{};
    stored.m_dCoupling[3] = 1.0;
    EXPECT_EQ(homeless.StoreCoupling(&stored), 0);
    EXPECT_EQ(homeless.ChannelTablePath(), "");
}

TEST_F(SimulatedCardTest, WithoutATableEverythingIsDcAndVoltage)
{
    ChannelSetupBlock setup;
    // Filled with 1.0 beforehand, so the zeros found later were put there by the load calls. With
    // no table file they have to write the defaults and not just leave the block alone.
    std::fill(std::begin(setup.m_dCoupling), std::end(setup.m_dCoupling), 1.0);
    std::fill(std::begin(setup.m_dInputType), std::end(setup.m_dInputType), 1.0);
    card.LoadCoupling(&setup);
    card.LoadInputTypes(&setup);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(setup.m_dCoupling[i], 0.0);
        EXPECT_EQ(setup.m_dInputType[i], 0.0);
    }
}

// The card does not create the folder; both store calls report 0 instead.
TEST_F(SimulatedCardTest, StoringIntoAMissingFolderFails)
{
    SimulatedCard nowhere(dir.Path() + "/missing");
    const ChannelSetupBlock setup{};
    EXPECT_EQ(nowhere.StoreCoupling(&setup), 0);
    EXPECT_EQ(nowhere.StoreInputTypes(&setup), 0);
}

TEST_F(SimulatedCardTest, SpeakerRecordsWhatItIsGivenAndFailsOnRequest)
{
    const double samples[2048] = {};
    EXPECT_EQ(card.OpenSpeaker(50000.0, 1, 0xFFFF, 12.5), 1);
    EXPECT_EQ(card.TransSpeakerData(1024, 0, 100000, samples, 0), 1);
    card.InjectFailure(CardOp::TransSpeakerData);
    EXPECT_EQ(card.TransSpeakerData(1024, 1024, 100000, samples, 0), 0);
    EXPECT_EQ(card.TransSpeakerData(1024, 2048, 100000, samples, 0), 1);
    EXPECT_EQ(card.CloseSpeaker(), 1);

    ASSERT_EQ(card.SpeakerOpenings().size(), 1u);
    const auto& o = card.SpeakerOpenings()[0];
    EXPECT_EQ(o.rate, 50000.0);
    EXPECT_EQ(o.one, 1);
    EXPECT_EQ(o.mask, 0xFFFF);
    EXPECT_EQ(o.peak, 12.5);
    ASSERT_EQ(card.SpeakerBlocks().size(), 2u);   // the failed one is not kept
    EXPECT_EQ(card.SpeakerBlocks()[1].offset, 2048);
    EXPECT_EQ(card.SpeakerBlocks()[1].length, 100000);
    // Compares addresses: the card keeps the pointer it was given and not a copy, so the samples
    // have to outlive the record of the block.
    EXPECT_EQ(card.SpeakerBlocks()[1].samples, samples);
    EXPECT_EQ(card.SpeakerClosings(), 1);

    card.InjectFailure(CardOp::OpenSpeaker);
    // Failures for two different operations can be pending together, and each waits for its own
    // call.
    card.InjectFailure(CardOp::CloseSpeaker);
    EXPECT_EQ(card.OpenSpeaker(50000.0, 1, 0xFFFF, 0.0), 0);
    EXPECT_EQ(card.CloseSpeaker(), 0);
    // Failed calls are logged like the others, so three blocks appear here although two were kept.
    EXPECT_EQ(card.CallLog(), (std::vector<CardOp>{CardOp::OpenSpeaker, CardOp::TransSpeakerData, CardOp::TransSpeakerData, CardOp::TransSpeakerData, CardOp::CloseSpeaker, CardOp::OpenSpeaker, CardOp::CloseSpeaker}));
}

} // namespace

// The generator takes 32 channels and refuses 33; the AD card refuses 41.
TEST_F(SimulatedCardTest, RefusesToScanMoreChannelsThanTheDeviceHas)
{
    EXPECT_EQ(StartGenerator(50000.0, 1024, 32), 1);
    EXPECT_EQ(StartGenerator(50000.0, 1024, 33), 0);
    int clock = 0;
    double rate = 50000.0;
    card.AdjustRate(kDeviceAdCard, rate, &clock, &rate, 41);
    EXPECT_EQ(card.StartAcquisitionWithTable(&handle, kDeviceAdCard, clock, 1, 41, 1024, nullptr, 0, 0), 0);
    // The run with 32 channels had started properly, yet it is gone: a refused start also ends the
    // acquisition that was there before.
    EXPECT_FALSE(card.CurrentAcquisition().has_value());
}

// The card holds 64 blocks of 1024 that were not read: a reader that
// finds the 65th due as well has overflowed it, and stays so.
TEST_F(SimulatedCardTest, AReaderBehindTheCardsBufferGetsTheRateTooHighStatus)
{
    FakeClock clock;
    card.SetClock(&clock);
    const PaceClock::TimePoint start = clock.now;
    ASSERT_EQ(StartGenerator(51200.0, 1024), 1);   // 20 ms per block
    std::vector<double> out;
    // Takes block 0, which moves the clock to 20 ms and leaves block 1 as the next to read.
    ASSERT_EQ(Read(out, 1024), 1);

    // Blocks 1 to 64 are due by 1300 ms, block 65 at 1320 ms.
    clock.now = start + 1319ms;
    // Block 64 is due at 65 x 20 = 1300 ms and block 65 at 1320 ms, so 64 blocks are waiting. That
    // is just what the card can hold, and the read succeeds.
    ASSERT_EQ(Read(out, 1024), 1);
    clock.now = start + 1340ms;   // blocks 2 to 66: 65 waiting
    status = -1;
    out.assign(1024, 0.0);
    EXPECT_EQ(card.ReadBlock(&handle, kDeviceGenerator, 1024, 1, out.data(), 1024, 0, &status), 0);
    EXPECT_EQ(status, kStatusRateTooHigh);
    status = -1;
    // The clock has not moved and the code was put back to -1, so this second refusal shows that
    // the overflow lasts beyond the read that found it.
    EXPECT_EQ(card.ReadBlock(&handle, kDeviceGenerator, 1024, 1, out.data(), 1024, 0, &status), 0);
    EXPECT_EQ(status, kStatusRateTooHigh);
}
