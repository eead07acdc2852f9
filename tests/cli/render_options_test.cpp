/*
 * Feeds ParseRenderOptions the words of a command line and reads back the fields it fills. A line
 * it accepts gives a value, and the error text then only explains a failed assertion; a line it
 * refuses gives no value and leaves its reason in the error string. The tests create no files, so
 * names such as a.wav and list.txt are only words here. Accepted lines come first, a test for each
 * group of options, and the table at the end holds lines that must be refused.
 */
#include "cli/render/RenderOptions.h"

#include <gtest/gtest.h>

namespace {

TEST(RenderOptions, RecordsAndOptionsInAnyOrder)
{
    std::string error;
    const auto options = ParseRenderOptions(
        {"a/X1#1.tsp", "-o", "out", "--range", "-10.5,70", "b/Y2#1.tsp", "--colour", "6",
         "--time-panel", "--size", "800x600", "--settings"},
        &error);
    // ASSERT ends the test here when parsing failed, because the lines below dereference the
    // result.
    ASSERT_TRUE(options) << error;
    // Inputs keep their order even with options between them.
    EXPECT_EQ(options->records, (std::vector<std::string>{"a/X1#1.tsp", "b/Y2#1.tsp"}));
    EXPECT_EQ(options->output, "out");
    // The value begins with a dash and is still taken as the range's low end, not as an option.
    EXPECT_EQ(options->dbLow, -10.5);
    EXPECT_EQ(options->dbHigh, 70.0);
    // 6 is the highest colour accepted: the table at the end has 7 refused.
    EXPECT_EQ(options->colorMode, 6);
    EXPECT_TRUE(options->timePanel);
    EXPECT_TRUE(options->settings);
    EXPECT_FALSE(options->fit);
    EXPECT_EQ(options->width, 800);
    EXPECT_EQ(options->height, 600);
}

TEST(RenderOptions, WindowLegendAndNoCursor)
{
    std::string error;
    const auto options = ParseRenderOptions({"a.wav", "--window", "blackman", "--legend", "--no-cursor"}, &error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->window, analysis::WindowFunction::Blackman);
    EXPECT_TRUE(options->legend);
    // The cursor is on unless this option turns it off.
    EXPECT_FALSE(options->cursor);
}

TEST(RenderOptions, DateAndThreads)
{
    std::string error;
    const auto options = ParseRenderOptions({"a.wav", "--date", "2024-03-05 09:08:07", "--threads", "3"}, &error);
    ASSERT_TRUE(options) << error;
    ASSERT_TRUE(options->date);
    // A tm counts years from 1900 and months from 0, so 2024 reads 124 and March reads 2, while
    // the day of the month counts from 1.
    EXPECT_EQ(options->date->tm_year, 124);
    EXPECT_EQ(options->date->tm_mon, 2);
    EXPECT_EQ(options->date->tm_mday, 5);
    EXPECT_EQ(options->date->tm_hour, 9);
    EXPECT_EQ(options->date->tm_min, 8);
    EXPECT_EQ(options->date->tm_sec, 7);
    EXPECT_EQ(options->threads, 3);
}

TEST(RenderOptions, TheAnalysisChoicesGoIntoTheirValue)
{
    std::string error;
    const auto options = ParseRenderOptions({"a.wav", "--fft", "4096", "--hop", "512", "--window", "kaiser:8",
                                             "--scale", "log", "--fmin", "30", "--level", "psd", "--weighting", "a",
                                             "--calibration", "mic.txt", "--profile", "max"},
                                            &error);
    ASSERT_TRUE(options) << error;
    // One text compares all nine choices at once. ChoiceText writes them in an order of its own:
    // --calibration was given before --profile and comes out after it.
    EXPECT_EQ(analysis::ChoiceText(options->analysis),
              "--fft 4096 --hop 512 --window kaiser:8 --scale log --fmin 30 --level psd --weighting a "
              "--profile max --calibration mic.txt");
    // The classic columns never see a window they do not know.
    EXPECT_EQ(options->window, analysis::WindowFunction::Rect);
    EXPECT_TRUE(ParseRenderOptions({"a.wav"}, &error)->analysis.KeepsClassicPicture());
}

TEST(RenderOptions, TheOverviewTakesNoChoiceButTheFourWindowsAndTheProfile)
{
    std::string error;
    EXPECT_TRUE(ParseRenderOptions({"a.wav", "--overview", "--window", "hann", "--profile", "mean"}, &error));
    EXPECT_FALSE(ParseRenderOptions({"a.wav", "--overview", "--fft", "2048"}, &error));
    // Without --language the reason comes in Chinese.
    EXPECT_EQ(error, "--overview 只用经典分析：1024 点、四种窗、线性频率、分贝");
}

TEST(RenderOptions, WithoutOptionsTheExportPictureWithTheDefaults)
{
    std::string error;
    const auto options = ParseRenderOptions({"X1#1.tsp"}, &error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->output.empty());
    EXPECT_FALSE(options->dbLow);
    EXPECT_FALSE(options->colorMode);
    // Zero stands for a size that was not given, as it does for the threads below.
    EXPECT_EQ(options->width, 0);
    EXPECT_EQ(options->window, analysis::WindowFunction::Rect);
    EXPECT_FALSE(options->legend);
    EXPECT_TRUE(options->cursor);
    EXPECT_FALSE(options->date);
    EXPECT_EQ(options->threads, 0);
}

TEST(RenderOptions, TheListGoesWhereFromStands)
{
    std::string error;
    const auto options = ParseRenderOptions(
        {"a.wav", "--from", "list.txt", "b.wav", "--shard", "2/5", "--force", "-o", "out"}, &error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->records, (std::vector<std::string>{"a.wav", "b.wav"}));
    EXPECT_EQ(options->list, "list.txt");
    // The position counts the inputs that stand before --from: only a.wav does, so the listed
    // names belong at index 1, between a.wav and b.wav.
    EXPECT_EQ(options->listAt, 1u);
    ASSERT_TRUE(options->shard);
    EXPECT_EQ(options->shard->index, 2u);
    EXPECT_EQ(options->shard->count, 5u);
    EXPECT_TRUE(options->force);
}

// A list may name every input; whether it names any is known once it is read.
TEST(RenderOptions, AListAloneIsACommandLine)
{
    std::string error;
    // The shard index counts from 0, so 0/1 is the one shard of one. The dash names standard input
    // as the list.
    const auto options = ParseRenderOptions({"--from", "-", "--shard", "0/1"}, &error);
    ASSERT_TRUE(options) << error;
    // No input is an error only when --from is missing too, as the NoRecord case shows.
    EXPECT_TRUE(options->records.empty());
    EXPECT_EQ(options->list, "-");
    EXPECT_EQ(options->listAt, 0u);
    EXPECT_FALSE(options->force);
}

// The word after --overview is its summary unless it names an input.
TEST(RenderOptions, OverviewTakesAWordAfterItButNoInput)
{
    std::string error;
    const auto bare = ParseRenderOptions({"--overview", "take.wav", "X1#1.tsp"}, &error);
    ASSERT_TRUE(bare) << error;
    // With no summary word after it, --overview means the mean, and take.wav stays an input.
    EXPECT_EQ(bare->overview, analysis::Summary::Mean);
    EXPECT_EQ(bare->records, (std::vector<std::string>{"take.wav", "X1#1.tsp"}));
    EXPECT_FALSE(bare->pages);

    const auto max = ParseRenderOptions({"take.wav", "--overview", "max"}, &error);
    ASSERT_TRUE(max) << error;
    EXPECT_EQ(max->overview, analysis::Summary::Max);
    EXPECT_EQ(max->records, (std::vector<std::string>{"take.wav"}));

    const auto pages = ParseRenderOptions({"take.wav", "--pages"}, &error);
    ASSERT_TRUE(pages) << error;
    EXPECT_TRUE(pages->pages);
    EXPECT_FALSE(pages->overview);
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct BadCase {
    const char* name;
    std::vector<std::string> args;
};

class BadRenderLine : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadRenderLine, IsRefusedWithAReason)
{
    std::string error;
    EXPECT_FALSE(ParseRenderOptions(GetParam().args, &error));
    // Any reason will do here; the wording is not compared.
    EXPECT_FALSE(error.empty());
}

// Apart from NoRecord, each line names an input, so the refusal comes from the option under test.
// Some values fail only by their form or company: kaiser needs its number, as in kaiser:8, and the
// range 20,80 is refused because --fit stands beside it.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadRenderLine,
    ::testing::Values(BadCase{"NoRecord", {"--fit"}},
                      BadCase{"RangeAndFit", {"a#1.tsp", "--range", "20,80", "--fit"}},
                      BadCase{"RangeOfOneNumber", {"a#1.tsp", "--range", "20"}},
                      BadCase{"RangeOfWords", {"a#1.tsp", "--range", "low,high"}},
                      BadCase{"RangeNotFinite", {"a#1.tsp", "--range", "inf,80"}},
                      BadCase{"RangeLowAboveHigh", {"a#1.tsp", "--range", "90,30"}},
                      BadCase{"ColourTooLarge", {"a#1.tsp", "--colour", "7"}},
                      BadCase{"ColourNegative", {"a#1.tsp", "--colour", "-1"}},
                      BadCase{"ColourNotANumber", {"a#1.tsp", "--colour", "red"}},
                      BadCase{"SizeWithoutHeight", {"a#1.tsp", "--size", "800"}},
                      BadCase{"MissingValue", {"a#1.tsp", "-o"}},
                      BadCase{"WindowUnknown", {"a.wav", "--window", "kaiser"}},
                      BadCase{"WindowWithoutName", {"a.wav", "--window"}},
                      BadCase{"UnknownOption", {"a#1.tsp", "--frobnicate"}}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
