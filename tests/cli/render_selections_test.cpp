// "pel-cli render" with boxes: their measurements against an outside
// oracle (numpy, given the same frames as the picture's CSV shows them),
// their tables read back, and the boxes that are refused.

#include "RenderRun.h"
#include "support/AudioFiles.h"
#include "support/Shell.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>

namespace {

// The oracle: the frames of the picture (their starts from the CSV's times)
// weighted by the periodic Hann window, their power in rows 0 .. 406 (bin r
// at r fs / 1024); the measurements of the box by their formulas, printed
// as NAME=VALUE lines.
const char kOracle[] = R"PY(
import sys, wave, csv
import numpy as np

wav, table, t0, t1, f0, f1 = sys.argv[1], sys.argv[2], *map(float, sys.argv[3:7])
with wave.open(wav) as w:
    fs = w.getframerate()
    x = np.frombuffer(w.readframes(w.getnframes()), dtype='<i2') / 32768.0 * 140.0
rows = list(csv.reader(open(table, newline='')))
times = np.array([float(r[0]) for r in rows[1:]])
n = 1024
starts = np.rint(times * fs).astype(int)
hann = 0.5 - 0.5 * np.cos(2 * np.pi * np.arange(n) / n)
frames = np.array([np.pad(x[s:s + n], (0, max(0, s + n - len(x)))) * hann for s in starts])
amplitude = np.abs(np.fft.rfft(frames, axis=1))[:, :407] * 2 / hann.sum()
amplitude[:, 0] /= 2
power = amplitude ** 2
levels = 10 * np.log10(power)
csvLevels = np.array([[float(v) for v in r[1:]] for r in rows[1:]])
if np.max(np.abs(csvLevels - levels)) > 0.0051:
    print('not the same frames: the levels differ by', np.max(np.abs(csvLevels - levels))); sys.exit(1)
hz = np.arange(407) * fs / n
cols = (times >= t0) & (times < t1)
band = (hz >= f0) & (hz < f1)
box = power[np.ix_(cols, band)]
total = box.sum()
def share(p, q, at):
    return at[np.argmax(np.cumsum(p) >= q * total)]
overFreq, overTime = box.sum(axis=0), box.sum(axis=1)
ct, fr = times[cols], hz[band]
k, r = np.unravel_index(np.argmax(box), box.shape)
row = np.flatnonzero(band)[r]
a, b, c = levels[np.flatnonzero(cols)[k], row - 1:row + 2]
out = {
    'Peak Freq (Hz)': fr[r], 'Peak Time (s)': ct[k], 'Peak Power (dB)': 10 * np.log10(box[k, r]),
    'Peak Freq Interp (Hz)': hz[row] + 0.5 * (a - c) / (a - 2 * b + c) * fs / n,
    'Center Freq (Hz)': share(overFreq, 0.5, fr), 'Freq 5% (Hz)': share(overFreq, 0.05, fr),
    'Freq 95% (Hz)': share(overFreq, 0.95, fr), 'Center Time (s)': share(overTime, 0.5, ct),
    'Time 5% (s)': share(overTime, 0.05, ct), 'Time 95% (s)': share(overTime, 0.95, ct),
    'Energy (dB)': 10 * np.log10(total), 'Avg Power (dB)': 10 * np.log10(total / box.size),
    'hop (s)': times[1] - times[0],
}
for name, value in out.items():
    print(f'{name}={value!r}')
)PY";

using Row = std::map<std::string, std::string>;

// The lines of a selection table, each by its header's names.
std::vector<Row> TableRows(const std::string& text)
{
    // The first line gives the column names and each later line becomes a map from name to cell.
    // Text without a data line gives no rows.
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    std::vector<std::string> header;
    std::istringstream names(line);
    for (std::string name; std::getline(names, name, '\t');)
        header.push_back(name);
    std::vector<Row> rows;
    while (std::getline(in, line)) {
        Row row;
        std::size_t start = 0;
        for (const std::string& name : header) {
            // The line is cut by hand because getline on a stream would lose an empty last cell.
            // With columns A, B and C, the line "1", tab, tab gives A = "1" and two empty strings.
            const std::size_t tab = line.find('\t', start);
            row[name] = line.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
            // Once the cells run out, start stays at the line's end, where substr gives an empty
            // string instead of throwing. A short line therefore reads as empty cells, and cells
            // beyond the header are dropped.
            start = tab == std::string::npos ? line.size() : tab + 1;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// The oracle's NAME=VALUE lines.
std::map<std::string, double> OracleValues(const std::string& out)
{
    // Each line is split at its first '=', and lines without one are passed over. A value that
    // does not begin with a number makes stod throw.
    std::map<std::string, double> values;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (const std::size_t at = line.find('='); at != std::string::npos)
            values[line.substr(0, at)] = std::stod(line.substr(at + 1));
    return values;
}

// A missing column is reported as a failure here. An empty cell is not, but both come back as NaN,
// which fails whatever EXPECT_NEAR, EXPECT_GE or EXPECT_LT it is given to.
double Number(const Row& row, const std::string& name)
{
    // find, not operator[], since the row is const and a missing name must be told apart from an
    // empty cell.
    const auto at = row.find(name);
    EXPECT_NE(at, row.end()) << name;
    return at == row.end() || at->second.empty() ? std::nan("") : std::stod(at->second);
}

// Measures one box twice, by the program and by the numpy script, and compares the two.
// MeasuredBox must run first, as it fills the oracle's map that ExpectTheOraclesValues reads.
class RenderSelections : public ::testing::Test {
protected:
    TempCurrentDir dir;

    // The table render writes for one box, the CSV of the same picture
    // beside it for the oracle, whose values come back.
    Row MeasuredBox(const std::string& wav, const std::string& box, std::map<std::string, double>& oracle)
    {
        // The Hann window is asked for because the oracle computes with it. "--table -" sends the
        // table to standard output, where run.out picks it up, and p.csv gives the oracle the
        // times of the columns.
        const Outcome run = Render(wav + " --window hann --select " + box + " --table - --csv p.csv -o p.png");
        EXPECT_EQ(run.status, 0) << run.err;
        const std::vector<Row> rows = TableRows(run.out);
        // EXPECT and not ASSERT: the fatal form returns without a value, which a function that
        // returns a Row cannot do.
        EXPECT_EQ(rows.size(), 1u) << run.out;
        // The unnamed stream is closed at the end of this statement, so the script is complete on
        // disk before Python starts.
        std::ofstream("oracle.py") << kOracle;
        // The script takes the four bounds as separate arguments: "0.8,1.8,1000,3000" becomes "0.8
        // 1.8 1000 3000".
        std::string spaced = box;
        std::replace(spaced.begin(), spaced.end(), ',', ' ');
        // Debian's interpreter, which python3-numpy serves, whatever python3 comes first on PATH.
        const CommandOutcome answer = RunCommandApart("/usr/bin/python3 oracle.py " + wav + " p.csv " + spaced);
        // The script ends with status 1 when its own levels differ from the CSV's by more than
        // 0.0051 dB. That would mean different frames, and comparing measurements would say
        // nothing.
        EXPECT_EQ(answer.status, 0) << answer.out << answer.err;
        oracle = OracleValues(answer.out);
        // An empty row lets the caller's checks fail in the ordinary way; front() of an empty
        // vector is undefined.
        return rows.empty() ? Row{} : rows.front();
    }

    static void ExpectTheOraclesValues(const Row& row, const std::map<std::string, double>& oracle)
    {
        // Each tolerance is half a unit of the last decimal printed: 0.0005 for three decimals,
        // 5e-7 for six, 0.005 for two. The interpolated frequency gets 1e-6 more, for rounding in
        // the parabola.
        const struct {
            const char* name;
            double within;   // the table's decimals
        } columns[] = {
            {"Peak Freq (Hz)", 0.0005},    {"Peak Time (s)", 5e-7},       {"Peak Power (dB)", 0.005},
            {"Peak Freq Interp (Hz)", 0.0005 + 1e-6}, {"Center Freq (Hz)", 0.0005}, {"Freq 5% (Hz)", 0.0005},
            {"Freq 95% (Hz)", 0.0005},     {"Center Time (s)", 5e-7},     {"Time 5% (s)", 5e-7},
            {"Time 95% (s)", 5e-7},        {"Energy (dB)", 0.005},        {"Avg Power (dB)", 0.005},
        };
        for (const auto& column : columns) {
            // Checked first because at() would throw on a missing name. A failure ends this
            // function but not the test that called it.
            ASSERT_TRUE(oracle.contains(column.name)) << column.name;
            // The extra 1e-9 keeps a value that was rounded from exactly half a unit from failing
            // through floating-point error.
            EXPECT_NEAR(Number(row, column.name), oracle.at(column.name), column.within + 1e-9) << column.name;
        }
    }
};

constexpr int kBurstRate = 44100;

TEST_F(RenderSelections, AHannBurstReadsItsFrequencyWithinAHundredthOfABinAndItsDurationWithinAHop)
{
    // The fixed seed makes the noise the same in each run. Held by a shared pointer, the generator
    // stays a single one however often the lambda is copied.
    const auto random = std::make_shared<std::mt19937>(11);
    WriteAudioFile("burst.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, kBurstRate, 1, 3 * kBurstRate,
                   [random](int, long frame) {
                       const double t = static_cast<double>(frame) / kBurstRate;
                       // Noise of 0.001 is about 33 steps of a 16-bit sample. It keeps the frames
                       // outside the burst from being all zero, whose logarithm would be minus
                       // infinity in the oracle.
                       const double noise = std::normal_distribution<double>(0.0, 0.001)(*random);
                       // The burst lasts from 1.0 to 1.5 s, well inside the box from 0.8 to 1.8 s,
                       // so the box holds its whole energy.
                       return noise + (t >= 1.0 && t < 1.5 ? 0.5 * std::sin(2.0 * std::numbers::pi * 2000.0 * t) : 0.0);
                   });
    std::map<std::string, double> oracle;
    const Row row = MeasuredBox("burst.wav", "0.8,1.8,1000,3000", oracle);
    ExpectTheOraclesValues(row, oracle);
    const double bin = kBurstRate / 1024.0;   // 2000 Hz is 46.44 bins: between two
    // The allowance is 0.05 * 43.07 = 2.15 Hz. The nearest line, 46, lies at 1981.05 Hz, almost 19
    // Hz off, so the plain peak could not pass: the interpolation has to do its work.
    EXPECT_NEAR(Number(row, "Peak Freq Interp (Hz)"), 2000.0, 0.05 * bin);
    // The middle 90 % of the energy of a steady 0.5 s burst spans 0.45 s. Times are column starts,
    // so the result may be off by a hop.
    EXPECT_NEAR(Number(row, "Dur 90% (s)"), 0.45, oracle.at("hop (s)"));
    EXPECT_NEAR(Number(row, "Dur 90% (s)"), oracle.at("Time 95% (s)") - oracle.at("Time 5% (s)"), 1e-6);
    // The bounds come back as they were typed, without the fixed decimals that the measurements
    // have.
    EXPECT_EQ(row.at("Begin Time (s)"), "0.8");
    EXPECT_EQ(row.at("High Freq (Hz)"), "3000");
    EXPECT_EQ(row.at("View"), "Spectrogram 1");
}

// Tones on lines 32 and 64 (1500 and 3000 Hz at 48 kHz) of powers 1 and 3:
// the Hann window puts 1/6, 2/3 and 1/6 of each on its line and the two
// beside it. The running sum of the spectrum is 1/24 after line 31, 5/24
// after line 32 (5 % reached), 1/4 + 1/8 after line 63, 7/8 after line 64
// (half reached) and all of it after line 65 (95 %).
TEST_F(RenderSelections, TwoTonesOfKnownPowersPutTheCentreAndThePercentilesWhereTheirSharesSay)
{
    constexpr int kRate = 48000;
    const auto random = std::make_shared<std::mt19937>(5);
    WriteAudioFile("tones.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, kRate, 1, 2 * kRate, [random](int, long frame) {
        const double t = static_cast<double>(frame) / kRate;
        const double noise = std::normal_distribution<double>(0.0, 0.0005)(*random);
        // Power goes with the square of the amplitude: 0.1 and 0.1 * sqrt(3) give 0.01 and 0.03,
        // the 1 to 3 wanted.
        return noise + 0.1 * std::sin(2.0 * std::numbers::pi * 1500.0 * t)
            + 0.1 * std::sqrt(3.0) * std::sin(2.0 * std::numbers::pi * 3000.0 * t);
    });
    std::map<std::string, double> oracle;
    const Row row = MeasuredBox("tones.wav", "0.2,1.5,1000,4000", oracle);
    ExpectTheOraclesValues(row, oracle);
    EXPECT_EQ(row.at("Freq 5% (Hz)"), "1500.000");
    EXPECT_EQ(row.at("Center Freq (Hz)"), "3000.000");
    EXPECT_EQ(row.at("Freq 95% (Hz)"), "3046.875");
    EXPECT_EQ(row.at("BW 90% (Hz)"), "1546.875");
    EXPECT_EQ(row.at("Peak Freq (Hz)"), "3000.000");
    // The parabola through levels of 1/4, 1 and 1/4 has its vertex on the line.
    EXPECT_NEAR(Number(row, "Peak Freq Interp (Hz)"), 3000.0, 0.01);
}

// Adds a one-second tone at 48 kHz to the fixture, for the tests that are about files, options and
// refusals. The base is built before SetUp runs, so its member is ready when the tone is written.
class RenderSelectionFiles : public RenderSelections {
protected:
    void SetUp() override
    {
        WriteAudioFile("tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 1, 48000, Tone(1000.0, -6.0, 48000));
    }
};

TEST_F(RenderSelectionFiles, ATableAndLabelsWrittenAndReadAgainGiveTheSameBoxesAndAnnotations)
{
    // A box takes two lines: begin, end and annotation, then a backslash with the low and the high
    // frequency. The second annotation is not ASCII and 9000.25 has a fraction, so both must
    // survive the round trip.
    std::ofstream("in.txt") << "0.1\t0.4\tfirst call\n\\\t500\t1500\n0.5\t0.9\t第二\n\\\t2000\t9000.25\n";
    const Outcome first = Render("tone.wav --select 0.05,0.95,0,19000 --selections in.txt --table t1.txt "
                                 "--labels l1.txt -o p.png");
    ASSERT_EQ(first.status, 0) << first.err;
    const std::vector<Row> rows = TableRows(ReadText("t1.txt"));
    // The box of --select comes first and the two of the file follow in their order, hence the
    // annotations at 1 and 2.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].at("Annotation"), "first call");
    EXPECT_EQ(rows[2].at("Annotation"), "第二");
    EXPECT_EQ(rows[2].at("High Freq (Hz)"), "9000.25");
    // The box without an annotation keeps its trailing tab. The other two must come out byte for
    // byte as they were in in.txt.
    EXPECT_EQ(ReadText("l1.txt"), "0.05\t0.95\t\n\\\t0\t19000\n" + ReadText("in.txt"));

    // --selections takes either form, the table or the labels. Reading one and writing both again
    // must change nothing, so no digit or annotation is lost on the way.
    for (const char* file : {"t1.txt", "l1.txt"}) {
        const Outcome again = Render(std::string("tone.wav --selections ") + file + " --table t2.txt --labels l2.txt -o q.png");
        ASSERT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(ReadText("t2.txt"), ReadText("t1.txt")) << file;
        EXPECT_EQ(ReadText("l2.txt"), ReadText("l1.txt")) << file;
    }
}

TEST_F(RenderSelectionFiles, ABoxOverSilenceSaysSoAndLeavesItsMeasurementsEmpty)
{
    // Samples of exactly zero, with no noise: the total power is 0, so shares of it and its
    // logarithm have no value.
    WriteAudioFile("quiet.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 1, 48000, [](int, long) { return 0.0; });
    const Outcome run = Render("quiet.wav --select 0.1,0.5,100,2000 --table - -o p.png");
    // Silence is a remark on standard error, not a failure: the status stays 0 and the table is
    // still written.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "pel-cli render: quiet.wav: 选区 1：它里面没有信号（静音）：没有可测量的\n");
    const Outcome english = Render("--language 1 quiet.wav --select 0.1,0.5,100,2000 --table - -o p.png");
    EXPECT_EQ(english.err, "pel-cli render: quiet.wav: box 1: it holds no signal (silence): nothing to measure\n");
    // The language changes the messages, not the table, so a program that reads it need not know
    // the setting.
    EXPECT_EQ(english.out, run.out);
    EXPECT_EQ(run.out.find("nan"), std::string::npos) << run.out;
    const std::vector<Row> rows = TableRows(run.out);
    ASSERT_EQ(rows.size(), 1u);
    // The box's own bounds stay in its row; the cells that would need a signal are empty and not
    // "nan".
    EXPECT_EQ(rows[0].at("Low Freq (Hz)"), "100");
    EXPECT_EQ(rows[0].at("Energy (dB)"), "");
    EXPECT_EQ(rows[0].at("Peak Freq Interp (Hz)"), "");
}

// The picture of one second at 48 kHz: 500 columns 94 samples apart, from
// 0 to 0.97916... s, and rows up to 19031.25 Hz plus half a line.
TEST_F(RenderSelectionFiles, BoxesThatCannotBeMeasuredAreRefusedWithTheirNumberAndTheReason)
{
    // The limits in the messages follow from the picture: 500 * 94 / 48000 = 0.97916... s, and
    // 406.5 * 46.875 = 19054.6875 Hz. A box that lies partly inside, such as 0.5 to 1.5 s, is
    // refused and not cut to fit. Boxes are counted from 1 in the order given, so the good first
    // box of the first case makes the bad one box 2.
    const struct {
        const char* name;
        const char* args;
        const char* message;
    } cases[] = {
        {"T0 at T1", "--select 0.1,0.9,0,100 --select 0.5,0.5,0,100",
         "pel-cli render: tone.wav: box 2 refused: its begin time 0.5 s is not before its end time 0.5 s\n"},
        {"F0 above F1", "--select 0.1,0.5,300,100",
         "pel-cli render: tone.wav: box 1 refused: its low frequency 300 Hz is not below its high frequency 100 Hz\n"},
        {"beyond the stretch", "--select 0.5,1.5,0,100",
         "pel-cli render: tone.wav: box 1 refused: it lies outside the stretch analysed, 0 to 0.9791666666666666 s\n"},
        {"above the band", "--select 0.1,0.5,0,24000",
         "pel-cli render: tone.wav: box 1 refused: it lies outside the band analysed, 0 to 19054.6875 Hz\n"},
    };
    for (const auto& c : cases) {
        const Outcome run = Render(std::string("--language 1 tone.wav ") + c.args + " --table t.txt -o p.png");
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_EQ(run.err, c.message) << c.name;
        // One bad box stops the whole table, even when a good one precedes it.
        EXPECT_FALSE(std::filesystem::exists("t.txt")) << c.name;
    }
}

TEST_F(RenderSelectionFiles, BadBoxOptionsAreRefusedBeforeAnythingIsLoaded)
{
    std::ofstream("bad.txt") << "0.1\t0.4\tcall\n\\\tlow\thigh\n";
    // Mistakes in the options themselves, which can be told without the sound. Naming tone.wav
    // twice counts as two inputs.
    const struct {
        const char* name;
        const char* args;
        const char* message;
    } cases[] = {
        {"three numbers", "tone.wav --select 1,2,3",
         "pel-cli render: --select: expected four numbers T0,T1,F0,F1 (seconds, seconds, Hz, Hz), e.g. "
         "1,1.5,1000,3000: 1,2,3\n"},
        {"a word", "tone.wav --select 1,2,3,x",
         "pel-cli render: --select: expected four numbers T0,T1,F0,F1 (seconds, seconds, Hz, Hz), e.g. "
         "1,1.5,1000,3000: 1,2,3,x\n"},
        {"a bad file", "tone.wav --selections bad.txt",
         "pel-cli render: --selections: bad.txt, line 2: a frequency line needs \\⇥low⇥high, two numbers\n"},
        {"no file", "tone.wav --selections none.txt",
         "pel-cli render: --selections: none.txt: No such file or directory\n"},
        {"two inputs", "tone.wav tone.wav --select 0.1,0.2,0,100",
         "pel-cli render: --select, --selections, --table and --labels take one input, not 2\n"},
        {"pages", "tone.wav --pages --table t.txt",
         "pel-cli render: --select, --selections, --table and --labels take one picture: not with --pages or "
         "--overview\n"},
    };
    for (const auto& c : cases) {
        const Outcome run = Render(std::string("--language 1 ") + c.args + " -o p.png");
        EXPECT_EQ(run.status, 2) << c.name;
        // A usage text may follow the message and is cut off before the comparison. Without one
        // find gives npos, and substr keeps the whole text.
        EXPECT_EQ(run.err.substr(0, run.err.find("usage:")), c.message) << c.name;
        EXPECT_FALSE(std::filesystem::exists("p.png")) << c.name;
    }
}

// On the log scale the rows are no bins: the box measures the picture's
// rows as the CSV's header gives them, its columns 512 samples apart.
TEST_F(RenderSelectionFiles, AnAnalysisOfChoiceIsMeasuredOnItsOwnRowsAndColumns)
{
    // Differs from the default analysis in frame length, hop and scale, so a measurement that
    // still assumed 1024-sample frames or evenly spaced rows would miss the values below.
    const Outcome run = Render("tone.wav --fft 4096 --hop 512 --window hann --scale log --fmin 100 --fmax 10000 "
                               "--select 0.1,0.5,500,2000 --table - --csv p.csv -o p.png");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<Row> rows = TableRows(run.out);
    ASSERT_EQ(rows.size(), 1u);
    const std::vector<std::string> header = CsvRows("p.csv").front();
    // The row nearest to the 1000 Hz tone is sought in the CSV's header, from its second cell on,
    // since the first heads the times. Starting at 0 is harmless: any row between 0 and 2000 Hz is
    // closer.
    double nearest = 0.0;
    for (std::size_t r = 1; r < header.size(); ++r)
        if (std::abs(std::stod(header[r]) - 1000.0) < std::abs(nearest - 1000.0))
            nearest = std::stod(header[r]);
    EXPECT_NEAR(Number(rows[0], "Peak Freq (Hz)"), nearest, 0.0005);
    // Turns the time into a column number, 48000 / 512 = 93.75 columns a second. A time printed to
    // six decimals may be off by 5e-7 s, or 0.00005 of a column, which the 1e-4 below allows.
    const double peakTime = Number(rows[0], "Peak Time (s)") * 48000.0 / 512.0;
    EXPECT_NEAR(peakTime, std::round(peakTime), 1e-4);   // a column's start
    // The percentile times are starts of columns inside the box, so they keep to its rule: from
    // the begin time on, and before the end time.
    EXPECT_GE(Number(rows[0], "Time 5% (s)"), 0.1);
    EXPECT_LT(Number(rows[0], "Time 95% (s)"), 0.5);
}

TEST_F(RenderSelectionFiles, ATableOrLabelsOnTheInputAreRefusedAndTheInputKept)
{
    const std::string before = ReadText("tone.wav");
    for (const char* option : {"--table", "--labels"}) {
        const Outcome run = Render(std::string("tone.wav --select 0.1,0.5,0,100 ") + option + " tone.wav -o p.png");
        EXPECT_EQ(run.status, 2) << option;
        // The output is named first and then the input it would overwrite, which here are the same
        // name.
        EXPECT_NE(run.err.find("tone.wav 就是 tone.wav"), std::string::npos) << run.err;
        EXPECT_EQ(ReadText("tone.wav"), before) << option;
    }
}

TEST_F(RenderSelectionFiles, BoxesAreDrawnUnlessNoBoxesSaysOtherwise)
{
    // The same date for all three pictures, so that it cannot be what makes their bytes differ.
    const std::string fixed = "--date '2024-03-05 09:08:07' ";
    ASSERT_EQ(Render("tone.wav " + fixed + "-o plain.png").status, 0);
    ASSERT_EQ(Render("tone.wav " + fixed + "--select 0.1,0.5,500,1500 -o boxed.png").status, 0);
    // --no-boxes takes away the drawing, not the measuring: a table is still asked for, and the
    // picture must equal the one made without any box.
    ASSERT_EQ(Render("tone.wav " + fixed + "--select 0.1,0.5,500,1500 --no-boxes --table t.txt -o hidden.png").status, 0);
    // Guards the next check: if boxes were never drawn, equal pictures would prove nothing about
    // --no-boxes.
    EXPECT_NE(ReadText("boxed.png"), ReadText("plain.png"));
    EXPECT_EQ(ReadText("hidden.png"), ReadText("plain.png"));
}

} // namespace
