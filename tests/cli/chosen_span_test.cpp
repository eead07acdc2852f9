// The columns of a chosen span of one frame each from the samples the
// span's load already holds: the file is not read again.

#include "records/ChosenSpan.h"

#include "analysis/AnalysisChoice.h"
#include "platform/text/LanguageText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

TEST(ChosenSpanHeld, ColumnsOfOneFrameEachComeFromTheHeldSamplesAndNeedNoFile)
{
    constexpr double kRate = 8000.0;
    const analysis::SampleSpan span{0, 5000};   // a hop of 10: one frame a column
    std::vector<double> held(static_cast<std::size_t>(span.FramesReach(kFrame)));
    for (std::size_t i = 0; i < held.size(); ++i)
        held[i] = 50.0 * std::sin(0.3 * static_cast<double>(i));
    analysis::AnalysisChoice choice;
    choice.fmax = 3000.0;
    std::string error;
    const auto ends = analysis::EndsAt(choice, kRate, platform::kEnglish, &error);
    ASSERT_TRUE(ends) << error;
    const analysis::ChosenAnalysis analysis(choice, kRate, *ends, span.Hop(), 1.0, nullptr);

    const auto fromHeld = std::make_unique<SpectrogramMatrix>();
    ASSERT_EQ(ChosenSpanColumns("no-such-file.wav", 0, span, analysis, kFrame, kFrame, analysis::Summary::Mean, held,
                                *fromHeld),
              "");
    const auto computed = std::make_unique<SpectrogramMatrix>();
    analysis.Compute(held, *computed);
    for (int k = 0; k < kColumns; ++k)
        for (int j = 0; j < kLines; ++j)
            ASSERT_EQ(fromHeld->At(k, j), computed->At(k, j)) << "column " << k << ", row " << j;
}

// Samples that do not reach the last frame's end are not enough: the file is read.
TEST(ChosenSpanHeld, FewerSamplesThanTheFramesReachReadTheFile)
{
    const analysis::SampleSpan span{0, 5000};
    const std::vector<double> held(static_cast<std::size_t>(span.FramesReach(kFrame)) - 1);
    analysis::AnalysisChoice choice;
    choice.fmax = 3000.0;
    std::string error;
    const analysis::ChosenAnalysis analysis(choice, 8000.0, *analysis::EndsAt(choice, 8000.0, platform::kEnglish, &error),
                                            span.Hop(), 1.0, nullptr);
    const auto out = std::make_unique<SpectrogramMatrix>();
    EXPECT_NE(ChosenSpanColumns("no-such-file.wav", 0, span, analysis, kFrame, kFrame, analysis::Summary::Mean, held,
                                *out)
                  .find("no-such-file.wav"),
              std::string::npos);
}

} // namespace
