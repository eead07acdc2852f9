// What the window's drawings keep: each part is made again when, and only
// when, what it depends on changes.

#include "display/DrawingCache.h"
#include "display/Labels.h"

#include <gtest/gtest.h>

namespace {

// The pixel set at (3, 4) is a probe: it survives the second call only if the bitmap was neither
// made again nor cleared.
TEST(DrawingCache, ThePictureIsKeptWhileTheClientSizeStays)
{
    display::DrawingCache cache;
    platform::Bitmap& first = cache.Picture({0, 0, 620, 507});
    first.Set(3, 4, 0x123456);
    // 630 - 10 by 517 - 10 is again 620 x 507, so only the position differs.
    platform::Bitmap& again = cache.Picture({10, 10, 630, 517});   // moved, same size
    EXPECT_EQ(again.At(3, 4), 0x123456u);

    const platform::Bitmap& resized = cache.Picture({0, 0, 400, 300});
    EXPECT_EQ(resized.Width(), 400);
    EXPECT_EQ(resized.Height(), 300);
    // (3, 4) lies inside both sizes, so a mark carried over from the old picture would show here.
    EXPECT_EQ(resized.At(3, 4), 0u);
}

TEST(DrawingCache, TheFontIsKeptWhileItsHeightStays)
{
    display::DrawingCache cache;
    // Holding this pointer keeps the first font alive, so the taller one cannot reuse its address
    // and the inequality below stays meaningful.
    const std::shared_ptr<const platform::Font> font = cache.Font(16);
    EXPECT_EQ(cache.Font(16), font);
    const std::shared_ptr<const platform::Font> taller = cache.Font(20);
    EXPECT_NE(taller, font);
    EXPECT_EQ(taller->Request().height, 20);
}

struct NamesCase {
    const char* name;
    const char* testName;
    const char* testNo;
    const char* pointNo;
};

class IdentificationLine : public testing::TestWithParam<NamesCase> {};

// Any one name changed makes the line again; the same names keep it.
TEST_P(IdentificationLine, FollowsEachName)
{
    display::DrawingCache cache;
    const std::string& line = cache.Identification("Fan", "7", "3");
    // The address is kept because the text behind the reference may change with the next call.
    const std::string* const kept = &line;
    EXPECT_EQ(cache.Identification("Fan", "7", "3"), display::IdentificationText("Fan", "7", "3"));

    // The first three cases each differ from Fan, 7, 3 in one name, so a comparison that skips
    // that name fails exactly one case; AllEmpty changes all three.
    const NamesCase& c = GetParam();
    const std::string& changed = cache.Identification(c.testName, c.testNo, c.pointNo);
    EXPECT_EQ(&changed, kept);   // one line, rewritten in place
    EXPECT_EQ(changed, display::IdentificationText(c.testName, c.testNo, c.pointNo));
}

// The first field becomes the test's name suffix, so it must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Names, IdentificationLine,
                         testing::Values(NamesCase{"TestName", "Pump", "7", "3"},
                                         NamesCase{"TestNo", "Fan", "8", "3"},
                                         NamesCase{"PointNo", "Fan", "7", "4"},
                                         NamesCase{"AllEmpty", "", "", ""}),
                         [](const testing::TestParamInfo<NamesCase>& names) { return std::string(names.param.name); });

} // namespace
