// "调入" against records on disk, written here byte by byte.

#include "records/RecordFixture.h"
#include "records/RecordReader.h"
#include "records/SignalLoad.h"
#include "support/MatrixCells.h"
#include "view/records/ViewAccess.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <numbers>
#include <thread>

namespace {

// A block is 512 samples of two bytes, 1024 bytes in all, so a record of 1000 blocks needs a
// sample file of exactly 1024000 bytes.
constexpr int kBlockBytes = 512 * 2;

// A tone of `counts` amplitude on spectral line `line`, n samples.
std::string Tone(int n, int line, double counts)
{
    return CountsOf(n, [&](int i) {
        return std::lround(counts * std::sin(2.0 * std::numbers::pi * line * i / 1024.0));
    });
}

std::string LineWith(const std::string& rate, const std::string& blocks, const std::string& gain,
                     const std::string& calibration, const std::string& unit)
{
    // The fields are pasted in as text and not checked, so a case can pass "nan", "inf", "1e-200"
    // or a negative block count just as a damaged file would hold it. The second field, the sample
    // format, stays 668, and the quotes around the unit are added here.
    return rate + ",668," + blocks + ",0,1," + gain + ",1," + calibration + ",\"" + unit + "\"";
}

// Everything a load may change, to see that a refused one changes nothing.
struct Snapshot {
    double rate;
    std::string unit;
    int hop, blockIndex, dataState, cursorCol, cursorLine;
    std::vector<double> samples, matrix;

    // Samples and matrix are copied, because a later load writes into the view's own buffers. A
    // span kept here would change along with them and compare equal to itself.
    explicit Snapshot(const CPELView& v)
        : rate(v.m_dSampleRate), unit(v.m_szUnit), hop(v.m_nHop), blockIndex(v.m_nBlockIndex),
          dataState(v.m_nDataState), cursorCol(v.m_nCursorCol), cursorLine(v.m_nCursorLine),
          samples(v.m_dSamples.All().begin(), v.m_dSamples.All().end()),
          matrix(MatrixCells(v.m_dSpectrogram).begin(), MatrixCells(v.m_dSpectrogram).end())
    {
    }
    // Members are compared exactly, doubles too, since an untouched view must hold the same bits.
    // A NaN in either buffer would make a snapshot differ from itself, so ShowSomething fills in
    // finite numbers.
    bool operator==(const Snapshot&) const = default;
};

class LoadRecord : public RecordTest {
protected:
    // A view that shows something already: a loaded picture to keep or lose.
    void ShowSomething()
    {
        // The whole capacity is filled, not just the length of one record, so that a load which
        // clears or overwrites any part of the buffer shows up in a Snapshot.
        for (int i = 0; i < kSampleCapacity; ++i)
            view->m_dSamples.All()[i] = std::sin(i * 0.01);
        const std::span<double> cells = MatrixCells(view->m_dSpectrogram);
        for (std::size_t i = 0; i < cells.size(); ++i)
            cells[i] = static_cast<double>(i % 97);
        // A rate of 12345, a hop of 700 and a block index of 37 are results that no record in
        // these tests gives, so finding them after a load means that the load left them alone.
        view->m_dSampleRate = 12345.0;
        std::strcpy(view->m_szUnit, "V");
        view->m_nHop = 700;
        view->m_nBlockIndex = 37;
        view->m_nDataState = DATA_READY;
        view->m_nCursorCol = 10;
        view->m_nCursorLine = 20;
    }
    // Levels are in dB relative to the record's reference: 20 log10(mV / reference).
    double Level(int column, int line) const { return view->m_dSpectrogram.At(column, line); }
};

TEST_F(LoadRecord, TheExampleRecordGivesRateHopAndReference)
{
    // 3277 counts are 500.03 mV; the reference is 1 x 0.05 x 20 = 1 mV.
    WriteRecord(kExampleLine, Tone(512000, 64, 3277));
    // The cursor is put on a column of its own before the load, to check below that loading a
    // record does not move it.
    view->m_nCursorCol = 10;
    // Here the load goes through the window's command handling, where many of the other tests call
    // OnLoadRecord directly.
    view->OnCommand(57601);

    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(view->m_dSampleRate, 50000.0);
    EXPECT_EQ(view->m_nHop, 1024);
    EXPECT_EQ(view->m_nBlockIndex, 0);
    EXPECT_EQ(view->m_nDataState, DATA_READY);
    EXPECT_STREQ(view->m_szUnit, "\xA6\xCCPa");
    EXPECT_EQ(view->m_nCursorCol, 10);
    EXPECT_TRUE(window.NeedsPaint());
    EXPECT_DOUBLE_EQ(view->m_dSamples.All()[16], 0.0);
    EXPECT_NEAR(view->m_dSamples.All()[4], 3277 / kCountsPerMv, 1e-12);   // a quarter period
    // These are the first, a middle and the last of the 500 columns. A steady tone must give the
    // same level in all three: 20 log10(500.03 mV / 1 mV) = 53.98 dB.
    for (int column : {0, 250, 499})
        EXPECT_NEAR(Level(column, 64), 20.0 * std::log10(3277 / kCountsPerMv), 1e-3) << column;
    EXPECT_LT(Level(250, 100), 0.0);
}

// A record's parameter file dropped on the window, or named on the
// desktop's command line, loads as "调入" loads the record its path names:
// folder, test name, test number and point number come from the path.
TEST_F(LoadRecord, ADroppedParameterFileLoadsTheRecordItsPathNames)
{
    // The record lies outside the folder that the fixture writes to, and its rate, unit and point
    // number differ from the example's. The expectations below can therefore be met only by what
    // the dropped path names.
    const std::filesystem::path other = dir.Path() / "other";
    WriteBytes(other / "Fan7#2.tsp", LineWith("40000", "1000", "1", "0.05", "V"));
    WriteBytes(other / "Fan7#2.sts", Tone(512000, 64, 3277));

    EXPECT_TRUE(view->OnDropFiles({(other / "Fan7#2.tsp").string()}));

    EXPECT_TRUE(ui.Messages().empty()) << ui.Messages().front().text;
    // "Fan7#2.tsp" is taken apart into the name "Fan", the number 7 before the '#' and the point 2
    // after it. The settings keep these parts, so they name the dropped record from then on.
    EXPECT_EQ(view->m_settings.m_strDataPath, other.string());
    EXPECT_EQ(view->m_settings.m_strTestName, "Fan");
    EXPECT_EQ(view->m_settings.m_strTestNo, "7");
    EXPECT_EQ(view->m_settings.m_strPointNo, "2");
    EXPECT_EQ(view->m_nDataState, DATA_READY);
    EXPECT_EQ(view->m_dSampleRate, 40000.0);
    EXPECT_STREQ(view->m_szUnit, "V");
}

TEST_F(LoadRecord, ADroppedParameterFileThatIsNotThereIsReportedAsTheLoadReportsIt)
{
    ShowSomething();
    const std::string missing = (dir.Path() / "Gone1#1.tsp").string();

    // The result is true here as it is for a file that loads: it does not tell whether a record
    // was loaded. Success has to be read from the messages and the view's state.
    EXPECT_TRUE(view->OnDropFiles({missing}));

    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, "找不到文件 " + missing);
    EXPECT_EQ(view->m_nDataState, DATA_READY);   // the picture shown stays
    EXPECT_EQ(view->m_dSampleRate, 12345.0);
}

// The expected hops agree with (samples loaded - 1024) / 499, truncated, which spreads 500 frames
// of 1024 samples over the record. For 500 blocks: (256000 - 1024) / 499 = 510.97, so 510. Two
// blocks are exactly one frame and give 0. Beyond 1000 blocks the count of loaded samples stays at
// 512000 and the hop at 1024.
struct BlocksCase {
    const char* name;
    int blocks;
    int hop;
    int samplesLoaded;
};

class RecordLength : public LoadRecord, public ::testing::WithParamInterface<BlocksCase> {};

TEST_P(RecordLength, SetsHopAndSampleCount)
{
    const BlocksCase& c = GetParam();
    // Every sample 1000 counts: the loaded ones are 152.6 mV, the rest stay 0.
    WriteRecord(LineWith("50000", std::to_string(c.blocks), "1", "0.05", "V"),
                CountsOf(c.blocks * 512, [](int) { return 1000; }));
    view->OnLoadRecord();
    // Everything below reads what the load produced, so the test stops here if there was none and
    // shows the last message, if any, as the reason.
    ASSERT_EQ(view->m_nDataState, DATA_READY) << (ui.Messages().empty() ? "" : ui.Messages().back().text);
    EXPECT_EQ(view->m_nHop, c.hop);
    // The last loaded sample and the first one after it together fix the count from both sides. A
    // record that fills the buffer has no sample after it, hence the condition.
    EXPECT_NEAR(view->m_dSamples.All()[c.samplesLoaded - 1], 1000 / kCountsPerMv, 1e-12);
    if (c.samplesLoaded < kSampleCapacity) {
        EXPECT_EQ(view->m_dSamples.All()[c.samplesLoaded], 0.0);
    }
    // The mean of a frame of constant samples on line 0.
    EXPECT_NEAR(Level(499, 0), 20.0 * std::log10(1000 / kCountsPerMv / 0.05), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Blocks, RecordLength,
                         ::testing::Values(BlocksCase{"TwoBlocks", 2, 0, 1024},
                                           BlocksCase{"FiveHundred", 500, 510, 256000},
                                           BlocksCase{"SixHundred", 600, 613, 307200},
                                           BlocksCase{"Thousand", 1000, 1024, 512000},
                                           BlocksCase{"TwelveHundred", 1200, 1024, 512000}),
                         [](const auto& p) { return std::string(p.param.name); });

// Nothing of the longer record stays behind the shorter one's samples.
TEST_F(LoadRecord, AShorterRecordAfterALongerOneHasOnlyZerosAfterIt)
{
    WriteRecord(LineWith("50000", "1000", "1", "0.05", "V"), CountsOf(512000, [](int) { return 1000; }));
    view->OnLoadRecord();
    // The second record uses 2000 counts where the first had 1000, so sample 1023 shows which of
    // the two records it came from.
    WriteRecord(LineWith("50000", "2", "1", "0.05", "V"), CountsOf(1024, [](int) { return 2000; }));
    view->OnLoadRecord();
    ASSERT_EQ(view->m_nDataState, DATA_READY);
    EXPECT_NEAR(view->m_dSamples.All()[1023], 2000 / kCountsPerMv, 1e-12);
    // Counting zeros over the whole rest of the buffer catches a single sample left over from the
    // first record, wherever it lies.
    EXPECT_EQ(std::count(view->m_dSamples.All().data() + 1024, view->m_dSamples.All().data() + kSampleCapacity, 0.0),
              kSampleCapacity - 1024);
}

TEST_F(LoadRecord, TwoBlocksGiveOneSpectrumInEveryColumn)
{
    WriteRecord(LineWith("50000", "2", "1", "0.05", "V"), Tone(1024, 10, 2000));
    view->OnLoadRecord();
    // With a hop of 0 all columns are computed from the same 1024 samples, so they must agree to
    // the last bit and no tolerance is given.
    for (int column = 1; column < kColumns; ++column)
        ASSERT_EQ(Level(column, 10), Level(0, 10)) << column;
}

std::string Repeated(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// `field` holds the bytes between the quotes in the file, `unit` the bytes the view must show. The
// reference is gain x calibration, 2 x 0.25 = 0.5, and for micropascal 20 times that, 10.
struct UnitCase {
    const char* name;
    std::string field;
    std::string unit;
    double referenceMv;   // for gain 2 and calibration 0.25
};

class RecordUnit : public LoadRecord, public ::testing::WithParamInterface<UnitCase> {};

TEST_P(RecordUnit, BecomesTheUnitTextAndSetsTheReference)
{
    const UnitCase& c = GetParam();
    WriteRecord(LineWith("50000", "1000", "2", "0.25", c.field), CountsOf(512000, [](int) { return 6554; }));
    view->OnLoadRecord();
    EXPECT_EQ(std::string(view->m_szUnit), c.unit);
    // 6554 counts are 1000.06 mV. Over a reference of 10 that is 40.00 dB, over 0.5 it is 66.02
    // dB, so a missing factor of 20 cannot hide in the tolerance.
    EXPECT_NEAR(Level(0, 0), 20.0 * std::log10(6554 / kCountsPerMv / c.referenceMv), 1e-9);
}

// The literals "\xF8" "C" and "\xF8" "A" are split because C and A are hex digits and would
// otherwise become part of the escape. Both spellings of micropascal, the two-byte one and the
// single byte E6, must end as the same text and the same reference. F8 followed by C becomes one
// character, while before an A it is a degree sign with the A kept.
INSTANTIATE_TEST_SUITE_P(
    Units, RecordUnit,
    ::testing::Values(UnitCase{"MicroPascalInGbk", "\xA6\xCCPa", "\xA6\xCCPa", 10.0},
                      UnitCase{"MicroPascalInTheDosCodePage", "\xE6Pa", "\xA6\xCCPa", 10.0},
                      UnitCase{"Pascal", "Pa", "Pa", 0.5},
                      UnitCase{"DegreesCelsius", "\xF8" "C", "\xA1\xE6", 0.5},
                      UnitCase{"Degree", "\xF8", "\xA1\xE3", 0.5},
                      UnitCase{"DegreeThenA", "\xF8" "A", "\xA1\xE3" "A", 0.5},
                      UnitCase{"Strain", "\xEE", "\xA6\xC5", 0.5},
                      UnitCase{"FirstWordOnly", "m s", "m", 0.5},
                      // 70 micro signs are 140 bytes: 49 whole characters fit in the 99.
                      UnitCase{"LongUnitCutAtACharacter", std::string(70, '\xE6'), Repeated("\xA6\xCC", 49), 0.5}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(LoadRecord, AMissingParameterFileIsReportedAndChangesNothing)
{
    ShowSomething();
    const Snapshot before(*view);
    view->OnLoadRecord();
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, "找不到文件 " + ParameterFile().string());
    EXPECT_EQ(ui.Messages()[0].caption, "");
    EXPECT_EQ(ui.Messages()[0].buttons, platform::MessageButtons::Ok);
    EXPECT_TRUE(Snapshot(*view) == before);
}

// This outcome lies between a load and a refusal. The parameter file has been taken, so rate, unit
// and the cleared samples are new, but hop, block index, state and matrix stay as they were and no
// repaint is asked for.
TEST_F(LoadRecord, AMissingSampleFileTakesRateAndUnitAndClearsTheSamplesSilently)
{
    ShowSomething();
    const Snapshot before(*view);
    WriteBytes(ParameterFile(), LineWith("25000", "1000", "1", "0.05", "\xEE"));
    view->OnLoadRecord();
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_FALSE(window.NeedsPaint());
    EXPECT_EQ(view->m_dSampleRate, 25000.0);
    EXPECT_STREQ(view->m_szUnit, "\xA6\xC5");
    EXPECT_TRUE(std::all_of(view->m_dSamples.All().begin(), view->m_dSamples.All().end(),
                            [](double s) { return s == 0.0; }));
    EXPECT_EQ(view->m_nHop, before.hop);
    EXPECT_EQ(view->m_nBlockIndex, before.blockIndex);
    EXPECT_EQ(view->m_nDataState, before.dataState);
    EXPECT_TRUE(std::equal(before.matrix.begin(), before.matrix.end(), MatrixCells(view->m_dSpectrogram).begin()));
}

// Records that cannot be used: each is refused with a message naming the
// file, and the view stays exactly as it was.
struct RefusedCase {
    // `sampleBytes` is independent of the block count in `line`, so a case can make the two
    // disagree. In the cases about the parameter file it matches the line where the line gives a
    // usable count, which leaves the parameter as the reason for the refusal.
    const char* name;
    std::string line;
    int sampleBytes;       // of the sample file
    const char* message;   // a part of the message
    bool namesSampleFile;
};

class RefusedRecord : public LoadRecord, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedRecord, ChangesNothing)
{
    const RefusedCase& c = GetParam();
    ShowSomething();
    const Snapshot before(*view);
    // Bytes of 1 make each sample 257 counts, not zero, so a refused load that had copied any
    // samples would differ from the picture set up before.
    WriteRecord(c.line, std::string(static_cast<std::size_t>(c.sampleBytes), '\x01'));
    view->OnLoadRecord();

    ASSERT_EQ(ui.Messages().size(), 1u);
    const std::string& text = ui.Messages()[0].text;
    EXPECT_NE(text.find(c.message), std::string::npos) << text;
    const std::string file = (c.namesSampleFile ? SampleFile() : ParameterFile()).string();
    EXPECT_NE(text.find(file), std::string::npos) << text;
    EXPECT_NE(text.find("记录未调入"), std::string::npos) << text;
    EXPECT_TRUE(Snapshot(*view) == before);
    EXPECT_FALSE(window.NeedsPaint());
}

// The extreme numbers are chosen by what doubles can hold. 1e-200 squared underflows to 0. 1e-160
// squared is about 1e-320, still above zero, but dividing by it overflows. A rate of 1e308
// overflows when doubled, and 1 / 1e-320 is infinite. 1200 blocks need 1228800 bytes even though
// no more than 1024000 are loaded, so a file of 1024000 is refused. 2147483647 blocks need about
// 2.2e12 bytes, which does not fit in 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Records, RefusedRecord,
    ::testing::Values(
        RefusedCase{"NotTheFormat", "hello", 1000 * kBlockBytes, "参数文件格式不对（采样频率）", false},
        RefusedCase{"MissingComma", "50000.0,668,1000,0,1,1.0 1,0.05,\"V\"", 1000 * kBlockBytes,
                    "参数文件格式不对（程控倍数）", false},
        RefusedCase{"NoUnit", "50000.0,668,1000,0,1,1.0,1,0.05,", 1000 * kBlockBytes, "（单位）", false},
        RefusedCase{"OneBlock", LineWith("50000", "1", "1", "0.05", "V"), kBlockBytes, "1 块", false},
        RefusedCase{"NoBlocks", LineWith("50000", "0", "1", "0.05", "V"), 0, "0 块", false},
        RefusedCase{"NegativeBlocks", LineWith("50000", "-5", "1", "0.05", "V"), 0, "-5 块", false},
        RefusedCase{"GainZero", LineWith("50000", "1000", "0", "0.05", "V"), 1000 * kBlockBytes,
                    "程控倍数或标定值不对", false},
        RefusedCase{"CalibrationZero", LineWith("50000", "1000", "1", "0.0", "V"), 1000 * kBlockBytes,
                    "程控倍数或标定值不对", false},
        RefusedCase{"CalibrationInfinite", LineWith("50000", "1000", "1", "inf", "V"), 1000 * kBlockBytes,
                    "参考值 inf", false},
        RefusedCase{"GainNotANumber", LineWith("50000", "1000", "nan", "0.05", "V"), 1000 * kBlockBytes,
                    "参考值 nan", false},
        RefusedCase{"CalibrationNegative", LineWith("50000", "1000", "1", "-0.05", "V"), 1000 * kBlockBytes,
                    "程控倍数或标定值不对", false},
        RefusedCase{"GainNegative", LineWith("50000", "1000", "-2", "0.05", "V"), 1000 * kBlockBytes,
                    "程控倍数或标定值不对", false},
        RefusedCase{"TinyProductUnderflowsToZero", LineWith("50000", "1000", "1e-200", "1e-200", "V"),
                    1000 * kBlockBytes, "程控倍数或标定值不对", false},
        RefusedCase{"TinyProductGivesInfiniteLevels", LineWith("50000", "1000", "1e-160", "1e-160", "V"),
                    1000 * kBlockBytes, "程控倍数或标定值不对", false},
        RefusedCase{"HugeProductGivesLevelsOfMinusInfinity", LineWith("50000", "1000", "1e150", "1e150", "V"),
                    1000 * kBlockBytes, "参考值 1e+300", false},
        RefusedCase{"RateWithInfiniteFrequencies", LineWith("1e308", "1000", "1", "0.05", "V"), 1000 * kBlockBytes,
                    "采样频率不对（1e+308）", false},
        RefusedCase{"RateWithInfiniteTimes", LineWith("1e-320", "1000", "1", "0.05", "V"), 1000 * kBlockBytes,
                    "采样频率不对", false},
        RefusedCase{"RateZero", LineWith("0", "1000", "1", "0.05", "V"), 1000 * kBlockBytes,
                    "采样频率不对（0）", false},
        RefusedCase{"RateNegative", LineWith("-50000", "1000", "1", "0.05", "V"), 1000 * kBlockBytes,
                    "采样频率不对", false},
        RefusedCase{"SampleFileOneByteShort", kExampleLine, 1000 * kBlockBytes - 1,
                    "样本文件太短（1000 块要 1024000 字节，文件只有 1023999 字节）", true},
        RefusedCase{"SampleFileEmpty", kExampleLine, 0, "样本文件太短", true},
        RefusedCase{"TwelveHundredBlocksMapMoreThanTheyLoad", LineWith("50000", "1200", "1", "0.05", "V"),
                    1000 * kBlockBytes, "1200 块要 1228800 字节", true},
        RefusedCase{"MoreBlocksThanAnyFile", LineWith("50000", "2147483647", "1", "0.05", "V"),
                    1000 * kBlockBytes, "2147483647 块要", true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(LoadRecord, AParameterFileLongerThanALineCanBeIsRefused)
{
    ShowSomething();
    const Snapshot before(*view);
    // The line is valid up to the added blanks, and the sample file has the full 1024000 bytes, so
    // the length of the parameter file is the one thing left to refuse.
    WriteRecord(std::string(kExampleLine) + std::string(70000, ' '), std::string(1024000, '\0'));
    view->OnLoadRecord();
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, "参数文件不能读：" + ParameterFile().string() + "\r\n记录未调入。");
    EXPECT_TRUE(Snapshot(*view) == before);
}

// Only a parameter file that is not there is "not found"; any other that
// cannot be opened is refused with the system's reason.
struct OpenFailureCase {
    const char* name;
    // Puts something, or nothing, where the parameter file should be. It runs when the folder
    // exists and is still empty.
    void (*make)(const std::filesystem::path& parameterFile);
    const char* reason;   // null: the file is missing
};

class ParameterFileOpen : public LoadRecord, public ::testing::WithParamInterface<OpenFailureCase> {};

TEST_P(ParameterFileOpen, SaysWhyItCannotBeOpened)
{
    std::filesystem::create_directories(Folder());
    GetParam().make(ParameterFile());
    view->OnLoadRecord();
    ASSERT_EQ(ui.Messages().size(), 1u);
    const std::string path = ParameterFile().string();
    EXPECT_EQ(ui.Messages()[0].text, GetParam().reason
                  ? "参数文件不能打开：" + path + "（" + GetParam().reason + "）\r\n记录未调入。"
                  : "找不到文件 " + path);
}

// In "DataPathIsAFile" the folder itself becomes a file, so the system reports a path component
// that is not a directory; this still counts as not found. The link's target is its own bare name,
// resolved in its own folder, so following it never ends and the system gives up.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParameterFileOpen,
    ::testing::Values(
        OpenFailureCase{"Missing", [](const std::filesystem::path&) {}, nullptr},
        OpenFailureCase{"DataPathIsAFile",
                        [](const std::filesystem::path& p) {
                            // remove() deletes a folder only when it is empty, which it is at this
                            // point.
                            std::filesystem::remove(p.parent_path());
                            WriteBytes(p.parent_path(), "x");
                        },
                        nullptr},
        OpenFailureCase{"Folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); },
                        "不是普通文件"},
        OpenFailureCase{"LinkToItself",
                        [](const std::filesystem::path& p) { std::filesystem::create_symlink(p.filename(), p); },
                        "符号链接太多层"}),
    [](const auto& p) { return std::string(p.param.name); });

// With every descriptor in use, the file is there but cannot be opened. Only
// the reading runs so: the sanitizers' checks open files of their own.
TEST_F(LoadRecord, AParameterFileWithoutAFreeDescriptorIsNotCalledMissing)
{
    WriteRecord(kExampleLine, Tone(512000, 64, 3277));
    const TestRecordId id = RecordIdOf(*view);
    // dup returns the lowest free descriptor number, and closing it makes that number free again.
    // If 0 to 4 are open, `next` is 5, and a limit of 5 allows just those already in use, so the
    // next open fails.
    const int next = dup(0);
    ASSERT_GE(next, 0);
    close(next);
    rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
    rlimit tight = old;
    // Just the soft limit is lowered. The hard limit stays, so the old value can be put back
    // without special rights.
    tight.rlim_cur = static_cast<rlim_t>(next);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    const OpenedRecord record = OpenRecord(id, *card);
    // The limit is restored before anything is checked, because a failing expectation may itself
    // need to open files.
    setrlimit(RLIMIT_NOFILE, &old);

    EXPECT_EQ(record.outcome, OpenedRecord::Outcome::Refused);
    EXPECT_EQ(record.message,
              "参数文件不能打开：" + ParameterFile().string() + "（打开的文件太多）\r\n记录未调入。");
}

// Opening a FIFO for reading would wait for a writer; neither file may.
TEST_F(LoadRecord, FifosInPlaceOfTheFilesDoNotBlock)
{
    std::filesystem::create_directories(Folder());
    ASSERT_EQ(mkfifo(ParameterFile().c_str(), 0600), 0);
    view->OnLoadRecord();
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text,
              "参数文件不能打开：" + ParameterFile().string() + "（不是普通文件）\r\n记录未调入。");

    std::filesystem::remove(ParameterFile());
    // With a good parameter file in place the second load gets as far as the sample file, which is
    // now the FIFO.
    WriteBytes(ParameterFile(), kExampleLine);
    ASSERT_EQ(mkfifo(SampleFile().c_str(), 0600), 0);
    view->OnLoadRecord();
    EXPECT_EQ(ui.Messages().size(), 1u);   // as a missing sample file: no message
    // No picture was shown before, and neither attempt may leave the view claiming one.
    EXPECT_EQ(view->m_nDataState, DATA_NONE);
}

TEST_F(LoadRecord, AFailedLoadAfterAGoodOneKeepsTheGoodPicture)
{
    WriteRecord(kExampleLine, Tone(512000, 64, 3277));
    view->OnLoadRecord();
    const Snapshot loaded(*view);
    // 1000 samples are 2000 bytes where the parameter file asks for 1024000. The parameter file is
    // still good, so the refusal must come before its values reach the view.
    WriteBytes(SampleFile(), Tone(1000, 64, 3277));   // now too short
    view->OnLoadRecord();
    EXPECT_EQ(ui.Messages().size(), 1u);
    EXPECT_TRUE(Snapshot(*view) == loaded);
}

// A card driver that cuts the sample file short while it converts the
// samples, as another program rewriting the record at that moment would.
class CuttingCard : public drivers::SimulatedCard {
public:
    CuttingCard(const std::string& tableDirectory, std::filesystem::path victim)
        : SimulatedCard(tableDirectory), m_victim(std::move(victim))
    {
    }
    int ConvertRecordSamples(int formatCode, double* out, const void* raw, int count, int one,
                             int* unused1, int* unused2) override
    {
        // The cut comes before the conversion reads `raw`. If `raw` were a mapping of the file,
        // touching pages beyond its new end would kill the process with SIGBUS; a copy in memory
        // is not affected.
        std::filesystem::resize_file(m_victim, 0);
        return SimulatedCard::ConvertRecordSamples(formatCode, out, raw, count, one, unused1, unused2);
    }

private:
    std::filesystem::path m_victim;
};

// The samples were read before the file changed: the load is whole.
TEST_F(LoadRecord, ASampleFileCutShortDuringTheConversionLoadsWhatWasRead)
{
    WriteRecord(kExampleLine, Tone(512000, 64, 3277));
    // The view was made with the old card, which the next assignment destroys, so the view goes
    // first. The new card must then be given to the host before the new view is built from it.
    view.reset();
    card = std::make_unique<CuttingCard>(dir.Path().string(), SampleFile());
    host.SetDevices(card.get(), &kit);
    view = std::make_unique<CPELView>(host);
    view->AttachWindow(&window);
    view->m_settings.m_strDataPath = Folder().string();
    view->OnLoadRecord();
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(view->m_nDataState, DATA_READY);
    EXPECT_NEAR(view->m_dSamples.All()[4], 3277 / kCountsPerMv, 1e-9);   // the first crest of the tone
}

// Another program cuts the sample file and writes it again, over and over,
// while it is loaded: every load is whole or refused with a message.
TEST_F(LoadRecord, ASampleFileThatKeepsChangingLoadsWholeOrIsRefused)
{
    const std::string whole = Tone(512000, 64, 3277);
    WriteRecord(kExampleLine, whole);
    std::atomic<bool> done{false};
    std::thread rewriter([&] {
        while (!done.load()) {
            std::filesystem::resize_file(SampleFile(), 0);
            // Adding std::ios::in opens the existing file without truncating or creating it. The
            // resize before it has emptied the file, so a load can meet any length from 0 up to
            // the full 1024000 bytes.
            std::ofstream(SampleFile(), std::ios::binary | std::ios::in) << whole;
        }
    });
    int refused = 0;
    for (int i = 0; i < 100; ++i) {
        // The state is cleared each time, since a refused load leaves it alone and READY from an
        // earlier round would look like success.
        view->m_nDataState = DATA_NONE;
        view->OnLoadRecord();
        if (view->m_nDataState == DATA_READY)
            continue;
        ++refused;
        // One message per refusal, and none from the loads that succeeded, keeps the two counts
        // equal throughout.
        ASSERT_EQ(ui.Messages().size(), static_cast<std::size_t>(refused)) << i;
        const std::string& text = ui.Messages().back().text;
        // The file may be too short already when its size is checked, or lose its end between that
        // check and the reading. Each has its own message.
        EXPECT_TRUE(text.find("样本文件太短") != std::string::npos || text.find("样本文件在调入时变短了") != std::string::npos)
            << text;
    }
    done = true;
    rewriter.join();
}

} // namespace

namespace {

// The window loads a record as a batch picture does, into the same kind of
// signal: samples, matrix, rate, unit and reference alike.
TEST_F(LoadRecord, TheWindowAndABatchLoadTheSameSignal)
{
    WriteRecord(LineWith("40000", "700", "2", "0.05", "V"), Tone(358400, 37, 2000));
    view->OnCommand(57601);
    ASSERT_TRUE(ui.Messages().empty());

    const auto batch = std::make_unique<Signal>();
    std::vector<std::string> notices;
    // An empty string means success; any other result is the reason for the failure.
    ASSERT_EQ(LoadRecordSignal(RecordIdOf(*view), *card, *batch, notices), "");
    EXPECT_TRUE(notices.empty());

    const Signal& shown = view->m_signal;
    EXPECT_EQ(shown.sampleRate, 40000.0);
    EXPECT_EQ(shown.sampleRate, batch->sampleRate);
    EXPECT_EQ(shown.Unit(), batch->Unit());
    EXPECT_EQ(shown.reference, batch->reference);
    // 700 blocks x 512 samples. Fixing the count and the rate to known values as well keeps two
    // equally empty signals from passing as the same.
    EXPECT_EQ(shown.sampleCount, 358400);
    EXPECT_EQ(shown.sampleCount, batch->sampleCount);
    EXPECT_EQ(shown.samples.m_nHop, batch->samples.m_nHop);
    EXPECT_TRUE(std::ranges::equal(shown.samples.All(), batch->samples.All()));
    // The 500 columns shown; the spare ones are a run's.
    EXPECT_TRUE(std::ranges::equal(MatrixCells(shown.spectrogram).first(kColumns * kLines),
                                   MatrixCells(batch->spectrogram).first(kColumns * kLines)));
}

} // namespace
