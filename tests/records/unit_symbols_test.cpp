/*
 * Pins how the single-byte symbols of a unit field become two-byte GBK characters and how an
 * overlong unit is cut. The table compares the result of TranslateUnit byte for byte; the plain
 * tests then take its 99-byte limit, and CutGbkText on its own, through odd and even lengths.
 */
#include "records/UnitSymbols.h"

#include <gtest/gtest.h>

namespace {

struct UnitCase {
    const char* name;
    std::string field;
    std::string unit;
};

class UnitTable : public ::testing::TestWithParam<UnitCase> {};

TEST_P(UnitTable, TranslatesByteByByte)
{
    // F8 takes a following C or c with it: F8 43 becomes the one character A1E6, while F8 41
    // becomes A1E3 and keeps the A.
    EXPECT_EQ(TranslateUnit(GetParam().field), GetParam().unit);
}

// The GBK characters: μ A6CC, ε A6C5, σ A6D2, δ A6C4, Ω A6B8, ℃ A1E6, ° A1E3.
INSTANTIATE_TEST_SUITE_P(
    Symbols, UnitTable,
    ::testing::Values(UnitCase{"MicroPascal", "\xE6Pa", "\xA6\xCCPa"},
                      UnitCase{"Strain", "\xEE", "\xA6\xC5"},
                      UnitCase{"Sigma", "\xE5", "\xA6\xD2"},
                      UnitCase{"Delta", "\xEB", "\xA6\xC4"},
                      UnitCase{"Ohm", "k\xEA", "k\xA6\xB8"},
                      UnitCase{"DegreeC", "\xF8" "C", "\xA1\xE6"},
                      UnitCase{"DegreeSmallC", "\xF8" "c", "\xA1\xE6"},
                      UnitCase{"OrdinalC", "\xA7" "C", "\xA1\xE6"},
                      UnitCase{"DegreeAlone", "\xF8", "\xA1\xE3"},
                      UnitCase{"DegreeThenA", "\xF8" "A", "\xA1\xE3" "A"},
                      UnitCase{"OrdinalAlone", "\xA7", "\xA1\xE3"},
                      UnitCase{"GbkPassesThrough", "\xA6\xCCPa", "\xA6\xCCPa"},
                      UnitCase{"PlainText", "m/s^2", "m/s^2"},
                      UnitCase{"Empty", "", ""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(UnitSymbols, ALongUnitIsCutToWholeCharactersWithinTheUnitText)
{
    // 60 micro signs become 120 bytes: 49 whole characters fit in 99 bytes.
    const std::string unit = TranslateUnit(std::string(60, '\xE6'));
    ASSERT_EQ(unit.size(), 98u);
    for (std::size_t i = 0; i < unit.size(); i += 2)
        EXPECT_EQ(unit.substr(i, 2), "\xA6\xCC");
    EXPECT_EQ(TranslateUnit(std::string(150, 'V')), std::string(99, 'V'));
    // One byte and 49 pairs make 1 + 98 = 99, so here the limit is reached exactly.
    EXPECT_EQ(TranslateUnit("V" + std::string(60, '\xE6')).size(), 99u);
}

TEST(UnitSymbols, CutKeepsALoneLeadByteAtTheEnd)
{
    EXPECT_EQ(CutGbkText("ab\xA6", 5), "ab\xA6");
    // The limit of 2 falls between A6 and CC, so the whole character goes; a limit of 3 keeps it.
    EXPECT_EQ(CutGbkText("a\xA6\xCC" "b", 2), "a");
    EXPECT_EQ(CutGbkText("a\xA6\xCC" "b", 3), "a\xA6\xCC");
}

} // namespace
