// The colour legend, drawn from a picture input made by hand: it lies where
// the picture draws nothing, and its bar shows the map's colours at the
// levels it labels.

#include "display/DrawTools.h"
#include "display/Legend.h"
#include "display/PerceptualMaps.h"
#include "display/Picture.h"
#include "display/Raster.h"
#include "platform/gfx/Bitmap.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using platform::ColorRef;

// None of the input's own colours has this value, so a pixel that still holds it was not painted
// with one of them.
constexpr ColorRef kUntouched = 0x123456;   // what the bitmap holds before the drawing
constexpr ColorRef kBackground = 0x102030;
// Also the colour expected of the legend's ticks in the window layouts; in the export they are
// black.
constexpr ColorRef kGrid = 0x808080;

// An identification that runs across the whole width of the picture, so
// that a legend on its line would be seen.
const std::string kLongName(150, 'W');

// One picture to draw. With fixedLayout the layout comes from kFixedPicture, and of the size given
// here the width alone counts, as the bitmap's, since the bitmap is then 900 high.
struct LayoutCase {
    const char* name;
    bool fixedLayout;   // the export picture
    // Goes both to ComputeLayout and to the picture's parameters, so that the space set aside and
    // the drawing agree.
    bool timeDomain;
    int width, height;   // of the client rectangle
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

const LayoutCase kLayouts[] = {
    {"Export", true, false, 1280, 800},
    {"ExportWithTimePanel", true, true, 1280, 800},
    {"Window", false, false, 620, 507},
    {"WindowWithTimePanel", false, true, 620, 507},
    {"LargeWindow", false, true, 1000, 700},
};

// Owns the matrix and the samples that the inputs refer to, so an input from Input() must not
// outlive the fixture.
class LegendPicture : public testing::TestWithParam<LayoutCase> {
protected:
    LegendPicture()
    {
        // Levels run from 20 to 79 dB, inside the 20 to 80 range of the first test: cell (30, 40)
        // holds 20 + 70 % 60 = 30 dB.
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kLines; ++r)
                matrix->At(c, r) = 20.0 + (c + r) % 60;
        // A sawtooth from -1000 to 990 that repeats every 200 samples, well within the trace range
        // of 5000.
        for (int i = 0; i < kSampleCapacity; ++i)
            samples->All()[i] = (i % 200 - 100) * 10.0;
    }

    // Two calls that differ in legend alone give inputs that differ in that flag alone, which is
    // what lets the first test compare their pictures pixel by pixel.
    display::PictureInput Input(display::DisplayRange range, bool legend) const
    {
        const LayoutCase& c = GetParam();
        // The export ignores the case's size here; a window's client rectangle starts at the
        // origin and leaves out the legend's band, which is added to the bitmap alone.
        const platform::Rect rc = c.fixedLayout ? display::kFixedPicture : platform::Rect{0, 0, c.width, c.height};
        return {
            .sources = {.spectrogram = *matrix, .samples = *samples, .columnMin = {}, .columnMax = {}},
            .params = {
                .range = range,
                .layout = display::ComputeLayout(rc, false, c.timeDomain),
                .font = display::MakePictureFont(display::ScreenFontHeight(96)),
                .fixedLayout = c.fixedLayout,
                .colours = {.background = kBackground, .panel = 0x203040, .trace = 0x00FF00, .grid = kGrid,
                            .text = 0xFFFFFF, .cursor = 0x00FFFF},
                .hasData = true,
                .cursorColumn = 250,
                .cursorLine = 100,
                .timeDomain = c.timeDomain,
                .traceRangeMv = 5000,
                .hop = 1024,
                .sampleRate = 50000.0,
                .unitGbk = "mV",
                .identification = kLongName,
                .localTime = {},
                .icon = nullptr,
                .legend = legend,
            },
        };
    }

    // The bitmap a render draws into: the export's 1280 x 900, or the
    // window's picture with the legend's band under it.
    platform::Bitmap Drawn(const display::PictureInput& in) const
    {
        const LayoutCase& c = GetParam();
        // A new bitmap for every call, filled with kUntouched, so nothing from an earlier drawing
        // can pass for part of this one.
        platform::Bitmap bitmap(c.width, c.fixedLayout ? 900 : c.height + display::kLegendBandHeight,
                                platform::PixelFromColor(kUntouched));
        platform::DrawContext dc(&bitmap);
        display::DrawPicture(dc, in);
        return bitmap;
    }

    std::unique_ptr<SpectrogramMatrix> matrix = std::make_unique<SpectrogramMatrix>();
    std::unique_ptr<SampleBuffer> samples = std::make_unique<SampleBuffer>();
};

// Half open, as the rectangles are used here: the left and top edges belong to the box, the right
// and bottom ones do not.
bool Inside(const platform::Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Draws the same picture with and without the legend. Outside the box the two must be equal;
// inside it the picture without the legend must be blank.
TEST_P(LegendPicture, CoversNothingThePictureDrawsAndChangesNothingOutsideItsBox)
{
    const display::DisplayRange range{20.0, 80.0, 0, nullptr};
    const platform::Bitmap without = Drawn(Input(range, false));
    const platform::Bitmap with = Drawn(Input(range, true));
    const platform::Rect box = display::LegendBox(Input(range, true).params.layout, GetParam().fixedLayout);
    // What a blank pixel holds in the box: white in the export, and in a window the bitmap's first
    // fill, because the band lies below the client rectangle.
    const ColorRef empty = GetParam().fixedLayout ? 0xFFFFFF : kUntouched;

    int drawnInBox = 0;
    for (int y = 0; y < with.Height(); ++y) {
        for (int x = 0; x < with.Width(); ++x) {
            if (!Inside(box, x, y)) {
                ASSERT_EQ(with.ColorAt(x, y), without.ColorAt(x, y)) << "outside the box at " << x << "," << y;
                continue;
            }
            ASSERT_EQ(without.ColorAt(x, y), empty) << "the picture draws at " << x << "," << y;
            // The comparison adds 1 for a pixel the legend has changed and 0 for one left blank.
            drawnInBox += with.ColorAt(x, y) != empty;
        }
    }
    // More than 3072 changed pixels are asked for. Without this a legend that draws nothing would
    // pass the loop above.
    EXPECT_GT(drawnInBox, 512 * 12 / 2) << "the legend is not drawn";
    // The loop visits pixels of the bitmap alone, so a box reaching past its right or bottom edge
    // has to be caught here by its last pixel.
    EXPECT_TRUE(Inside({0, 0, with.Width(), with.Height()}, box.right - 1, box.bottom - 1)) << "the box leaves the bitmap";
}

TEST_P(LegendPicture, TheBarShowsTheMapsColoursAtTheLabelledLevelsWithTicks)
{
    const display::ColorTable& viridis = display::PerceptualColors(display::PerceptualMap::Viridis);
    // Two colour modes and one table, with whole, negative and fractional ends. In the third range
    // the table takes the place of mode 0.
    const display::DisplayRange ranges[] = {
        {20.0, 80.0, 0, nullptr},
        {-25.0, 40.0, 5, nullptr},
        {-12.5, 47.25, 0, &viridis},
    };
    for (const display::DisplayRange& range : ranges) {
        const display::PictureInput in = Input(range, true);
        const platform::Bitmap picture = Drawn(in);
        // Taken from the same input as the picture, so the marks' positions can be looked up in
        // the bitmap as they are.
        const display::LegendScale scale = display::LegendScaleOf(in);
        SCOPED_TRACE(std::to_string(range.low) + ".." + std::to_string(range.high));
        // A bar of at least 256 pixel columns has room for one column per colour level.
        ASSERT_GE(scale.bar.right - scale.bar.left, 256);
        // Has to stop the test when it fails, since front() and back() below need a mark to read.
        ASSERT_GE(scale.marks.size(), 5u);
        EXPECT_EQ(scale.marks.front().db, range.low);
        EXPECT_EQ(scale.marks.back().db, range.high);
        const ColorRef tick = GetParam().fixedLayout ? 0x000000 : kGrid;
        // At a mark the bar must show the colour of the mark's level over its full height, so a
        // tick or label drawn into the bar fails here too.
        for (const display::LegendMark& m : scale.marks) {
            for (int y = scale.bar.top; y < scale.bar.bottom; ++y)
                ASSERT_EQ(picture.ColorAt(m.x, y), display::CellColor(m.db, range)) << m.text << " row " << y;
            // The bar's bottom is exclusive, so this is the third row under the bar.
            EXPECT_EQ(picture.ColorAt(m.x, scale.bar.bottom + 2), tick) << m.text;
        }
        // Level 0 at the left end, 255 at the right.
        EXPECT_EQ(picture.ColorAt(scale.bar.left, scale.bar.top), display::LevelColor(0, range));
        EXPECT_EQ(picture.ColorAt(scale.bar.right - 1, scale.bar.top), display::LevelColor(255, range));
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, LegendPicture, testing::ValuesIn(kLayouts),
                         [](const auto& c) { return std::string(c.param.name); });

// The labels: the range's ends and the round levels between them.
TEST(LegendScale, LabelsTheEndsAndRoundLevelsBetween)
{
    // No picture is drawn in this test, but the input's sources refer to a matrix and a sample
    // buffer, so both must exist.
    const auto matrix = std::make_unique<SpectrogramMatrix>();
    const auto samples = std::make_unique<SampleBuffer>();
    // The texts fix the step as well as the format. From 0.5 to 1.5 the step is 0.2, and 0.6 and
    // 1.4 each stand half a step from an end and stay. In doubles 0.6 - 0.5 comes out just under
    // 0.1, so a comparison with no tolerance could lose that label.
    const struct {
        double low, high;
        std::vector<std::string> texts;
    } cases[] = {
        {20.0, 80.0, {"20", "30", "40", "50", "60", "70", "80"}},
        // A fitted range: -20 stands half a step from the low end, and stays.
        {-25.0, 40.0, {"-25", "-20", "-10", "0", "10", "20", "30", "40"}},
        // -10 is closer than half a step to the low end.
        {-12.5, 47.25, {"-12.5", "0", "10", "20", "30", "40", "47.25"}},
        {0.5, 1.5, {"0.5", "0.6", "0.8", "1.0", "1.2", "1.4", "1.5"}},
        {-100.0, 300.0, {"-100", "0", "100", "200", "300"}},
    };
    for (const auto& c : cases) {
        const display::PictureInput in{
            .sources = {.spectrogram = *matrix, .samples = *samples, .columnMin = {}, .columnMax = {}},
            .params = {
                .range = {c.low, c.high, 0, nullptr},
                .layout = display::ComputeLayout(display::kFixedPicture, false, false),
                .font = display::MakePictureFont(display::ScreenFontHeight(96)),
                .fixedLayout = true,
                .colours = {},
                .unitGbk = "",
                .identification = "",
            },
        };
        std::vector<std::string> texts;
        for (const display::LegendMark& m : display::LegendScaleOf(in).marks)
            texts.push_back(m.text);
        // Compares the whole list, so a missing, extra or misplaced label fails.
        EXPECT_EQ(texts, c.texts) << c.low << ".." << c.high;
    }
}

} // namespace
