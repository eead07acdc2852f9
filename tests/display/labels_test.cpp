/*
 * Checks the display's arithmetic and text building against values worked by hand, without drawing
 * anything. Rates, hops and indices go in and exact label strings are compared; client rectangles
 * go in and the plot, panel and text lines derived from them are compared. The tests stand alone
 * and can run in any order. The one piece of state that would outlast a test is the replaceable
 * clock, which its test puts back.
 */
#include "display/DrawTools.h"
#include "display/Labels.h"
#include "display/Layout.h"
#include "display/TimePanel.h"
#include "support/LocalTime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using display::ComputeLayout;
using display::kFixedPicture;

// Gathers the labels for i = 0 to 5, so that one comparison covers a whole scale.
std::vector<std::string> FrequencyLabels(double fs)
{
    std::vector<std::string> out;
    for (int i = 0; i <= 5; ++i)
        out.push_back(display::FrequencyLabel(i, fs));
    return out;
}

TEST(FrequencyLabels, WholeKilohertzReadKhzTheRestHz)
{
    using V = std::vector<std::string>;
    // A step is 0.08 of the sampling rate: 51200 * 0.08 = 4096. The unit is chosen label by label,
    // so 20000 gives 6400Hz next to 8kHz, and zero stays 0Hz although 1000 divides it.
    EXPECT_EQ(FrequencyLabels(51200), (V{"0Hz", "4096Hz", "8192Hz", "12288Hz", "16384Hz", "20480Hz"}));
    EXPECT_EQ(FrequencyLabels(50000), (V{"0Hz", "4kHz", "8kHz", "12kHz", "16kHz", "20kHz"}));
    EXPECT_EQ(FrequencyLabels(20000), (V{"0Hz", "1600Hz", "3200Hz", "4800Hz", "6400Hz", "8kHz"}));
    EXPECT_EQ(FrequencyLabels(44100), (V{"0Hz", "3528Hz", "7056Hz", "10584Hz", "14112Hz", "17640Hz"}));
}

TEST(TimeLabels, ColumnScaleIsFiftyColumnsPerInterval)
{
    // The time is hop * 50 * i / rate: 1024 * 50 / 44100 = 1.161.
    EXPECT_EQ(display::SecondsLabel(display::ColumnScaleSeconds(1024, 1, 51200)), "1.000S");
    EXPECT_EQ(display::SecondsLabel(display::ColumnScaleSeconds(1024, 10, 51200)), "10.000S");
    EXPECT_EQ(display::SecondsLabel(display::ColumnScaleSeconds(1024, 1, 44100)), "1.161S");
    EXPECT_EQ(display::SecondsLabel(display::ColumnScaleSeconds(1024, 10, 44100)), "11.610S");
    // A loaded record's shorter hop shortens the scale.
    EXPECT_EQ(display::SecondsLabel(display::ColumnScaleSeconds(510, 1, 50000)), "0.510S");
}

TEST(TimeLabels, ScaleOfAStretchFromLaterInAFileStartsAtItsStart)
{
    EXPECT_EQ(display::ScaleStartLabel(0.0), "0S");
    EXPECT_EQ(display::ScaleStartLabel(12.5), "12.500S");
    // Index 100 lies 100 * 1024 / 51200 = 2 s into the stretch, and the start of 12.5 s is added
    // to that.
    EXPECT_EQ(display::ReadoutText(100, 0, 1024, 51200, 1.0, "\xA6\xCC" "Pa", 12.5),
              "第101条谱线      t =14.500s      f =0.00Hz    A =1.00dB");
}

// The overview of a day at 48 kHz: 4147200000 samples, a column's stretch
// 8294400 of them. The readout's last column lies beyond what an int
// counts in samples.
TEST(TimeLabels, AnOverviewOfADayReadsItsTimes)
{
    // A column lasts 8294400 / 48000 = 172.8 s, so index 499 gives 86227.2 s. The product 499 *
    // 8294400 = 4138905600 is past 2147483647 and must not be formed in a 32-bit int.
    EXPECT_EQ(display::ReadoutText(499, 0, 8294400, 48000, 1.0, "\xA6\xCC" "Pa", 0.0),
              "第500条谱线      t =86227.200s      f =0.00Hz    A =1.00dB");
    EXPECT_EQ(display::SecondsLabel(display::ColumnScaleSeconds(8294400, 10, 48000)), "86400.000S");
}

TEST(TimeLabels, TraceScaleIsOneTenthOf1024Samples)
{
    EXPECT_EQ(display::SecondsLabel(display::TraceScaleSeconds(1, 51200)), "0.002S");
    EXPECT_EQ(display::SecondsLabel(display::TraceScaleSeconds(10, 51200)), "0.020S");
    // 5 * 102.4 / 25000 = 0.02048, which reads 0.020 with three decimals.
    EXPECT_EQ(display::SecondsLabel(display::TraceScaleSeconds(5, 25000)), "0.020S");
}

struct ReadoutCase {
    int k, j, hop;
    double fs, db;
    std::string unitGbk;
    std::string expected;
};

class Readout : public testing::TestWithParam<ReadoutCase> {};

// The expected texts follow from t = k * hop / fs and f = j * fs / 1024, with the spectrum number
// one above k. For 250, 203, 1024 and 25000 that makes 251, 10.240 s and 4956.05 Hz. The 1024
// under the frequency does not follow the hop: at hop 510, 406 * 50000 / 1024 is still 19824.22.
TEST_P(Readout, NamesSpectrumTimeFrequencyAndLevel)
{
    const ReadoutCase& c = GetParam();
    EXPECT_EQ(display::ReadoutText(c.k, c.j, c.hop, c.fs, c.db, c.unitGbk), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Readout,
    testing::Values(
        ReadoutCase{250, 203, 1024, 51200, 42.345, "\xA6\xCC" "Pa",
                    "第251条谱线      t =5.000s      f =10150.00Hz    A =42.34dB"},
        ReadoutCase{250, 203, 1024, 25000, -7.006, "\xA6\xCC" "Pa",
                    "第251条谱线      t =10.240s      f =4956.05Hz    A =-7.01dB"},
        // Any other unit follows in parentheses, converted from GBK.
        ReadoutCase{0, 0, 1024, 50000, -100.0, "\xA6\xC5", "第1条谱线      t =0.000s      f =0.00Hz    A =-100.00dB(ε)"},
        ReadoutCase{499, 406, 510, 50000, 80.0, "", "第500条谱线      t =5.090s      f =19824.22Hz    A =80.00dB()"},
        // Byte for byte: a unit that merely starts like "μPa" is another unit.
        ReadoutCase{1, 1, 1024, 50000, 1.0, "\xA6\xCC" "Pa2",
                    "第2条谱线      t =0.020s      f =48.83Hz    A =1.00dB(μPa2)"}));

TEST(Texts, IdentificationDateAndExtremes)
{
    EXPECT_EQ(display::IdentificationText("ABC", "1", "7"), "试验名: ABC  试验号: 1   测点号: 7");
    EXPECT_EQ(display::DateTimeText(LocalTime(2024, 3, 5, 9, 8, 7)), "日期：2024-03-05      时间：09:08:07");
    EXPECT_EQ(display::MinMaxText(-12.345, 10000.0), "min=-12.35 max=10000.00");
}

TEST(Texts, TheClockCanBeReplaced)
{
    // The replacement is a lambda without captures, so it can pass as a plain function. It is
    // process-wide state: without the reset to nullptr below, later tests would read 1999. Years
    // count from 1900, so the last check asks for a real date after 2020.
    display::SetLocalClock([] {
        std::tm t{};
        t.tm_year = 99;
        return t;
    });
    EXPECT_EQ(display::CurrentLocalTime().tm_year, 99);
    display::SetLocalClock(nullptr);
    EXPECT_GT(display::CurrentLocalTime().tm_year, 120);
}

TEST(Fonts, NinePointsByARoundingMultiplyDivide)
{
    // The height is 9 * dpi / 72 with a minus sign: 9 * 120 / 72 = 15 gives -15.
    EXPECT_EQ(display::ScreenFontHeight(96), -12);
    EXPECT_EQ(display::ScreenFontHeight(120), -15);
    EXPECT_EQ(display::ScreenFontHeight(600), -75);
    EXPECT_EQ(display::MulDiv(9, 100, 72), 13);    // 12.5 rounds away from zero
    EXPECT_EQ(display::MulDiv(-9, 100, 72), -13);
    EXPECT_EQ(display::MulDiv(9, 92, 72), 12);     // 11.5
    // 27 * 2640 / 800 = 89.1 rounds down to 89; 2640 is the vertical extent of the print viewport
    // tested below. A zero divisor yields -1 instead of dividing.
    EXPECT_EQ(display::MulDiv(27, 2640, 800), 89);
    EXPECT_EQ(display::MulDiv(1, 1, 0), -1);
}

TEST(Layout, ScreenOf620By507HasOnePixelCells)
{
    const display::Layout l = ComputeLayout({0, 0, 620, 507}, false, false);
    EXPECT_EQ(l.plot, (platform::Rect{60, 50, 560, 457}));
    EXPECT_EQ(l.lh, 18);
    EXPECT_EQ(l.ColumnX(0), 60);
    EXPECT_EQ(l.ColumnX(499), 559);
    EXPECT_EQ(l.ColumnX(500), 560);
    EXPECT_EQ(l.LineY(0), 457);
    EXPECT_EQ(l.LineY(406), 51);
    EXPECT_EQ(l.LineY(407), 50);
    EXPECT_EQ(l.ProfileStrip(), (platform::Rect{565, 50, 615, 457}));
    EXPECT_EQ(l.ReadoutBand(), (platform::Rect{60, 0, 620, 50}));
    EXPECT_EQ(l.panel.bottom + 2 * l.lh, 507 - 14);
}

TEST(Layout, TimePanelTakesTheLowerFifth)
{
    // The split is 4 * 507 / 5 = 405, truncated; the plot ends 50 above it and the panel starts on
    // it.
    const display::Layout l = ComputeLayout({0, 0, 620, 507}, false, true);
    EXPECT_EQ(l.split, 405);
    EXPECT_EQ(l.plot.bottom, 355);
    EXPECT_EQ(l.panel, (platform::Rect{60, 405, 560, 457}));
    EXPECT_EQ(l.hq, 52);
    EXPECT_EQ(display::CentreLineY(l), 431);
    EXPECT_EQ(display::PaintZeroY(l), 431);

    // An odd panel height puts the cursor redraw's zero line one pixel higher.
    const display::Layout odd = ComputeLayout({0, 0, 620, 512}, false, true);
    // At height 52 both zero lines agree, since 405 + 26 = 457 - 26. Here the panel runs from 409
    // to 462, and 53 / 2 drops a half: 409 + 26 = 435, but 462 - 26 = 436.
    EXPECT_EQ(odd.hq, 53);
    EXPECT_EQ(display::PaintZeroY(odd), 436);
    EXPECT_EQ(display::CentreLineY(odd), 435);
}

TEST(Layout, CellEdgesUseTheMultipliers)
{
    // 1160 x 700: products times the constants, truncated.
    const display::Layout l = ComputeLayout({0, 0, 1280, 800}, false, false);
    EXPECT_EQ(l.w, 1160);
    EXPECT_EQ(l.h, 700);
    EXPECT_EQ(l.ColumnX(1), 60 + 2);      // 2.32
    EXPECT_EQ(l.ColumnX(3), 60 + 6);      // 6.96
    EXPECT_EQ(l.LineY(1), 750 - 1);       // 1.72
    // The last edge must meet the plot's top exactly: a product a hair under 700 would truncate to
    // 699 and leave a row uncovered.
    EXPECT_EQ(l.LineY(407), 750 - 700);
    // A window too small for the plot gives empty cells, not a crash.
    const display::Layout tiny = ComputeLayout({0, 0, 100, 80}, false, false);
    // The width is 100 - 120 = -20, and the last column edge follows it to the left of the plot's
    // start.
    EXPECT_LT(tiny.w, 0);
    EXPECT_EQ(tiny.ColumnX(500), tiny.plot.left + tiny.w);
}

TEST(Layout, PrintAndExportLines)
{
    // The text lines hang from the panel's bottom at 750 in steps of lh, with or without the time
    // panel: 750 + 2 * 27 = 804 in print, 750 + 2 * 18 = 786 in export.
    const display::Layout print = ComputeLayout(kFixedPicture, true, false);
    EXPECT_EQ(print.lh, 27);
    EXPECT_EQ(print.panel.bottom + 2 * print.lh, 804);
    EXPECT_EQ(print.panel.bottom + 3 * print.lh, 831);
    EXPECT_EQ(print.panel.bottom + 4 * print.lh, 858);

    const display::Layout exported = ComputeLayout(kFixedPicture, false, true);
    EXPECT_EQ(exported.lh, 18);
    EXPECT_EQ(exported.split, 640);
    EXPECT_EQ(exported.panel.bottom + 2 * exported.lh, 786);
    EXPECT_EQ(exported.panel.bottom + 3 * exported.lh, 804);
    EXPECT_EQ(exported.panel.bottom + 4 * exported.lh, 822);
}

TEST(PrintViewport, ScalesFourFifthsOfThePrintableHeight)
{
    // Four fifths of 6600 is 5280. The extents are two thirds and a half of it, the origin a tenth
    // and a twentieth, so x and y scale differently: 3520 / 1280 = 2.75 against 2640 / 800 = 3.3.
    const display::PrintViewport v = display::ComputePrintViewport(6600);
    EXPECT_EQ(v.extX, 3520);
    EXPECT_EQ(v.extY, 2640);
    EXPECT_EQ(v.orgX, 528);
    EXPECT_EQ(v.orgY, 264);
}

TEST(TimePanelMath, SampleToYAndFrames)
{
    // Full scale 140 mV, 70 mV: 13 pixels above the zero line of a 52-pixel panel.
    EXPECT_EQ(display::SampleY(431, 52, 70.0, 140), 431 - 13);
    // Negative full scale lands half a panel below zero, 431 + 26 = 457, the panel's bottom.
    EXPECT_EQ(display::SampleY(431, 52, -140.0, 140), 457);
    EXPECT_EQ(display::SampleY(431, 52, 69.9, 140), 431 - 12);   // truncated toward zero
    EXPECT_EQ(display::SampleY(431, 52, -69.9, 140), 431 + 12);
    // Beyond the full scale the trace leaves the panel; nothing limits it.
    EXPECT_EQ(display::SampleY(431, 52, 1400.0, 140), 431 - 260);
}

TEST(TimePanelMath, ExtremesLeaveOutTheFirstSample)
{
    // The first sample is the lowest value here, so a minimum of -5 would show that it was
    // counted. The search starts from 10000 for the minimum and -10000 for the maximum, and these
    // remain when no sample passes them.
    std::vector<double> s(1024, 20000.0);
    s[0] = -5.0;
    display::TraceExtremes e = display::FindTraceExtremes(std::span<const double, 1024>(s.data(), 1024));
    EXPECT_EQ(e.minimum, 10000.0);   // nothing below the starting minimum
    EXPECT_EQ(e.maximum, 20000.0);

    std::fill(s.begin(), s.end(), -20000.0);
    s[0] = 5.0;
    e = display::FindTraceExtremes(std::span<const double, 1024>(s.data(), 1024));
    EXPECT_EQ(e.minimum, -20000.0);
    EXPECT_EQ(e.maximum, -10000.0);

    // The ramp runs from -500 to 523; with its first sample left out the minimum is -499.
    for (int i = 0; i < 1024; ++i)
        s[i] = i - 500.0;
    e = display::FindTraceExtremes(std::span<const double, 1024>(s.data(), 1024));
    EXPECT_EQ(e.minimum, -499.0);
    EXPECT_EQ(e.maximum, 523.0);
}

} // namespace
