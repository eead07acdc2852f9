// A span in seconds as the samples of a signal: the command line's text,
// the rounding to samples and the refusals at the signal's ends.

#include "analysis/SampleSpan.h"
#include "platform/text/LanguageText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using analysis::SampleSpan;
using analysis::SpanSeconds;

struct SpanCase {
    const char* name;
    const char* text;
    double rate;
    std::int64_t total;
    // A negative value selects the refusal branch of the test, where count, hop and framePerColumn
    // are not looked at.
    std::int64_t first;   // -1: refused with the message
    std::int64_t count;
    int hop;
    bool framePerColumn;  // for frames of 1024
    const char* message;
};

// GoogleTest finds this overload by argument type and shows the case's name in place of its raw
// bytes.
void PrintTo(const SpanCase& c, std::ostream* out) { *out << c.name; }

class SpanOfText : public ::testing::TestWithParam<SpanCase> {};

// Text is refused either by ParseSpan, for its form, or by SpanIn, against the signal's length.
// Both write to the same error, and SpanIn is skipped after a failed parse, so the parser's
// message survives.
TEST_P(SpanOfText, IsItsSamplesOrRefused)
{
    const SpanCase& c = GetParam();
    std::string error;
    const std::optional<SpanSeconds> seconds = analysis::ParseSpan(c.text, platform::kEnglish, &error);
    const std::optional<SampleSpan> span =
        seconds ? analysis::SpanIn(*seconds, c.rate, c.total, platform::kEnglish, &error) : std::nullopt;
    // Returns before the checks below, which dereference the span.
    if (c.first < 0) {
        EXPECT_FALSE(span);
        EXPECT_EQ(error, c.message);
        return;
    }
    ASSERT_TRUE(span) << error;
    EXPECT_EQ(span->first, c.first);
    EXPECT_EQ(span->count, c.count);
    EXPECT_EQ(span->Hop(), c.hop);
    EXPECT_EQ(span->FramePerColumn(1024), c.framePerColumn);
}

// At 8000 samples a second the signal lasts 125 s. The hop is count / 500 cut to a whole number:
// 800 samples give 1. Both 512000 and 512001 give 1024, so framePerColumn depends on the count and
// not on the hop. Rounding decides "1,1.0624" too: the end, 8499.2, becomes 8499, and 8499 - 8000
// = 499 is one sample short of the minimum.
INSTANTIATE_TEST_SUITE_P(
    Texts, SpanOfText,
    ::testing::Values(
        // 512000 samples: a frame a column, each at the one before plus 1024.
        SpanCase{"APage", "1,65", 8000, 1000000, 8000, 512000, 1024, true, ""},
        SpanCase{"OneSampleMore", "0,64.000125", 8000, 1000000, 0, 512001, 1024, false, ""},
        SpanCase{"TheFewestSamples", "0.5,0.5625", 8000, 1000000, 4000, 500, 1, true, ""},
        // 0.1 of a sample rounds to the nearer one.
        SpanCase{"RoundedToTheNearestSample", "0.00001,0.1", 8000, 1000000, 0, 800, 1, true, ""},
        SpanCase{"ToTheEnd", "100,end", 8000, 1000000, 800000, 200000, 400, true, ""},
        SpanCase{"EndInSecondsAtTheEnd", "0,125", 8000, 1000000, 0, 1000000, 2000, false, ""},
        SpanCase{"EndPastTheEnd", "0,125.001", 8000, 1000000, -1, 0, 0, false,
                 "--span: T1 125.001 s is past the end of the file (125 s); T0,end ends at its end"},
        SpanCase{"StartAtTheEnd", "125,end", 8000, 1000000, -1, 0, 0, false,
                 "--span: T0 125 s is past the end of the file (125 s)"},
        SpanCase{"TooFewSamples", "1,1.0624", 8000, 1000000, -1, 0, 0, false,
                 "--span: 0.062375 s holds 499 samples; a span takes at least 500, one a column"},
        SpanCase{"EndNotAfterStart", "2,2", 8000, 1000000, -1, 0, 0, false, "--span: T1 must be after T0: 2,2"},
        SpanCase{"NegativeStart", "-0.5,2", 8000, 1000000, -1, 0, 0, false, "--span: T0 must be 0 or more: -0.5,2"},
        SpanCase{"NoComma", "2", 8000, 1000000, -1, 0, 0, false,
                 "--span: expected T0,T1 in seconds from the file's start, e.g. 60,70 (or T0,end): 2"},
        SpanCase{"NotFinite", "0,inf", 8000, 1000000, -1, 0, 0, false,
                 "--span: expected T0,T1 in seconds from the file's start, e.g. 60,70 (or T0,end): 0,inf"}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
