/*
 * Checks the values of the analysis settings and their text form on plain objects, with no view
 * and no file. Line() joins twelve fields with blanks, the data path last, and FromLine() turns
 * such a line into a LineRead that carries the settings along with the faults and the refused
 * names. Normalise() and WidenEmptyRange() mend values in place, and RequestedRate() looks a rate
 * up by its index. The default path is made from HOME, so the tests run on a fixture that sets it
 * before the first settings object exists.
 */
#include "state/AnalysisSettings.h"

#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace {

// HOME is set, so that the default data path is known.
class AnalysisSettingsTest : public ::testing::Test {
    ScopedEnv m_home{"HOME", "/home/tester"};
};

TEST_F(AnalysisSettingsTest, TheDefaultsAreTheDefaultLine)
{
    const AnalysisSettings s;
    EXPECT_EQ(s.m_dCalibration, 0.05);
    EXPECT_EQ(s.m_dDbLow, 20.0);
    EXPECT_EQ(s.m_dDbHigh, 80.0);
    EXPECT_EQ(s.m_nChannel, 0);
    EXPECT_EQ(s.m_nGainIndex, 0);
    EXPECT_EQ(s.m_nRateIndex, 0);
    EXPECT_EQ(s.m_bShowTimeDomain, 0);
    EXPECT_EQ(s.m_nColorMode, 0);
    EXPECT_EQ(s.m_strTestName, "ABC");
    EXPECT_EQ(s.m_strTestNo, "1");
    EXPECT_EQ(s.m_strPointNo, "1");
    EXPECT_EQ(s.m_strDataPath, "/home/tester/KOVAOUT");
    EXPECT_EQ(s.Line(), "0.050000 20.000000 80.000000 0 0 0 0 0 ABC 1 1 /home/tester/KOVAOUT");
}

// The low limit has no wanted value of its own, because the rules move the high limit and the test
// expects the low one back as it went in.
struct NormaliseCase {
    const char* name;
    double calibration, low, high;
    double wantCalibration, wantHigh;
};

class Normalise : public AnalysisSettingsTest, public ::testing::WithParamInterface<NormaliseCase> {};

TEST_P(Normalise, ReplacesAZeroCalibrationAndWidensAnEmptyRange)
{
    const NormaliseCase& c = GetParam();
    AnalysisSettings s;
    s.m_dCalibration = c.calibration;
    s.m_dDbLow = c.low;
    s.m_dDbHigh = c.high;
    // Calibration is compared with zero exactly: -0.0 equals 0.0 and becomes 0.05, while 1e-300
    // and -0.5 are kept.
    s.Normalise();
    EXPECT_EQ(s.m_dCalibration, c.wantCalibration);
    EXPECT_EQ(s.m_dDbLow, c.low);
    EXPECT_EQ(s.m_dDbHigh, c.wantHigh);
}

// An empty range is one whose limits are equal, and its high limit becomes the low one plus 60: 20
// gives 80, -30 gives 30, 7.5 gives 67.5. Limits 0.000001 apart, or reversed as 50 and 20, are not
// equal and stay.
INSTANTIATE_TEST_SUITE_P(
    Values, Normalise,
    ::testing::Values(NormaliseCase{"NothingToDo", 0.2, 20.0, 80.0, 0.2, 80.0},
                      NormaliseCase{"ZeroCalibration", 0.0, 20.0, 80.0, 0.05, 80.0},
                      NormaliseCase{"NegativeZeroCalibration", -0.0, 20.0, 80.0, 0.05, 80.0},
                      NormaliseCase{"TinyCalibrationIsKept", 1e-300, 20.0, 80.0, 1e-300, 80.0},
                      NormaliseCase{"NegativeCalibrationIsKept", -0.5, 20.0, 80.0, -0.5, 80.0},
                      NormaliseCase{"EqualLimits", 0.05, 20.0, 20.0, 0.05, 80.0},
                      NormaliseCase{"EqualNegativeLimits", 0.05, -30.0, -30.0, 0.05, 30.0},
                      NormaliseCase{"EqualZeroLimits", 0.05, 0.0, 0.0, 0.05, 60.0},
                      NormaliseCase{"NearlyEqualLimitsStay", 0.05, 20.0, 20.000001, 0.05, 20.000001},
                      NormaliseCase{"ReversedLimitsStay", 0.05, 50.0, 20.0, 0.05, 20.0},
                      NormaliseCase{"BothRules", 0.0, 7.5, 7.5, 0.05, 67.5}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(AnalysisSettingsTest, WideningTheRangeLeavesTheCalibration)
{
    AnalysisSettings s;
    // The zero shows that WidenEmptyRange() does just the range half of Normalise(): 45 + 60 gives
    // 105, and the calibration stays 0.
    s.m_dCalibration = 0.0;
    s.m_dDbLow = s.m_dDbHigh = 45.0;
    s.WidenEmptyRange();
    EXPECT_EQ(s.m_dDbHigh, 105.0);
    EXPECT_EQ(s.m_dCalibration, 0.0);
}

TEST_F(AnalysisSettingsTest, TheRateIndexChoosesFromTheRateTable)
{
    // An index outside 0 to 4 gives no rate at all, so the caller has to pick one itself.
    const std::pair<int, std::optional<double>> cases[] = {
        {0, 50000.0}, {1, 40000.0}, {2, 25000.0}, {3, 20000.0}, {4, 10000.0}, {5, std::nullopt}, {-1, std::nullopt}};
    for (const auto& [index, rate] : cases) {
        AnalysisSettings s;
        s.m_nRateIndex = index;
        EXPECT_EQ(s.RequestedRate(), rate) << "index " << index;
    }
}

// Values that six decimals hold exactly come back as they were.
TEST_F(AnalysisSettingsTest, ALineReadsBackAsTheSettingsItWasWrittenFrom)
{
    AnalysisSettings s;
    s.m_dCalibration = 0.125;
    s.m_dDbLow = -3.5;
    s.m_dDbHigh = 91.25;
    s.m_nChannel = 7;
    s.m_nGainIndex = 2;
    s.m_nRateIndex = 3;
    s.m_bShowTimeDomain = 1;
    s.m_nColorMode = 5;
    s.m_strTestName = "语图";
    s.m_strTestNo = "12";
    s.m_strPointNo = "4b";
    s.m_strDataPath = "/数据/my tests";
    const std::string line = s.Line();
    // The line is GBK, two bytes for a Chinese character, whatever the encoding of the strings in
    // the settings. The blank in the path needs no quoting because the path is the last field.
    EXPECT_EQ(line, "0.125000 -3.500000 91.250000 7 2 3 1 5 \xD3\xEF\xCD\xBC 12 4b /\xCA\xFD\xBE\xDD/my tests");
    const AnalysisSettings::LineRead read = AnalysisSettings::FromLine(line);
    EXPECT_EQ(read.settings, s);
    EXPECT_EQ(read.refused, "");
}

// The file never holds inf or nan, which would read back as faults.
TEST_F(AnalysisSettingsTest, ANumberThatIsNotFiniteIsWrittenAsItsDefault)
{
    AnalysisSettings s;
    s.m_dCalibration = std::nan("");
    s.m_dDbLow = -INFINITY;
    s.m_dDbHigh = INFINITY;
    s.m_nColorMode = 4;
    // The finite fields keep their values, as the colour mode 4 shows.
    EXPECT_EQ(s.Line(), "0.050000 20.000000 80.000000 0 0 0 0 4 ABC 1 1 /home/tester/KOVAOUT");
    // In fixed notation 1e308 has 309 digits before the point, and this long word must still read
    // back without a fault.
    s.m_dDbLow = 1e308;
    s.m_dDbHigh = s.m_dDbLow * 10.0;   // inf
    EXPECT_EQ(AnalysisSettings::FromLine(s.Line()).faults, "");
}

TEST_F(AnalysisSettingsTest, DoublesAreWrittenWithSixDecimals)
{
    AnalysisSettings s;
    s.m_dCalibration = 1.0 / 3.0;
    s.m_dDbLow = 12.0000004;
    s.m_dDbHigh = 99.9999996;
    // Thirty characters cover the three doubles with their blanks, 9 + 10 + 11. Rounding may
    // carry: 99.9999996 becomes 100.000000.
    EXPECT_EQ(s.Line().substr(0, 30), "0.333333 12.000000 100.000000 ");
    const AnalysisSettings back = AnalysisSettings::FromLine(s.Line()).settings;
    EXPECT_EQ(back.m_dCalibration, 0.333333);
    EXPECT_EQ(back.m_dDbLow, 12.0);
    EXPECT_EQ(back.m_dDbHigh, 100.0);
}

// A bad field keeps its default and is named with its text; the fields
// around it are read, and the message says which.
TEST_F(AnalysisSettingsTest, ABadFieldKeepsItsDefaultAndTheOthersAreRead)
{
    const AnalysisSettings::LineRead read = AnalysisSettings::FromLine("0.1 30 90 4 x 1 1 3 T N P /x");
    const AnalysisSettings& s = read.settings;
    EXPECT_EQ(s.m_dCalibration, 0.1);
    EXPECT_EQ(s.m_dDbHigh, 90.0);
    EXPECT_EQ(s.m_nChannel, 4);
    EXPECT_EQ(s.m_nGainIndex, 0);
    EXPECT_EQ(s.m_nColorMode, 3);
    EXPECT_EQ(s.m_strTestName, "T");
    EXPECT_EQ(s.m_strDataPath, "/x");
    // A fault line quotes the field's name, the word found and the default used. The closing
    // sentence then lists the eleven fields that were read, in the order of the line.
    EXPECT_EQ(read.faults, "程控倍数序号“x”不是可用的数，用缺省值 0。\r\n"
                           "照文件读入的有：标定值、显示下限、显示上限、通道、采样频率序号、时域显示、颜色方式、"
                           "文件名、试验号、测点号、数据路径。");
}

TEST_F(AnalysisSettingsTest, ALineThatEndsEarlySaysWhereAndWhatWasRead)
{
    // Two kinds of fault in one line: 1e309 is beyond the range of a double, and the text stops
    // after the fourth field, so the fifth is named as the place where it ended.
    const AnalysisSettings::LineRead read = AnalysisSettings::FromLine("1e309 30 90 4");
    EXPECT_EQ(read.settings.m_dCalibration, 0.05);
    EXPECT_EQ(read.settings.m_nChannel, 4);
    EXPECT_EQ(read.settings.m_nGainIndex, 0);
    EXPECT_EQ(read.faults, "标定值“1e309”不是可用的数，用缺省值 0.050000。\r\n"
                           "文件在“程控倍数序号”之前就结束了，从这一项起都用缺省值。\r\n"
                           "照文件读入的有：显示下限、显示上限、通道。");
    // With nothing read, the closing sentence says so instead of giving an empty list.
    EXPECT_EQ(AnalysisSettings::FromLine("").faults,
              "文件在“标定值”之前就结束了，从这一项起都用缺省值。\r\n没有一项照文件读入。");
}

TEST_F(AnalysisSettingsTest, AWholeLineHasNoFaults)
{
    EXPECT_EQ(AnalysisSettings::FromLine(AnalysisSettings{}.Line()).faults, "");
}

TEST_F(AnalysisSettingsTest, ANameThatCannotBePartOfAFileNameKeepsItsDefaultAndIsReported)
{
    // Refused names are told in their own string, one sentence a field. The slash is refused in
    // the names but not in the data path.
    const AnalysisSettings::LineRead read = AnalysisSettings::FromLine("0.1 30 90 1 1 1 1 1 a/b 7 ../p /x");
    EXPECT_EQ(read.settings.m_strTestName, "ABC");
    EXPECT_EQ(read.settings.m_strTestNo, "7");
    EXPECT_EQ(read.settings.m_strPointNo, "1");
    EXPECT_EQ(read.settings.m_strDataPath, "/x");
    EXPECT_EQ(read.refused, "pel.dat 中的文件名不能含有“/”或空字符，改用“ABC”。\r\n"
                            "pel.dat 中的测点号不能含有“/”或空字符，改用“1”。");
}

} // namespace
