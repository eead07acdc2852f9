// The analyst's choices as a value: defaults, the text that names a choice
// and takes it back, and what is refused.

#include "analysis/AnalysisChoice.h"
#include "platform/text/LanguageText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using analysis::AnalysisChoice;

// Parses text that the test expects to be accepted. A refusal is recorded as a non-fatal failure
// carrying the text and the reason, and the defaults are returned, so the test runs on: its later
// failures may then only follow from the first.
AnalysisChoice Chosen(std::string_view text)
{
    std::string error;
    const std::optional<AnalysisChoice> choice = analysis::ParseChoiceText(text, platform::kEnglish, &error);
    EXPECT_TRUE(choice) << text << ": " << error;
    return choice.value_or(AnalysisChoice{});
}

TEST(AnalysisChoice, TheDefaultsAreTheClassicPictureAndNameNothing)
{
    const AnalysisChoice choice;
    EXPECT_TRUE(choice.KeepsClassicPicture());
    EXPECT_EQ(choice.Frame(), 1024);
    // The defaults have an empty text, and the empty text parses back to the defaults, so the
    // mapping holds in both directions.
    EXPECT_EQ(analysis::ChoiceText(choice), "");
    EXPECT_EQ(Chosen(""), choice);
}

// The classic picture's own windows keep it; any other choice leaves it.
TEST(AnalysisChoice, OnlyTheFourWindowsKeepTheClassicPicture)
{
    EXPECT_TRUE(Chosen("--window hann").KeepsClassicPicture());
    EXPECT_TRUE(Chosen("--window blackman --profile max").KeepsClassicPicture());
    // Each text moves a single option off its default, so the one printed on failure is the option
    // that wrongly still counts as classic.
    for (const char* other : {"--window flattop", "--window kaiser:8", "--fft 2048", "--frame 512", "--hop 1024",
                              "--scale log", "--fmax 8000", "--level dbfs", "--weighting a", "--calibration m.txt"})
        EXPECT_FALSE(Chosen(other).KeepsClassicPicture()) << other;
}

class ChoiceTexts : public testing::TestWithParam<const char*> {};

TEST_P(ChoiceTexts, RoundTrip)
{
    // The parameter must be spelled just as ChoiceText writes it, option order and number format
    // included, because the next check compares characters.
    const AnalysisChoice choice = Chosen(GetParam());
    EXPECT_EQ(analysis::ChoiceText(choice), GetParam());
    // Compares values rather than spelling: if the check above fails and this one holds, only the
    // wording changed and no setting was lost.
    EXPECT_EQ(Chosen(analysis::ChoiceText(choice)), choice);
}

// The last --fmax has 17 significant digits, enough to tell any two doubles apart, so shortening
// it when writing would fail. The calibration name holds spaces and parentheses and must survive
// unquoted. Test names use the index because GoogleTest does not allow spaces or dashes in them.
INSTANTIATE_TEST_SUITE_P(
    Analysis, ChoiceTexts,
    testing::Values("--fft 4096 --hop 512", "--fft 65536 --frame 16 --hop 1",
                    "--window blackman-harris --scale log --fmin 20 --fmax 20000",
                    "--window kaiser:8.5 --scale mel --level psd --weighting c",
                    "--window gauss:0.25 --scale erb --fmin 0.1 --level dbfs --weighting a --profile mean",
                    "--window tukey:0 --profile max --calibration my mic (2).txt",
                    "--fmax 1234.5678901234567"),
    [](const auto& p) { return "Case" + std::to_string(p.index); });

// The name becomes part of the test's name, so it must be unique and alphanumeric; error is the
// whole message, not a fragment.
struct BadChoice {
    const char* name;
    const char* text;
    const char* error;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadChoice; without it a failure would print the struct's raw bytes.
void PrintTo(const BadChoice& c, std::ostream* os) { *os << c.name; }

class BadChoices : public testing::TestWithParam<BadChoice> {};

TEST_P(BadChoices, AreRefusedWithTheReason)
{
    std::string error;
    EXPECT_FALSE(analysis::ParseChoiceText(GetParam().text, platform::kEnglish, &error));
    EXPECT_EQ(error, GetParam().error);
}

// Some values are refused alone, others only against another setting: a frame of 2048 fails
// because the transform defaults to 1024. Zero is refused for gauss, whose range excludes it,
// while tukey:0 round-trips above.
INSTANTIATE_TEST_SUITE_P(
    Analysis, BadChoices,
    testing::Values(
        BadChoice{"FftOdd", "--fft 48", "--fft: expected a power of two from 64 to 65536: 48"},
        BadChoice{"FftAboveRange", "--fft 131072", "--fft: expected a power of two from 64 to 65536: 131072"},
        BadChoice{"FftBelowRange", "--fft 32", "--fft: expected a power of two from 64 to 65536: 32"},
        BadChoice{"FrameShort", "--frame 15", "--frame: expected samples per frame, 16 or more (at most --fft): 15"},
        BadChoice{"FrameLong", "--frame 2048", "--frame: a frame of 2048 samples is longer than the transform (--fft 1024)"},
        BadChoice{"HopZero", "--hop 0", "--hop: expected samples from one frame to the next, 1 or more: 0"},
        BadChoice{"FminAboveFmax", "--fmin 9 --fmax 8", "--fmin 9 must be below --fmax 8"},
        BadChoice{"LogFromZero", "--scale log --fmin 0", "--fmin: the log scale starts above 0 Hz: 0"},
        BadChoice{"NegativeFrequency", "--fmax -5", "--fmax: expected a frequency in Hz, 0 or more: -5"},
        BadChoice{"KaiserTooLarge", "--window kaiser:51",
                  "--window: kaiser takes a parameter from 0 to 50, e.g. kaiser:8: kaiser:51"},
        BadChoice{"KaiserWithoutBeta", "--window kaiser",
                  "--window: kaiser takes a parameter from 0 to 50, e.g. kaiser:8: kaiser"},
        BadChoice{"GaussZero", "--window gauss:0",
                  "--window: gauss takes a parameter above 0 to 10, e.g. gauss:0.5: gauss:0"},
        BadChoice{"TukeyNotANumber", "--window tukey:x",
                  "--window: tukey takes a parameter from 0 to 1, e.g. tukey:0.5: tukey:x"},
        BadChoice{"FlattopWithParameter", "--window flattop:2",
                  "--window: expected rect, hann, hamming, blackman, blackman-harris, flattop, kaiser:BETA, "
                  "gauss:SIGMA or tukey:ALPHA: flattop:2"},
        BadChoice{"Weighting", "--weighting b", "--weighting: expected a|c|z: b"},
        BadChoice{"Profile", "--profile min", "--profile: expected cursor|mean|max: min"},
        BadChoice{"NoValue", "--fft", "expected an option and its value: --fft"},
        BadChoice{"NotAChoice", "--size 10x10", "expected an option and its value: --size 10x10"}),
    [](const auto& p) { return std::string(p.param.name); });

// The ends of the scale at a rate: the defaults, and what only the rate refuses.
TEST(EndsAt, DefaultToTheTopLineAndTheFirstBinOr20Hz)
{
    std::string error;
    const auto linear = analysis::EndsAt(AnalysisChoice{}, 48000.0, platform::kEnglish, &error);
    ASSERT_TRUE(linear);
    EXPECT_EQ(linear->fmin, 0.0);
    EXPECT_EQ(linear->fmax, 19031.25);
    // The default start is the larger of the first bin and 20 Hz: 46.875 Hz here, but 20 Hz below,
    // where 8192 points put the first bin at about 5.86 Hz.
    EXPECT_EQ(analysis::EndsAt(Chosen("--scale log"), 48000.0, platform::kEnglish, &error)->fmin, 46.875);
    EXPECT_EQ(analysis::EndsAt(Chosen("--scale mel --fft 8192"), 48000.0, platform::kEnglish, &error)->fmin, 20.0);

    // Chosen accepts 24001 because the text knows no sample rate; the limit applies only here, and
    // exactly half the rate still passes.
    EXPECT_FALSE(analysis::EndsAt(Chosen("--fmax 24001"), 48000.0, platform::kEnglish, &error));
    EXPECT_EQ(error, "--fmax 24001 Hz is above half the sample rate (24000 Hz)");
    EXPECT_TRUE(analysis::EndsAt(Chosen("--fmax 24000"), 48000.0, platform::kEnglish, &error));
    // No --fmax is given, so the start is compared with the default top, and the message names
    // that computed figure.
    EXPECT_FALSE(analysis::EndsAt(Chosen("--fmin 20000"), 48000.0, platform::kEnglish, &error));
    EXPECT_EQ(error, "--fmin 20000 Hz must be below --fmax 19031.25 Hz");
}

} // namespace
