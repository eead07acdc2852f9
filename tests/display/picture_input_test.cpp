// The picture drawn from an input made by hand, with no view: what it shows
// comes from the input alone.

#include "display/DrawTools.h"
#include "display/Picture.h"
#include "platform/gfx/Bitmap.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace {

using platform::ColorRef;

constexpr ColorRef kBackground = 0x102030;
constexpr ColorRef kRed = 0x0000FF;   // the crosshair of colour mode 0

// A grey ramp: level i is grey i, so a cell's pixel tells its level.
std::array<ColorRef, 256> GreyRamp()
{
    std::array<ColorRef, 256> ramp{};
    for (int i = 0; i < 256; ++i)
        ramp[i] = static_cast<ColorRef>(i * 0x010101);
    return ramp;
}

// At 620 x 507 without the time panel every cell is one pixel: cell (c, r)
// at (60 + c, 457 - r). Levels 0..255 dB over the range 0..255 dB give
// level (c + r) mod 256.
class HandMadePicture : public testing::Test {
protected:
    HandMadePicture()
    {
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kLines; ++r)
                matrix->At(c, r) = (c + r) % 256;
    }

    display::PictureInput Input() const
    {
        return {
            .sources = {.spectrogram = *matrix, .samples = *samples, .columnMin = columnMin, .columnMax = columnMax},
            .params = {
                .range = {0.0, 255.0, 0, &ramp},
                .layout = display::ComputeLayout({0, 0, 620, 507}, false, false),
                .font = display::MakePictureFont(display::ScreenFontHeight(96)),
                .colours = {.background = kBackground, .panel = 0, .trace = 0x00FF00, .grid = 0x808080,
                            .text = 0xFFFFFF, .cursor = 0x00FFFF},
                .hasData = true,
                .cursorColumn = 10,
                .cursorLine = 20,
                .hop = 1024,
                .sampleRate = 10240.0,
                .unitGbk = "",
                .identification = "by hand",
                .localTime = {},
                .icon = nullptr,
            },
        };
    }

    std::unique_ptr<SpectrogramMatrix> matrix = std::make_unique<SpectrogramMatrix>();
    std::unique_ptr<SampleBuffer> samples = std::make_unique<SampleBuffer>();
    std::array<double, 550> columnMin{}, columnMax{};
    std::array<ColorRef, 256> ramp = GreyRamp();
    platform::Bitmap bitmap{620, 507};
};

TEST_F(HandMadePicture, CellsTakeTheirLevelsColourAndTheCrosshairTheInputsCursor)
{
    const display::PictureInput in = Input();
    struct Case {
        const char* name;
        int x, y;
        ColorRef expected;
    };
    const Case cases[] = {
        {"cell 0,0 on the frame's bottom edge", 60, 457, 0x000000},
        {"cell 1,2", 61, 455, 0x030303},
        {"cell 499,406: level 905 mod 256", 559, 51, 0x898989},
        {"cell 300,0: level 44", 360, 457, 0x2C2C2C},
        {"crosshair column 10", 70, 300, kRed},
        {"crosshair line 20", 400, 437, kRed},
        {"left of the frame", 30, 300, kBackground},
    };
    platform::DrawContext dc(&bitmap);
    display::DrawPicture(dc, in);
    for (const Case& c : cases)
        EXPECT_EQ(bitmap.ColorAt(c.x, c.y), c.expected) << c.name;
}

// Columns 0.1 s apart (hop 1024 at 10240 Hz), rows 10 Hz: the box from 2
// to 4 s and 100 to 500 Hz has its edges on columns 20 and 40, rows 10 and 50.
TEST_F(HandMadePicture, ABoxIsDrawnOnItsCellsEdgesInTheCrosshairsColour)
{
    const std::vector<analysis::SelectionBox> boxes = {{2.0, 4.0, 100.0, 500.0, "call"}};
    display::PictureInput in = Input();
    in.params.boxes = boxes;
    platform::DrawContext dc(&bitmap);
    display::DrawPicture(dc, in);
    const struct {
        const char* name;
        int x, y;
        ColorRef expected;
    } cases[] = {
        {"left edge", 80, 440, kRed},   {"right edge", 100, 440, kRed},
        {"top edge", 95, 407, kRed},    {"bottom edge", 95, 447, kRed},
        {"inside: cell 35,17", 95, 440, 0x343434}, {"outside: cell 45,17", 105, 440, 0x3E3E3E},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bitmap.ColorAt(c.x, c.y), c.expected) << c.name;
    int labelled = 0;   // the number and the annotation under the top edge
    for (int x = 81; x < 100; ++x)
        for (int y = 408; y < 422; ++y)
            labelled += bitmap.ColorAt(x, y) == kRed;
    EXPECT_GT(labelled, 20);
}

TEST_F(HandMadePicture, ARunPaintsOnlyTheFiveColumnsBelowTheLiveColumn)
{
    display::PictureInput in = Input();
    in.params.running = true;
    in.params.liveColumn = 7;
    platform::DrawContext dc(&bitmap);
    display::DrawPicture(dc, in);

    // The rest of the plot keeps the frame's white fill, which the scrolled
    // picture covers on the screen.
    constexpr ColorRef kWhite = 0xFFFFFF;
    EXPECT_EQ(bitmap.ColorAt(61, 400), kWhite) << "column 1";
    EXPECT_EQ(bitmap.ColorAt(62, 400), 0x3B3B3B) << "cell 2,57";
    EXPECT_EQ(bitmap.ColorAt(66, 400), 0x3F3F3F) << "cell 6,57";
    EXPECT_EQ(bitmap.ColorAt(67, 400), kWhite) << "column 7";
    EXPECT_EQ(bitmap.ColorAt(70, 300), kWhite) << "no crosshair during a run";
}

TEST_F(HandMadePicture, TheCursorRedrawRestoresTheOldColumnFromTheSameInput)
{
    display::PictureInput in = Input();
    platform::DrawContext dc(&bitmap);
    display::DrawPicture(dc, in);
    in.params.cursorColumn = 11;
    display::RedrawCursor(dc, in, 10, 20);

    EXPECT_EQ(bitmap.ColorAt(70, 300), 0xA7A7A7) << "cell 10,157 back";
    EXPECT_EQ(bitmap.ColorAt(71, 300), kRed) << "crosshair column 11";
    EXPECT_EQ(bitmap.ColorAt(400, 437), kRed) << "crosshair line 20 stays";
}

// With the time panel at 620 x 507: plot (60, 50) to (560, 355), profile
// strip (565, 50) to (615, 355), panel (60, 405) to (560, 457), the
// min/max line from (80, 385), the readout from (60, 20).
TEST_F(HandMadePicture, WithoutTheCursorNothingShowsItsCell)
{
    display::PictureInput in = Input();
    in.params.layout = display::ComputeLayout({0, 0, 620, 507}, false, true);
    in.params.timeDomain = true;
    in.params.traceRangeMv = 5000;
    for (int i = 0; i < kSampleCapacity; ++i)
        samples->All()[i] = (i % 100 - 50) * 40.0;
    constexpr ColorRef kTrace = 0x00FF00;
    constexpr ColorRef kMarker = 0x00FFFF;
    const auto count = [](const platform::Bitmap& b, const platform::Rect& r, auto&& counted) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += counted(b.ColorAt(x, y));
        return n;
    };
    const auto is = [](ColorRef colour) { return [colour](ColorRef c) { return c == colour; }; };
    const auto isNot = [](ColorRef colour) { return [colour](ColorRef c) { return c != colour; }; };
    const platform::Rect whole{0, 0, 620, 507};

    platform::DrawContext dc(&bitmap);
    display::PictureInput moved = in;
    moved.params.cursorColumn = 300;
    moved.params.cursorLine = 300;
    display::DrawPicture(dc, moved);
    const platform::Bitmap elsewhere = bitmap;
    display::DrawPicture(dc, in);
    const platform::Bitmap shown = bitmap;
    in.params.cursorShown = false;
    display::DrawPicture(dc, in);

    const struct {
        const char* name;
        platform::Rect area;
        std::function<bool(ColorRef)> counted;
    } cases[] = {
        {"crosshair", whole, is(kRed)},
        {"profile curve and time trace", whole, is(kTrace)},
        {"mark of the cursor line", whole, is(kMarker)},
        {"readout", {60, 20, 620, 32}, isNot(kBackground)},
        {"profile strip and its frame", {565, 50, 615, 356}, isNot(kBackground)},
        {"min/max line", {80, 385, 300, 397}, isNot(kBackground)},
    };
    for (const auto& c : cases) {
        EXPECT_GT(count(shown, c.area, c.counted), 0) << c.name << " with the cursor";
        EXPECT_EQ(count(bitmap, c.area, c.counted), 0) << c.name << " without it";
    }
    // Where the crosshair was, the raster shows, as it does with the cursor
    // elsewhere (but where that one's crosshair crosses).
    const int y20 = in.params.layout.LineY(20);
    for (int y = 50; y <= 355; ++y) {
        if (y != moved.params.layout.LineY(300)) {
            ASSERT_EQ(bitmap.ColorAt(70, y), elsewhere.ColorAt(70, y)) << "row " << y;
        }
    }
    for (int x = 60; x < 560; ++x) {
        if (x != moved.params.layout.ColumnX(300)) {
            ASSERT_EQ(bitmap.ColorAt(x, y20), elsewhere.ColorAt(x, y20)) << "column " << x;
        }
    }
}

} // namespace
