// Frames transformed side by side in each width of vector this processor
// runs: every frame bit for bit what the transform of that frame alone
// gives, for inputs that take the arithmetic to its edges.

#include "analysis/FFT.h"
#include "analysis/LaneVectors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace {

using analysis::LaneVectors;

// Sample t of frame b of a length-n input, re and im.
struct Sample {
    double re;
    double im;
};
using Input = Sample (*)(int b, int t, int n, std::mt19937_64& random);

struct InputCase {
    const char* name;
    Input input;
};

void PrintTo(const InputCase& c, std::ostream* out) { *out << c.name; }

double Uniform(std::mt19937_64& random, double low, double high)
{
    return std::uniform_real_distribution<double>(low, high)(random);
}

const InputCase kInputs[] = {
    {"RandomComplex", [](int, int, int, std::mt19937_64& r) { return Sample{Uniform(r, -1, 1), Uniform(r, -1, 1)}; }},
    // One unit impulse a frame, each frame's elsewhere; one frame all zero.
    {"Impulses", [](int b, int t, int n, std::mt19937_64&) {
         return Sample{b > 0 && t == (b * 7) % n ? 1.0 : 0.0, 0.0};
     }},
    // Real tones as the picture takes them, each frame its own line and phase.
    {"Sinusoids", [](int b, int t, int n, std::mt19937_64&) {
         return Sample{3.0 * std::cos(2.0 * std::numbers::pi * (b % (n / 2 + 1)) * t / n + 0.1 * b), 0.0};
     }},
    // Subnormal values throughout: no lane may flush them to zero.
    {"Subnormals", [](int, int, int, std::mt19937_64& r) {
         const double tiny = std::numeric_limits<double>::denorm_min();
         return Sample{tiny * std::floor(Uniform(r, -1e6, 1e6)), tiny * std::floor(Uniform(r, -1e3, 1e3))};
     }},
    // Near the largest double: sums overflow to infinities and their
    // differences to NaN, which must come out the same in every lane.
    {"NearOverflow", [](int, int, int, std::mt19937_64& r) {
         return Sample{Uniform(r, -1.0, 1.0) * 1.7e308, Uniform(r, -1.0, 1.0) * 1e308};
     }},
    // Signed zeros, whose signs the sums and products carry.
    {"SignedZeros", [](int b, int t, int, std::mt19937_64&) {
         return Sample{(b + t) % 3 == 0 ? -0.0 : 0.0, t % 2 == 0 ? -0.0 : 0.0};
     }},
};

// The same double to the bit, signed zeros and infinities included; a NaN
// matches any NaN, for the sign of a NaN that an operation makes is left
// open by IEEE 754 and the compiler orders the operands of a sum in the
// plain code and in vectors as it likes.
testing::AssertionResult SameBits(double lanes, double alone)
{
    const bool bothNan = std::isnan(lanes) && std::isnan(alone);
    if (bothNan || std::bit_cast<std::uint64_t>(lanes) == std::bit_cast<std::uint64_t>(alone))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << std::hexfloat << lanes << " in lanes, " << alone << " alone";
}

class FftLanes : public testing::TestWithParam<InputCase> {};

TEST_P(FftLanes, EveryWidthGivesEachFrameBitForBitAsAlone)
{
    for (const LaneVectors vectors : analysis::SupportedLaneVectors()) {
        for (const int direction : {-1, +1}) {
            for (int n = 2; n <= 4096; n *= 2) {
                std::mt19937_64 random(static_cast<std::uint64_t>(n) * 3 + (direction > 0));
                std::vector<double> re(n * kFftLanes), im(n * kFftLanes);
                std::vector<std::vector<double>> aloneRe(kFftLanes, std::vector<double>(n));
                std::vector<std::vector<double>> aloneIm(kFftLanes, std::vector<double>(n));
                for (int b = 0; b < kFftLanes; ++b) {
                    for (int t = 0; t < n; ++t) {
                        const Sample s = GetParam().input(b, t, n, random);
                        aloneRe[b][t] = re[t * kFftLanes + b] = s.re;
                        aloneIm[b][t] = im[t * kFftLanes + b] = s.im;
                    }
                }

                FFTFramesIn(vectors, re.data(), im.data(), n, direction);
                for (int b = 0; b < kFftLanes; ++b) {
                    FFT(aloneRe[b].data(), aloneIm[b].data(), n, direction);
                    for (int t = 0; t < n; ++t) {
                        const std::string where = std::to_string(static_cast<int>(vectors)) + " doubles, direction " +
                                                  std::to_string(direction) + ", n " + std::to_string(n) +
                                                  ", frame " + std::to_string(b) + ", bin " + std::to_string(t);
                        ASSERT_TRUE(SameBits(re[t * kFftLanes + b], aloneRe[b][t])) << where;
                        ASSERT_TRUE(SameBits(im[t * kFftLanes + b], aloneIm[b][t])) << where;
                    }
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, FftLanes, testing::ValuesIn(kInputs),
                         [](const testing::TestParamInfo<InputCase>& param) { return param.param.name; });

TEST(LaneVectorsTest, EveryProcessorRunsTwoAndTheChosenWidthIsOneItRuns)
{
    const std::span<const LaneVectors> supported = analysis::SupportedLaneVectors();
    ASSERT_FALSE(supported.empty());
    EXPECT_EQ(supported.front(), LaneVectors::Two);
    EXPECT_NE(std::find(supported.begin(), supported.end(), analysis::ChosenLaneVectors()), supported.end());
}

} // namespace
