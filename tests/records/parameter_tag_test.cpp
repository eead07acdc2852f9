/*
 * Checks the text form that carries a parameter file inside a comment, in both directions.
 * ParameterComment writes a fixed prefix and the file with some bytes as percent escapes;
 * ParameterFileOfComment returns the exact bytes, or nothing for other text.
 */
#include "records/ParameterTag.h"

#include <gtest/gtest.h>

namespace {

struct TagCase {
    const char* name;
    std::string file;
    const char* comment;
};

void PrintTo(const TagCase& c, std::ostream* os) { *os << c.name; }

class ParameterTag : public ::testing::TestWithParam<TagCase> {};

TEST_P(ParameterTag, IsAsciiAndGivesTheFileBack)
{
    const TagCase& c = GetParam();
    EXPECT_EQ(ParameterComment(c.file), c.comment);
    EXPECT_EQ(ParameterFileOfComment(c.comment), c.file);
}

// The percent sign is escaped too, so "5%" becomes "5%25" and cannot be taken for an escape.
INSTANTIATE_TEST_SUITE_P(
    Files, ParameterTag,
    ::testing::Values(
        TagCase{"SavedLine", "50000.000000,668,1000,0,1,1.000000,1,0.050000,\"\xA6\xCC" "Pa\"",
                "pel record .tsp: 50000.000000,668,1000,0,1,1.000000,1,0.050000,\"%A6%CCPa\""},
        TagCase{"DosDegreeSign", "1.0,718,2,0,1,1,1,1,\"\xF8" "C\"", "pel record .tsp: 1.0,718,2,0,1,1,1,1,\"%F8C\""},
        TagCase{"PercentAndLineEnds", "5%\r\n\t", "pel record .tsp: 5%25%0D%0A%09"},
        TagCase{"ANulByte", std::string("a\0b", 3), "pel record .tsp: a%00b"},
        TagCase{"Empty", "", "pel record .tsp: "}),
    [](const auto& p) { return std::string(p.param.name); });

// Decoding accepts just the form that encoding writes: "%a6" has lower-case digits and "%41" is a
// plain A, so both are refused.
TEST(ParameterTag, AnyOtherCommentCarriesNoFile)
{
    for (const char* comment : {"", "Recorded on a field trip", "pel record .tsp:no blank", "pel record .tsp: %4",
                                "pel record .tsp: %zz", "pel record .tsp: %a6", "pel record .tsp: %41",
                                "pel record .tsp: \xA6\xCC"})
        EXPECT_FALSE(ParameterFileOfComment(comment)) << comment;
}

} // namespace
