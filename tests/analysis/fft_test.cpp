/*
 * Checks the in-place transform FFT against a direct evaluation in long double, against results
 * known in closed form, and for lengths it must refuse. The scaling expected throughout is 2/n
 * with the real part of bin 0 halved, so a real tone of amplitude A has magnitude A at its bin and
 * a mean counts once. FFT overwrites its input with the bins, so each expectation or saved copy
 * has to be made before the call.
 */
#include "analysis/FFT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

using LongComplex = std::complex<long double>;

// The transform's definition evaluated directly in long double: (2/n) times
// the plain DFT sum, real part of bin 0 halved once more. The angle is reduced
// to (t*k mod n) first so that large products lose nothing.
std::vector<LongComplex> DirectTransform(const std::vector<double>& re,
                                         const std::vector<double>& im, int direction)
{
    const int n = static_cast<int>(re.size());
    std::vector<LongComplex> out(re.size());
    for (int k = 0; k < n; ++k) {
        LongComplex sum = 0.0L;
        for (int t = 0; t < n; ++t) {
            // With n = 8, t = 5 and k = 7 the product 35 reduces to 3, which is the same angle
            // less four full turns.
            const long double angle = direction * 2.0L * std::numbers::pi_v<long double> *
                                      static_cast<long double>((static_cast<long long>(t) * k) % n) / n;
            sum += LongComplex(re[t], im[t]) * LongComplex(std::cos(angle), std::sin(angle));
        }
        out[k] = sum * (2.0L / n);
    }
    // A constant 1 sums to n, which 2/n turns into 2, and this half brings it back to 1. The
    // imaginary part of bin 0 keeps the full 2/n.
    out[0].real(out[0].real() * 0.5L);
    return out;
}

// Real and imaginary parts in separate arrays, the form in which FFT takes them.
struct Signal {
    std::vector<double> re;
    std::vector<double> im;
};

// The same seed gives the same signal on each run, so a failing case can be repeated.
Signal RandomSignal(int n, unsigned seed)
{
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    Signal s{std::vector<double>(n), std::vector<double>(n)};
    for (int t = 0; t < n; ++t) {
        s.re[t] = unit(rng);
        s.im[t] = unit(rng);
    }
    return s;
}

// The parameters are the length and the direction, the sign of the exponent.
class FftAgainstDefinition : public testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(FftAgainstDefinition, MatchesDirectEvaluation)
{
    const auto [n, direction] = GetParam();
    // The seed differs for each pair: length 8 gives 80 for direction -1 and 82 for +1.
    Signal s = RandomSignal(n, static_cast<unsigned>(n * 10 + direction + 1));
    const std::vector<LongComplex> expected = DirectTransform(s.re, s.im, direction);

    FFT(s.re.data(), s.im.data(), n, direction);

    for (int k = 0; k < n; ++k) {
        EXPECT_NEAR(s.re[k], static_cast<double>(expected[k].real()), 1e-14) << "bin " << k;
        EXPECT_NEAR(s.im[k], static_cast<double>(expected[k].imag()), 1e-14) << "bin " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(AllLengthsUpTo256, FftAgainstDefinition,
                         testing::Combine(testing::Values(2, 4, 8, 16, 32, 64, 128, 256),
                                          testing::Values(-1, +1)),
                         [](const testing::TestParamInfo<std::tuple<int, int>>& param) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the sign is spelled out, as in n8_minus.
                             const int n = std::get<0>(param.param);
                             const int direction = std::get<1>(param.param);
                             return "n" + std::to_string(n) + (direction < 0 ? "_minus" : "_plus");
                         });

// Invalid lengths return at once; the arrays must be exactly as they were,
// NaNs and all, so the comparison is by bytes.
class FftRefusesLength : public testing::TestWithParam<int> {};

TEST_P(FftRefusesLength, LeavesBothArraysUntouched)
{
    const int n = GetParam();
    // As long as the largest length tried, so even a call that wrongly went ahead would stay
    // inside the arrays.
    constexpr int kRoom = 131072;
    Signal s = RandomSignal(kRoom, 7);
    s.re[0] = std::nan("");
    // Negative zero compares equal to zero, so only the comparison by bytes would notice that its
    // sign was lost.
    s.im[1] = -0.0;
    const Signal before = s;

    FFT(s.re.data(), s.im.data(), n, -1);

    EXPECT_EQ(std::memcmp(s.re.data(), before.re.data(), kRoom * sizeof(double)), 0);
    EXPECT_EQ(std::memcmp(s.im.data(), before.im.data(), kRoom * sizeof(double)), 0);
}

// Covers a power of two that is too short (1), one that is too long (131072), both neighbours of
// the largest valid length 65536, and lengths that are zero, negative or no power of two.
INSTANTIATE_TEST_SUITE_P(BadLengths, FftRefusesLength,
                         testing::Values(1, 3, 1000, 0, -8, 131072, 65535, 65537),
                         [](const testing::TestParamInfo<int>& param) {
                             return (param.param < 0 ? "minus" : "n") + std::to_string(std::abs(param.param));
                         });

// The tone makes 1234 whole cycles, so nothing spills into the next bin. In direction -1 its bin
// carries amplitude and phase directly, and the offset 0.25 appears undoubled in bin 0.
TEST(Fft, LargestLengthIsTransformed)
{
    constexpr int n = 65536;
    constexpr int bin = 1234;
    std::vector<double> re(n), im(n, 0.0);
    for (int t = 0; t < n; ++t)
        re[t] = 2.0 * std::cos(2.0 * std::numbers::pi * bin * t / n + 0.3) + 0.25;

    FFT(re.data(), im.data(), n, -1);

    EXPECT_NEAR(std::hypot(re[bin], im[bin]), 2.0, 1e-9);
    EXPECT_NEAR(std::atan2(im[bin], re[bin]), 0.3, 1e-9);
    EXPECT_NEAR(re[0], 0.25, 1e-12);
    EXPECT_NEAR(std::hypot(re[bin + 1], im[bin + 1]), 0.0, 1e-9);
}

// By hand: the sum 3 is scaled by 2/2 = 1 and halved for bin 0, giving 1.5; the difference 1 - 2 =
// -1 is only scaled by 1.
TEST(Fft, TwoPoints)
{
    double re[] = {1.0, 2.0};
    double im[] = {0.0, 0.0};
    FFT(re, im, 2, -1);
    EXPECT_DOUBLE_EQ(re[0], 1.5);
    EXPECT_DOUBLE_EQ(re[1], -1.0);
    EXPECT_EQ(im[0], 0.0);
    EXPECT_EQ(im[1], 0.0);
}

// The scaling rounds once: 3 times the smallest subnormal, halved by the
// 2/n of four points, is 1.5 of it and rounds to the even 2; the extra half
// of bin 0 then gives exactly 1 of it. A division and a multiplication by
// the exact reciprocal of n/2 agree here as everywhere.
TEST(Fft, SubnormalBinsRoundOnceToEven)
{
    const double tiny = std::numeric_limits<double>::denorm_min();
    // A single sample at t = 0 contributes equally to each bin, so all four sums are 3 * tiny
    // before scaling.
    double re[] = {3.0 * tiny, 0.0, 0.0, 0.0};
    double im[] = {0.0, 0.0, 0.0, 0.0};
    FFT(re, im, 4, -1);
    EXPECT_EQ(re[0], tiny);
    for (int k = 1; k < 4; ++k)
        EXPECT_EQ(re[k], 2.0 * tiny) << "bin " << k;
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(im[k], 0.0) << "bin " << k;
}

// Eight-point cases whose result is known in closed form.
struct EightPointCase {
    const char* name;
    // Gives the real sample at t; the imaginary input is zero in each case.
    double (*input)(int t);
    int direction;
    double expectedRe[8];
    double expectedIm[8];
};

constexpr double kPi = std::numbers::pi;
// A cosine of amplitude 3 and phase 0.5 has 3 * exp(j * 0.5) in bin 1, of which these are the two
// parts; bin 7 holds the conjugate.
const double kR = 3.0 * std::cos(0.5);
const double kI = 3.0 * std::sin(0.5);
const double kQ = 0.25 * std::numbers::sqrt2 / 2.0;   // 0.25 * cos(pi/4)

double Constant(int) { return 1.0; }
double Alternating(int t) { return t % 2 ? -1.0 : 1.0; }
double CosineWithPhase(int t) { return 3.0 * std::cos(2.0 * kPi * t / 8 + 0.5); }
// A sine is a cosine a quarter turn late, so direction -1 gives -3j in bin 1 and +3j in bin 7.
double Sine(int t) { return 3.0 * std::sin(2.0 * kPi * t / 8); }
double ImpulseAtOne(int t) { return t == 1 ? 1.0 : 0.0; }

class FftEightPoints : public testing::TestWithParam<EightPointCase> {};

TEST_P(FftEightPoints, GivesKnownBins)
{
    const EightPointCase& c = GetParam();
    // Only the imaginary array is cleared here; the loop below fills all of the real one.
    double re[8], im[8] = {};
    for (int t = 0; t < 8; ++t)
        re[t] = c.input(t);

    FFT(re, im, 8, c.direction);

    for (int k = 0; k < 8; ++k) {
        EXPECT_NEAR(re[k], c.expectedRe[k], 1e-15) << "bin " << k;
        EXPECT_NEAR(im[k], c.expectedIm[k], 1e-15) << "bin " << k;
    }
}

// Alternating signs fall in bin 4 alone, which is its own mirror image: the sum 8 times 2/8 gives
// 2, and only bin 0 is halved. Reversing the direction for the impulse flips the sign of the
// imaginary parts and leaves the real parts alone.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, FftEightPoints,
    testing::Values(
        EightPointCase{"Constant", Constant, -1,
                       {1, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
        EightPointCase{"Alternating", Alternating, -1,
                       {0, 0, 0, 0, 2, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
        EightPointCase{"CosineWithPhase", CosineWithPhase, -1,
                       {0, kR, 0, 0, 0, 0, 0, kR}, {0, kI, 0, 0, 0, 0, 0, -kI}},
        EightPointCase{"Sine", Sine, -1,
                       {0, 0, 0, 0, 0, 0, 0, 0}, {0, -3, 0, 0, 0, 0, 0, 3}},
        // 0.25 * exp(-j*2*pi*k/8), with re[0] halved.
        EightPointCase{"ImpulseForward", ImpulseAtOne, -1,
                       {0.125, kQ, 0, -kQ, -0.25, -kQ, 0, kQ},
                       {0, -kQ, -0.25, -kQ, 0, kQ, 0.25, kQ}},
        EightPointCase{"ImpulseBackward", ImpulseAtOne, +1,
                       {0.125, kQ, 0, -kQ, -0.25, -kQ, 0, kQ},
                       {0, kQ, 0.25, kQ, 0, -kQ, -0.25, -kQ}}),
    [](const testing::TestParamInfo<EightPointCase>& param) { return param.param.name; });

} // namespace
