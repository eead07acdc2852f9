// The icon theme's sizes made from the analysis window's 32 x 32 icon.

#include "packaging/icons/IconScale.h"

#include <gtest/gtest.h>

namespace {

using packaging::ScaledSquare;

constexpr platform::Pixel kBlack = 0x000000;
constexpr platform::Pixel kWhite = 0xFFFFFF;
constexpr platform::Pixel kRed = 0xFF0000;
constexpr platform::Pixel kBlue = 0x0000FF;

platform::Bitmap Square(platform::Pixel topLeft, platform::Pixel topRight, platform::Pixel bottomLeft,
                        platform::Pixel bottomRight)
{
    platform::Bitmap square(2, 2);
    square.Set(0, 0, topLeft);
    square.Set(1, 0, topRight);
    square.Set(0, 1, bottomLeft);
    square.Set(1, 1, bottomRight);
    return square;
}

TEST(IconScale, AWholeMultipleRepeatsEachPixelAsABlock)
{
    const platform::Bitmap scaled = ScaledSquare(Square(kBlack, kWhite, kRed, kBlue), 4);
    ASSERT_EQ(scaled.Width(), 4);
    EXPECT_EQ(scaled.At(0, 0), kBlack);
    EXPECT_EQ(scaled.At(1, 1), kBlack);
    EXPECT_EQ(scaled.At(2, 0), kWhite);
    EXPECT_EQ(scaled.At(3, 1), kWhite);
    EXPECT_EQ(scaled.At(0, 3), kRed);
    EXPECT_EQ(scaled.At(3, 3), kBlue);
}

// Red (0 + 255 + 255 + 0) / 4 = 127.5, green 255 / 4 = 63.75, blue 127.5,
// each rounded.
TEST(IconScale, HalfTheSizeAveragesEachSquare)
{
    const platform::Bitmap scaled = ScaledSquare(Square(kBlack, kWhite, kRed, kBlue), 1);
    ASSERT_EQ(scaled.Width(), 1);
    EXPECT_EQ(scaled.At(0, 0), 0x804080u);
}

// From 2 to 3 the middle pixel covers a third of each old one; the outer
// ones lie inside one.
TEST(IconScale, SizesInBetweenBlendOnlyAtTheEdgesOfTheOldPixels)
{
    const platform::Bitmap scaled = ScaledSquare(Square(kBlack, kWhite, kBlack, kWhite), 3);
    ASSERT_EQ(scaled.Width(), 3);
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(scaled.At(0, y), kBlack) << y;
        EXPECT_EQ(scaled.At(1, y), 0x808080u) << y;
        EXPECT_EQ(scaled.At(2, y), kWhite) << y;
    }
}

} // namespace
