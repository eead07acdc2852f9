/*
 * Checks the mapping from a decibel value to a palette level, from a level to a packed colour, and
 * from a colour mode to its crosshair colour. Fixed colours pin modes 1 to 6 around their
 * breakpoints, while loops over levels 0 to 255 check the grey formula, the falling channels and
 * the tails that pairs of modes share. Scaling is tested apart from colouring, through
 * parameterised cases that include NaN, infinity, equal limits and inverted limits. The tests call
 * free functions and keep no state between them, so their order does not matter.
 */
#include "display/ColorMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct Rgb3 {
    int r, g, b;
};

// Packs through the platform helper, so comparisons made with it cannot reveal a wrong byte order;
// RedIsInTheLowByte uses literal values for that.
COLORREF ToColor(Rgb3 c) { return platform::Rgb(c.r, c.g, c.b); }

// The reference colours of modes 1 to 6 at the levels around every breakpoint.
struct LevelRow {
    int level;
    // Index 0 holds mode 1, hence the mode - 1 in the lookup.
    Rgb3 mode[6];
};

// Rows come in neighbouring pairs so that both sides of a breakpoint are pinned. In mode 1, for
// example, red reaches 0 at level 28 while green is still 255, and at 29 green has begun to fall
// to 253.
constexpr LevelRow kColourTable[] = {
    {0, {{255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}}},
    {1, {{245, 255, 255}, {245, 255, 255}, {255, 253, 255}, {255, 253, 255}, {255, 255, 251}, {255, 255, 251}}},
    {28, {{0, 255, 255}, {0, 255, 255}, {255, 207, 255}, {255, 207, 255}, {255, 255, 161}, {255, 255, 161}}},
    {29, {{0, 253, 255}, {0, 255, 251}, {255, 205, 255}, {255, 205, 255}, {255, 255, 158}, {255, 255, 158}}},
    {76, {{0, 173, 255}, {0, 255, 95}, {255, 126, 255}, {255, 126, 255}, {255, 255, 1}, {255, 255, 1}}},
    {77, {{0, 172, 255}, {0, 255, 91}, {255, 124, 255}, {255, 124, 255}, {255, 254, 0}, {250, 255, 0}}},
    {104, {{0, 126, 255}, {0, 255, 1}, {255, 78, 255}, {255, 78, 255}, {255, 208, 0}, {4, 255, 0}}},
    {105, {{0, 124, 255}, {0, 254, 0}, {255, 77, 255}, {255, 77, 255}, {255, 206, 0}, {0, 254, 0}}},
    {150, {{0, 48, 255}, {0, 177, 0}, {255, 0, 255}, {255, 0, 255}, {255, 130, 0}, {0, 177, 0}}},
    {151, {{0, 46, 255}, {0, 176, 0}, {250, 0, 255}, {255, 0, 253}, {255, 128, 0}, {0, 176, 0}}},
    {178, {{0, 0, 255}, {0, 130, 0}, {4, 0, 255}, {255, 0, 163}, {255, 82, 0}, {0, 130, 0}}},
    {179, {{0, 0, 253}, {0, 128, 0}, {0, 0, 253}, {255, 0, 159}, {255, 81, 0}, {0, 128, 0}}},
    {226, {{0, 0, 96}, {0, 49, 0}, {0, 0, 96}, {255, 0, 3}, {255, 1, 0}, {0, 49, 0}}},
    {227, {{0, 0, 93}, {0, 47, 0}, {0, 0, 93}, {254, 0, 0}, {254, 0, 0}, {0, 47, 0}}},
    {254, {{0, 0, 3}, {0, 1, 0}, {0, 0, 3}, {9, 0, 0}, {9, 0, 0}, {0, 1, 0}}},
    {255, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
};

TEST(LevelToColor, MatchesTheReferenceTable)
{
    for (const LevelRow& row : kColourTable) {
        for (int mode = 1; mode <= 6; ++mode)
            EXPECT_EQ(LevelToColor(row.level, mode), ToColor(row.mode[mode - 1]))
                << "level " << row.level << ", mode " << mode;
    }
}

TEST(LevelToColor, RedIsInTheLowByte)
{
    EXPECT_EQ(LevelToColor(1, WhiteCyanBlueBlack), 0xFFFFF5u);   // red 245
    EXPECT_EQ(LevelToColor(1, WhiteYellowRedBlack), 0xFBFFFFu);  // blue 251
}

TEST(LevelToColor, GrayIsTheInverseRamp)
{
    for (int level = 0; level <= 255; ++level) {
        const int v = 255 - level;
        ASSERT_EQ(LevelToColor(level, Gray), platform::Rgb(v, v, v)) << level;
    }
    EXPECT_EQ(LevelToColor(28, Gray), platform::Rgb(227, 227, 227));
    EXPECT_EQ(LevelToColor(255, Gray), 0u);
}

// Every ramp starts at 255 and ends at 0, so each channel moves monotonically
// from white to black; a wrong breakpoint or factor breaks that somewhere.
TEST(LevelToColor, EveryModeRunsFromWhiteToBlackWithoutRisingChannels)
{
    for (int mode = 0; mode <= 6; ++mode) {
        EXPECT_EQ(LevelToColor(0, mode), 0xFFFFFFu) << mode;
        EXPECT_EQ(LevelToColor(255, mode), 0u) << mode;
        for (int level = 1; level <= 255; ++level) {
            const COLORREF before = LevelToColor(level - 1, mode);
            const COLORREF now = LevelToColor(level, mode);
            // Equality is allowed because a channel may rest at 255 or 0 while another one moves.
            ASSERT_LE(platform::RedOf(now), platform::RedOf(before)) << mode << "/" << level;
            ASSERT_LE(platform::GreenOf(now), platform::GreenOf(before)) << mode << "/" << level;
            ASSERT_LE(platform::BlueOf(now), platform::BlueOf(before)) << mode << "/" << level;
        }
    }
}

// From fromLevel up to 255 both modes must give identical colours.
struct SharedTail {
    int modeA, modeB, fromLevel;
};

class ModesShareTheirTail : public testing::TestWithParam<SharedTail> {};

TEST_P(ModesShareTheirTail, FromTheLastBreakpoint)
{
    const auto [a, b, from] = GetParam();
    // Proves that the tail starts exactly here: at level 226 mode 4 still has blue 3 and mode 5
    // green 1, and at 227 both are (254, 0, 0). It reads from - 1, so fromLevel must be at least
    // 1.
    EXPECT_NE(LevelToColor(from - 1, a), LevelToColor(from - 1, b));
    for (int level = from; level <= 255; ++level)
        ASSERT_EQ(LevelToColor(level, a), LevelToColor(level, b)) << level;
}

INSTANTIATE_TEST_SUITE_P(Pairs, ModesShareTheirTail,
                         testing::Values(SharedTail{4, 5, 227}, SharedTail{1, 3, 179},
                                         SharedTail{2, 6, 105}));

TEST(LevelToColor, UnknownModeIsWhite)
{
    for (int mode : {-1, 7, 100})
        for (int level : {0, 128, 255})
            EXPECT_EQ(LevelToColor(level, mode), 0xFFFFFFu) << mode << "/" << level;
}

TEST(CrosshairColor, DarkGreenForPinkAndRedModesElseRed)
{
    constexpr COLORREF kDarkGreen = 0x008000;
    constexpr COLORREF kRed = 0x0000FF;
    // Indexed by mode, so entries 3, 4 and 5 are the dark green ones.
    const COLORREF expected[] = {kRed, kRed, kRed, kDarkGreen, kDarkGreen, kDarkGreen, kRed};
    for (int mode = 0; mode <= 6; ++mode)
        EXPECT_EQ(CrosshairColor(mode), expected[mode]) << mode;
    EXPECT_EQ(CrosshairColor(-1), kRed);
    EXPECT_EQ(CrosshairColor(7), kRed);
}

struct DbCase {
    double value, lower, upper;
    // The span is the highest level, not the number of levels: a value at the upper limit with
    // span 255 gives 255.
    int span, level;
};

class LevelFromDbCases : public testing::TestWithParam<DbCase> {};

TEST_P(LevelFromDbCases, ScalesTruncatesAndLimits)
{
    const DbCase& c = GetParam();
    EXPECT_EQ(LevelFromDb(c.value, c.lower, c.upper, c.span), c.level);
}

// NaN compares false with everything, so a plain range check does not catch it.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelFromDbCases,
    testing::Values(DbCase{20, 20, 80, 255, 0}, DbCase{50, 20, 80, 255, 127},
                    DbCase{80, 20, 80, 255, 255}, DbCase{100, 20, 80, 255, 255},
                    DbCase{-100, 20, 80, 255, 0}, DbCase{50, 20, 80, 50, 25},
                    DbCase{79, 20, 80, 50, 49}, DbCase{20.2, 20, 80, 255, 0},
                    DbCase{79.9, 20, 80, 255, 254}, DbCase{1e300, 20, 80, 255, 255},
                    // equal limits and values that are not numbers
                    DbCase{50, 40, 40, 255, 0}, DbCase{40, 40, 40, 255, 0},
                    DbCase{-100, 40, 40, 50, 0}, DbCase{kNaN, 20, 80, 255, 0},
                    DbCase{50, kNaN, 80, 255, 0}, DbCase{kInf, 20, 80, 255, 0},
                    // an inverted range inverts the picture
                    DbCase{20, 80, 20, 255, 255}, DbCase{50, 80, 20, 255, 127},
                    DbCase{80, 80, 20, 255, 0}, DbCase{100, 80, 20, 255, 0}));

} // namespace
