// "pel-cli render --span T0,T1": the same pictures as --start, --pages and
// --overview where they do the same work, byte for byte; short columns
// against numpy's transforms of the very frames; the refusals.

#include "support/AudioFiles.h"
#include "RenderRun.h"
#include "support/Shell.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr int kRate = 8000;
constexpr long kPage = 512000;
// Two pages and a half, and a length that 500 does not divide.
constexpr long kLong = 1300123;
constexpr char kDate[] = " --date '2024-03-05 09:08:07'";

// A sweep over noise: each column differs from its neighbours.
AudioSignal SweepInNoise(int rate)
{
    const auto random = std::make_shared<std::mt19937>(28);
    return [random, rate](int, long frame) {
        const double t = static_cast<double>(frame) / rate;
        const double noise = std::uniform_real_distribution<double>(-0.01, 0.01)(*random);
        return 0.3 * std::sin(2.0 * std::numbers::pi * (200.0 + 10.0 * t) * t) + noise;
    };
}

// The seconds of a sample, printed so that they turn back into it.
std::string SecondsOf(long sample, int rate)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", static_cast<double>(sample) / rate);
    return text;
}

class RenderSpan : public ::testing::Test {
protected:
    TempCurrentDir dir;

    void SetUp() override { WriteAudioFile("long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, kRate, 1, kLong, SweepInNoise(kRate)); }

    // The picture and the table of a run, with its options, as name.bmp and name.csv.
    static void Draw(const std::string& options, const std::string& name)
    {
        const Outcome run = Render("long.wav " + options + " -o " + name + ".bmp --csv " + name + ".csv" + kDate);
        ASSERT_EQ(run.status, 0) << options << ": " << run.err;
    }
    static void ExpectSame(const std::string& a, const std::string& b)
    {
        EXPECT_EQ(ReadText(a + ".bmp"), ReadText(b + ".bmp")) << a << " and " << b;
        EXPECT_EQ(ReadText(a + ".csv"), ReadText(b + ".csv")) << a << " and " << b;
    }
};

// 64 s at 8 kHz are 512000 samples: one frame a column, as a page has them.
TEST_F(RenderSpan, APagesWorthIsThePictureOfStartThere)
{
    const long first = 300001;
    Draw("--start " + SecondsOf(first, kRate), "start");
    Draw("--span " + SecondsOf(first, kRate) + "," + SecondsOf(first + kPage, kRate), "span");
    ExpectSame("start", "span");
    Draw("--start 7 --window hann --scale log", "chosenStart");
    Draw("--span 7,71 --window hann --scale log", "chosenSpan");
    ExpectSame("chosenStart", "chosenSpan");
}

TEST_F(RenderSpan, EachPageIsTheSpanOfThatPage)
{
    const Outcome run = Render(std::string("long.wav --pages -o pages --csv pages") + kDate);
    ASSERT_EQ(run.status, 0) << run.err;
    Draw("--span 64,128", "second");
    ExpectSame("pages/long-0002", "second");
    // The last page ends at the file's end.
    Draw("--span " + SecondsOf(kLong - kPage, kRate) + ",end", "last");
    ExpectSame("pages/long-0003", "last");
}

struct OverviewCase {
    const char* name;
    const char* overview;
    const char* span;
};

void PrintTo(const OverviewCase& c, std::ostream* out) { *out << c.name; }

class RenderSpanOverview : public RenderSpan, public ::testing::WithParamInterface<OverviewCase> {};

TEST_P(RenderSpanOverview, IsTheSpanOfTheWholeFile)
{
    const OverviewCase& c = GetParam();
    Draw(c.overview, "overview");
    Draw(c.span, "span");
    ExpectSame("overview", "span");
}

INSTANTIATE_TEST_SUITE_P(
    Summaries, RenderSpanOverview,
    ::testing::Values(OverviewCase{"Mean", "--overview", "--span 0,end"},
                      OverviewCase{"Max", "--overview max", "--span 0,end --summary max"},
                      OverviewCase{"EndInSeconds", "--overview", "--span 0,162.515375"},   // 1300123 / 8000
                      OverviewCase{"MaxWithHann", "--overview max --window hann", "--span 0,end --summary max --window hann"}),
    [](const auto& param) { return std::string(param.param.name); });

// numpy's transforms of the frames each column must be: classic levels,
// 2 |X| / 1024 re 1 mV, the mean's line once; the file read by Python's
// own reader. Prints "ok", or what differs.
const char kOracle[] = R"PY(
import sys, wave, csv
import numpy as np

path, table, first, hop, summed = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
with wave.open(path) as w:
    rate = w.getframerate()
    x = np.frombuffer(w.readframes(w.getnframes()), dtype='<i2') / 32768.0 * 140.0
x = np.concatenate([x, np.zeros(1024)])   # past the end: zeros
rows = list(csv.reader(open(table, newline='')))
t = np.array([[float(v) for v in r] for r in rows[1:]])

def power(start):
    spectrum = np.abs(np.fft.rfft(x[start:start + 1024]))[:407] * 2 / 1024
    spectrum[0] /= 2
    return spectrum ** 2

# A column of `summed` frames holds their mean power, frames spread over its stretch.
starts = [[first + k * hop + i * (hop - 1024) // max(summed - 1, 1) for i in range(summed)] for k in range(500)]
levels = np.array([10 * np.log10(np.mean([power(s) for s in column], axis=0)) for column in starts])
worst = np.max(np.abs(t[:, 1:] - levels))
times = (first + np.arange(500) * hop) / rate
if worst > 0.0051 or np.max(np.abs(t[:, 0] - times)) > 1e-9:
    print('differs by', worst, 'dB; times by', np.max(np.abs(t[:, 0] - times))); sys.exit(1)
print('ok')
)PY";

struct OracleCase {
    const char* name;
    long first;
    long count;   // samples in the span
    int hop;      // samples a column
    int frames;   // summed in a column
};

void PrintTo(const OracleCase& c, std::ostream* out) { *out << c.name; }

class RenderSpanOracle : public RenderSpan, public ::testing::WithParamInterface<OracleCase> {};

TEST_P(RenderSpanOracle, EachColumnIsItsFramesAsNumpyTransformsThem)
{
    const OracleCase& c = GetParam();
    const std::string end = c.first + c.count == kLong ? "end" : SecondsOf(c.first + c.count, kRate);
    Draw("--span " + SecondsOf(c.first, kRate) + "," + end, "span");
    std::ofstream("oracle.py") << kOracle;
    // Debian's interpreter, which python3-numpy serves, whatever python3 comes first on PATH.
    const CommandOutcome oracle = RunCommandApart("/usr/bin/python3 oracle.py long.wav span.csv " + std::to_string(c.first)
                                                  + " " + std::to_string(c.hop) + " " + std::to_string(c.frames));
    EXPECT_EQ(oracle.out, "ok\n") << oracle.err;
}

INSTANTIATE_TEST_SUITE_P(
    Columns, RenderSpanOracle,
    ::testing::Values(
        // 500 samples: a sample a column, the frames overlapping by 1023.
        OracleCase{"OneSampleAColumn", 123457, 500, 1, 1},
        // 700 samples: the columns step by 1, the 200 left over go to no column.
        OracleCase{"ARoundedDownStep", 200000, 700, 1, 1},
        OracleCase{"ATenthOfAFrame", 654321, 51200, 102, 1},
        // The file's last 0.1 s: the late frames reach past its end, into zeros.
        OracleCase{"ToTheFilesEnd", kLong - 800, 800, 1, 1},
        // Two frames a column, one at its start and one ending at its end.
        OracleCase{"TwoFramesAColumn", 40000, 1024000, 2048, 2},
        OracleCase{"ThreeOverlappingFrames", 77, 1250000, 2500, 3}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(RenderSpan, TheShortColumnsOfAChosenFrameStartAtTheirColumns)
{
    // --fft 256: 128 000 samples are a frame a column at 256 each, as --hop 256 from the same start.
    Draw("--span 10,26 --fft 256", "span");
    Draw("--start 10 --fft 256 --hop 256", "hop");
    ExpectSame("span", "hop");
}

// Long columns of a chosen frame sum up its frames row by row: the maximum
// is nowhere below the mean, and a steady tone reads its level in both.
TEST_F(RenderSpan, LongColumnsOfAChosenFrameSumUpTheirFramesByRow)
{
    WriteAudioFile("tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, kRate, 1, kLong, Tone(1000.0, -6.0, kRate));
    for (const std::string summary : {"mean", "max"}) {
        const Outcome run = Render("tone.wav --span 10,150 --fft 2048 --window hann --fmin 500 --fmax 1500 --summary "
                                   + summary + " --csv " + summary + ".csv -o " + summary + ".bmp");
        ASSERT_EQ(run.status, 0) << run.err;
    }
    const auto mean = CsvRows("mean.csv");
    const auto max = CsvRows("max.csv");
    ASSERT_EQ(mean.size(), 501u);
    EXPECT_EQ(mean[0][1], "500");
    EXPECT_EQ(mean[0][407], "1500");
    EXPECT_EQ(mean[1][0], "10");
    for (std::size_t k = 1; k <= 500; ++k)
        for (std::size_t r = 1; r <= 407; ++r)
            ASSERT_GE(std::stod(max[k][r]) + 0.01, std::stod(mean[k][r])) << "column " << k << ", row " << r;
    // 1000 Hz is row 204 of 407 from 500 to 1500 Hz: 70.17 mV, 36.92 dB re 1 mV.
    for (std::size_t k = 1; k <= 500; k += 99) {
        EXPECT_NEAR(std::stod(mean[k][204]), 36.92, 0.05) << "column " << k;
        EXPECT_NEAR(std::stod(max[k][204]), 36.92, 0.05) << "column " << k;
    }
}

struct BadSpan {
    const char* name;
    const char* args;
    int status;
    const char* message;
};

void PrintTo(const BadSpan& c, std::ostream* out) { *out << c.name; }

class RenderSpanRefused : public RenderSpan, public ::testing::WithParamInterface<BadSpan> {};

TEST_P(RenderSpanRefused, WithItsReason)
{
    const BadSpan& c = GetParam();
    const Outcome run = Render(std::string("--language 1 ") + c.args);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_FALSE(std::ifstream("out.bmp").good());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RenderSpanRefused,
    ::testing::Values(
        BadSpan{"EndBeforeStart", "long.wav --span 5,4 -o out.bmp", 2, "--span: T1 must be after T0: 5,4"},
        BadSpan{"EmptySpan", "long.wav --span 5,5 -o out.bmp", 2, "--span: T1 must be after T0: 5,5"},
        BadSpan{"Negative", "long.wav --span -1,4 -o out.bmp", 2, "--span: T0 must be 0 or more: -1,4"},
        BadSpan{"OneNumber", "long.wav --span 5 -o out.bmp", 2,
                "--span: expected T0,T1 in seconds from the file's start, e.g. 60,70 (or T0,end): 5"},
        BadSpan{"NotANumber", "long.wav --span 1,two -o out.bmp", 2, "--span: expected T0,T1"},
        BadSpan{"EndPastTheFile", "long.wav --span 100,200 -o out.bmp", 2,
                "long.wav: --span: T1 200 s is past the end of the file (162.515375 s); T0,end ends at its end"},
        BadSpan{"StartPastTheFile", "long.wav --span 170,end -o out.bmp", 2,
                "long.wav: --span: T0 170 s is past the end of the file (162.515375 s)"},
        BadSpan{"FewerSamplesThanColumns", "long.wav --span 1,1.05 -o out.bmp", 2,
                "--span: 0.05 s holds 400 samples; a span takes at least 500, one a column"},
        BadSpan{"WithHop", "long.wav --span 1,9 --hop 64 -o out.bmp", 2,
                "--span and --hop exclude each other: the span sets the columns, 500 over its samples"},
        BadSpan{"WithStart", "long.wav --span 1,9 --start 3 -o out.bmp", 2, "--span and --start exclude each other"},
        BadSpan{"WithPages", "long.wav --span 1,9 --pages -o out.bmp", 2, "--span and --pages exclude each other"},
        BadSpan{"WithOverview", "long.wav --overview --span 1,9 -o out.bmp", 2,
                "--span and --overview exclude each other"},
        BadSpan{"SummaryAlone", "long.wav --summary max -o out.bmp", 2, "--summary goes with --span"},
        BadSpan{"SummaryOfAnotherWord", "long.wav --span 0,end --summary median -o out.bmp", 2,
                "--summary: expected mean or max: median"},
        BadSpan{"TimePanelOfLongColumns", "long.wav --span 0,end --time-panel -o out.bmp", 2,
                "--time-panel: the span's columns are longer than a frame"}),
    [](const auto& param) { return std::string(param.param.name); });

// The time panel of short columns shows the samples of the cursor column's frame.
TEST_F(RenderSpan, ShortColumnsTakeTheTimePanel)
{
    const Outcome run = Render("long.wav --span 3,4 --time-panel -o panel.bmp");
    EXPECT_EQ(run.status, 0) << run.err;
}

} // namespace
