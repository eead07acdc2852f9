/*
 * Checks both directions of the parameter record's one text line: formatting the values a save
 * supplies, and parsing a line back into them. The parser returns either the parameters or the
 * number of the field that stopped it, so tests establish that parameters are present before
 * reading them. The table of foreign lines fixes how lenient parsing is about blanks, signs,
 * exponents and trailing text.
 */
#include "records/ParameterFile.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr const char* kExample = "50000.000000,668,1000,0,1,1.000000,1,0.050000,\"\xA6\xCC" "Pa\"";

TEST(ParameterFile, TheSavedLineIsTheExampleWithNoLineEnd)
{
    EXPECT_EQ(FormatParameterLine(50000.0, 668, 1.0, 0.05), kExample);
    // The third, fourth, fifth and seventh fields stay 1000, 0, 1 and 1 whatever is passed in.
    // Floating values get six decimals, so 1.0 / 3.0 is stored as 0.333333 and does not read back
    // exactly.
    EXPECT_EQ(FormatParameterLine(44100.5, 718, 16.0, 1.0 / 3.0),
              "44100.500000,718,1000,0,1,16.000000,1,0.333333,\"\xA6\xCCPa\"");
}

TEST(ParameterFile, TheExampleReadsBack)
{
    const ParameterLine line = ReadParameterLine(kExample);
    ASSERT_TRUE(line.parameters);
    EXPECT_EQ(line.parameters->sampleRate, 50000.0);
    EXPECT_EQ(line.parameters->formatCode, 668);
    EXPECT_EQ(line.parameters->blocks, 1000);
    EXPECT_EQ(line.parameters->gain, 1.0);
    EXPECT_EQ(line.parameters->calibration, 0.05);
    EXPECT_EQ(line.parameters->unitField, "\xA6\xCCPa");
}

// Lines other programs write: what the reader's format takes and what it does not.
struct LineCase {
    const char* name;
    const char* line;
    // Fields count from 1. A field is also bad when the comma after it is missing: 718.5 fails as
    // field 2 because the integer stops at the point, and a line ending after the gain fails as
    // field 6.
    int badField;          // 0: read
    const char* unit;      // when read
};

class ParameterLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(ParameterLines, ReadAsTheFormatReads)
{
    const ParameterLine line = ReadParameterLine(GetParam().line);
    EXPECT_EQ(line.badField, GetParam().badField);
    ASSERT_EQ(line.parameters.has_value(), GetParam().badField == 0);
    if (line.parameters) {
        EXPECT_EQ(line.parameters->unitField, GetParam().unit);
    }
}

// The unit ends at a blank or the closing quote, so "m s" gives m. At least one nonblank character
// must follow the opening quote: a closing quote alone gives an empty unit, while nothing or only
// blanks makes field 9 bad.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParameterLines,
    ::testing::Values(
        LineCase{"BlanksBeforeNumbers", " 8000, 718,\t600, 0, 1, 2.5, 1, 0.1,\"V\"", 0, "V"},
        LineCase{"SignsAndExponents", "+8e3,-7,+600,0,1,25e-1,1,1E-1,\"V\"", 0, "V"},
        LineCase{"TextAfterTheUnitIsIgnored", "8000,718,600,0,1,2,1,0.1,\"m/s\" 2 more\r\n", 0, "m/s"},
        LineCase{"UnitKeepsItsFirstWord", "8000,718,600,0,1,2,1,0.1,\"m s\"", 0, "m"},
        LineCase{"UnitWithoutClosingQuote", "8000,718,600,0,1,2,1,0.1,\"Pa", 0, "Pa"},
        LineCase{"UnitAfterBlanks", "8000,718,600,0,1,2,1,0.1,\" Pa\"", 0, "Pa"},
        LineCase{"EmptyUnitBetweenQuotes", "8000,718,600,0,1,2,1,0.1,\"\"", 0, ""},
        LineCase{"Empty", "", 1, ""},
        LineCase{"Words", "rate,format", 1, ""},
        LineCase{"BlankBeforeAComma", "8000 ,718,600,0,1,2,1,0.1,\"V\"", 1, ""},
        LineCase{"FractionalFormat", "8000,718.5,600,0,1,2,1,0.1,\"V\"", 2, ""},
        LineCase{"BlocksTooLargeForAnInt", "8000,718,99999999999,0,1,2,1,0.1,\"V\"", 3, ""},
        LineCase{"SemicolonsInstead", "8000;718;600;0;1;2;1;0.1;\"V\"", 1, ""},
        LineCase{"EndsAfterTheGain", "8000,718,600,0,1,2", 6, ""},
        LineCase{"NoQuote", "8000,718,600,0,1,2,1,0.1,V", 9, ""},
        LineCase{"NothingAfterTheQuote", "8000,718,600,0,1,2,1,0.1,\"", 9, ""},
        LineCase{"OnlyBlanksAfterTheQuote", "8000,718,600,0,1,2,1,0.1,\"  \n", 9, ""},
        LineCase{"SignWithoutNumber", "+-8000,718,600,0,1,2,1,0.1,\"V\"", 1, ""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ParameterFile, NumbersMayNameInfinityAndNotANumber)
{
    // The format takes them; whether the record can be used is the loader's question.
    const ParameterLine line = ReadParameterLine("inf,718,600,0,1,nan,1,-INF,\"V\"");
    ASSERT_TRUE(line.parameters);
    EXPECT_TRUE(std::isinf(line.parameters->sampleRate));
    // NaN compares unequal even to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(line.parameters->gain));
    EXPECT_LT(line.parameters->calibration, 0.0);
}

} // namespace
