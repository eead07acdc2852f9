// A bitmap's pixels: black or the fill as made, wherever its memory comes
// from, and whole through copies and moves.

#include "platform/gfx/Bitmap.h"

#include <gtest/gtest.h>

#include <utility>

namespace platform {
namespace {

bool AllPixels(const Bitmap& bitmap, Pixel p)
{
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            if (bitmap.At(x, y) != p)
                return false;
    return true;
}

// The sizes of a small picture from the heap and of the export picture from
// the system's pages; each made again where one of its size was painted.
TEST(BitmapPixels, AreTheFillWhereverTheMemoryComesFrom)
{
    const struct {
        const char* name;
        int width, height;
    } cases[] = {{"a window's", 620, 507}, {"the export picture's", 1280, 900}};
    for (const auto& c : cases) {
        {
            Bitmap painted(c.width, c.height, 0xFFFFFF);
            painted.Set(c.width - 1, c.height - 1, 0x123456);
        }
        const Bitmap black(c.width, c.height);
        EXPECT_TRUE(AllPixels(black, 0)) << c.name;
        {
            Bitmap painted(c.width, c.height);
            painted.Fill(0xABCDEF);
        }
        const Bitmap filled(c.width, c.height, 0x00FF00);
        EXPECT_TRUE(AllPixels(filled, 0x00FF00)) << c.name;
    }
}

TEST(BitmapPixels, CopiesAndMovesKeepThemAndEqualityComparesSizeAndPixels)
{
    Bitmap original(1280, 900, 0x0000FF);
    original.Set(3, 899, 0xFFFFFF);
    Bitmap copy = original;
    EXPECT_TRUE(copy == original);
    EXPECT_EQ(copy.At(3, 899), 0xFFFFFFu);
    copy.Set(0, 0, 0);
    EXPECT_FALSE(copy == original);   // a copy has pixels of its own
    EXPECT_EQ(original.At(0, 0), 0x0000FFu);

    Bitmap assigned(2, 2);
    assigned = original;
    EXPECT_TRUE(assigned == original);
    const Bitmap moved = std::move(assigned);
    EXPECT_TRUE(moved == original);
    EXPECT_TRUE(assigned.IsNull());   // NOLINT(bugprone-use-after-move): what a move leaves
    Bitmap target(3, 3);
    target = std::move(copy);
    EXPECT_EQ(target.At(0, 0), 0u);
    EXPECT_TRUE(copy.IsNull());   // NOLINT(bugprone-use-after-move)

    EXPECT_FALSE((Bitmap(4, 2, 7) == Bitmap(2, 4, 7)));
    EXPECT_TRUE((Bitmap() == Bitmap(0, 5)));
    const Bitmap none;
    const Bitmap copyOfNone = none;
    EXPECT_TRUE(copyOfNone.IsNull());
}

} // namespace
} // namespace platform
