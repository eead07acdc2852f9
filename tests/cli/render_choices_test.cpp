// "pel-cli render" with the analyst's choices, measured against an outside
// oracle: numpy, given the same frames, computes what each CSV must hold.

#include "RenderRun.h"
#include "support/AudioFiles.h"
#include "support/Shell.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <random>
#include <string>

namespace {

// Checks the analysis options of the renderer by their numbers: transform length, hop, window,
// frequency scale, level unit, calibration and paging. A test synthesises a signal, has Render
// write a CSV, and compares that either with a closed formula in C++ or, through Oracle, with a
// numpy script that reads the same files from the current directory. The script must therefore run
// after Render, with arguments that repeat the options given to it. RenderChoiceRefusals covers
// the opposite case, options that must be turned down with a reason and without a picture.
constexpr int kRate = 48000;

// Two tones in white noise: every line has a level well above rounding.
AudioSignal TonesInNoise()
{
    // The returned function outlives this call, so it shares ownership of the generator; copies of
    // it would draw from the same sequence. The fixed seed makes the signal the same in every run.
    const auto random = std::make_shared<std::mt19937>(7);
    return [random](int, long frame) {
        const double t = static_cast<double>(frame) / kRate;
        // The noise depends on the number of calls made so far, not on the frame number: asking
        // twice for one frame gives two values. The peak of the sum stays below 0.3 + 0.1 + 0.005
        // = 0.405, so nothing clips.
        const double noise = std::uniform_real_distribution<double>(-0.005, 0.005)(*random);
        return 0.3 * std::sin(2.0 * std::numbers::pi * 1000.0 * t)
            + 0.1 * std::sin(2.0 * std::numbers::pi * 5123.0 * t) + noise;
    };
}

// The oracle reads the WAV with Python's own reader, scales the codes as
// the card scale does (full scale 140 mV) and prints nothing but "ok", or
// what differs.
const char kOracle[] = R"PY(
import sys, wave, csv
import numpy as np

def samples(path):
    with wave.open(path) as w:
        codes = np.frombuffer(w.readframes(w.getnframes()), dtype='<i2')
    return codes / 32768.0 * 140.0

def table(path):
    rows = list(csv.reader(open(path, newline='')))
    return rows[0], np.array([[float(x) for x in r] for r in rows[1:]])

check = sys.argv[1]
if check == 'stft':
    x = samples(sys.argv[2]); header, t = table(sys.argv[3])
    n, hop = 1024, 256
    w = 0.5 - 0.5 * np.cos(2 * np.pi * np.arange(n) / n)
    w = w / w.mean()
    frames = np.array([x[k * hop:k * hop + n] * w for k in range(500)])
    spectrum = np.abs(np.fft.rfft(frames, axis=1))[:, :407] * 2 / n
    spectrum[:, 0] /= 2
    levels = 20 * np.log10(spectrum)
    freqs = np.arange(407) * 48000 / n
    worst = np.max(np.abs(t[:, 1:] - levels))
    times = np.arange(500) * hop / 48000
    if worst > 0.0051 or np.max(np.abs(t[:, 0] - times)) > 1e-12 \
            or np.max(np.abs(np.array(header[1:], float) - freqs)) > 1e-9:
        print('differs by', worst); sys.exit(1)
elif check == 'geometric':
    header, _ = table(sys.argv[2]); f = np.array(header[1:], float)
    ratios = f[1:] / f[:-1]
    if abs(f[0] - float(sys.argv[3])) > 1e-9 or abs(f[-1] - float(sys.argv[4])) > 1e-6 \
            or np.max(np.abs(ratios / ratios[0] - 1)) > 1e-9:
        print('not geometric', f[:3], f[-3:]); sys.exit(1)
elif check in ('mel', 'erb'):
    header, _ = table(sys.argv[2]); f = np.array(header[1:], float)
    scale = (lambda f: 2595 * np.log10(1 + f / 700)) if check == 'mel' else (lambda f: 21.4 * np.log10(1 + 0.00437 * f))
    s = scale(f); expected = np.linspace(scale(float(sys.argv[3])), scale(float(sys.argv[4])), 407)
    if np.max(np.abs(s - expected)) > 1e-9 * max(1, np.max(s)):
        print('off the formula by', np.max(np.abs(s - expected))); sys.exit(1)
elif check == 'parseval':
    # The mean density over all rows is Parseval's; each row's mean of 500
    # frames, a chi-square of 1000 degrees, stays within 0.75 dB (3.7 sigma).
    x = samples(sys.argv[2]); _, t = table(sys.argv[3])
    expected = 10 * np.log10(2 * np.var(x) / 48000)
    power = 10 ** (t[:, 1:] / 10)
    whole = 10 * np.log10(np.mean(power[:, 1:-1]))
    rows = 10 * np.log10(np.mean(power[:, 1:-1], axis=0))
    if abs(whole - expected) > 0.1 or np.max(np.abs(rows - expected)) > 0.75:
        print('psd', whole, 'rows within', np.max(np.abs(rows - expected)), 'dB of', expected); sys.exit(1)
print('ok')
)PY";

class RenderChoices : public ::testing::Test {
protected:
    TempCurrentDir dir;

    // Runs one check of the script; the first word of args selects it, the rest are its files and
    // numbers. A mismatch is printed on the output, while a Python error lands on the error
    // stream, which is why callers compare out and show err.
    static CommandOutcome Oracle(const std::string& args)
    {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the script before the interpreter opens it.
        std::ofstream("oracle.py") << kOracle;
        // Debian's interpreter, which python3-numpy serves, whatever python3 comes first on PATH.
        return RunCommandApart("/usr/bin/python3 oracle.py " + args);
    }
};

TEST_F(RenderChoices, AHannStftEqualsNumpysOfTheSameFramesToTheCsvsTwoDecimals)
{
    // Three seconds are 144000 samples. The last of the 500 frames starts at 499 * 256 = 127744
    // and ends at 128768, so every frame the oracle cuts is full.
    WriteAudioFile("mix.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, kRate, 1, 3 * kRate, TonesInNoise());
    const Outcome run = Render("mix.wav --fft 1024 --hop 256 --window hann --csv mix.csv -o mix.png");
    ASSERT_EQ(run.status, 0) << run.err;
    const CommandOutcome oracle = Oracle("stft mix.wav mix.csv");
    // The oracle allows 0.0051 dB: half of the CSV's last decimal, plus a little for floating
    // point.
    EXPECT_EQ(oracle.out, "ok\n") << oracle.err;
    EXPECT_EQ(CsvRows("mix.csv")[0][0], "time (s) \\ frequency (Hz)");
}

TEST_F(RenderChoices, TheLogAxisHeaderIsAGeometricSeriesFromFminToFmax)
{
    WriteAudioFile("mix.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, kRate, 1, kRate, TonesInNoise());
    const Outcome run = Render("mix.wav --scale log --fmin 20 --fmax 20000 --csv log.csv -o log.png");
    ASSERT_EQ(run.status, 0) << run.err;
    // From 20 to 20000 Hz in 406 equal steps each frequency is 1000^(1/406), about 1.0172, times
    // the one before. Only the header is read, so one second of sound is enough.
    const CommandOutcome oracle = Oracle("geometric log.csv 20 20000");
    EXPECT_EQ(oracle.out, "ok\n") << oracle.err;
}

// The defaults of the other scales: the first bin, or 20 Hz if higher, to the top line 406 fs / 1024.
TEST_F(RenderChoices, MelAndErbHeadersFollowTheirFormulas)
{
    WriteAudioFile("mix.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, kRate, 1, kRate, TonesInNoise());
    for (const std::string scale : {"mel", "erb"}) {
        const Outcome run = Render("mix.wav --scale " + scale + " --csv " + scale + ".csv -o " + scale + ".png");
        ASSERT_EQ(run.status, 0) << run.err;
        // The scale's name doubles as the name of the check. The bounds are 48000 / 1024 = 46.875
        // Hz, which is above 20 and so taken, and 406 times that, 19031.25 Hz.
        const CommandOutcome oracle = Oracle(scale + " " + scale + ".csv 46.875 19031.25");
        EXPECT_EQ(oracle.out, "ok\n") << scale << ": " << oracle.err;
    }
}

TEST_F(RenderChoices, WhiteNoisePsdReadsTwiceItsVarianceOverTheRateInEveryRow)
{
    std::mt19937 random(25);
    // A deviation of 0.1 puts full scale ten deviations away, so clipping does not disturb the
    // variance. On the 140 mV scale the variance is about 196 mV², and 2 * 196 / 48000 is about
    // -20.9 dB.
    std::normal_distribution<double> gauss(0.0, 0.1);
    // 500 frames of 1024 samples set end to end take 512000 samples; eleven seconds give 528000.
    WriteAudioFile("noise.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, kRate, 1, 11 * kRate,
                   [&](int, long) { return gauss(random); });
    const Outcome run =
        Render("noise.wav --level psd --fft 1024 --hop 1024 --window hann --csv psd.csv -o psd.png");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(CsvRows("psd.csv")[0][0], "time (s) \\ frequency (Hz) [dB re 1 mV²/Hz]");
    // The oracle takes the variance from the samples in the file rather than the nominal 0.01, so
    // the chance of this particular draw does not enter the comparison.
    const CommandOutcome oracle = Oracle("parseval noise.wav psd.csv");
    EXPECT_EQ(oracle.out, "ok\n") << oracle.err;
}

TEST_F(RenderChoices, ACalibrationOfSixDbLowersEveryLevelBySix)
{
    WriteAudioFile("mix.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, kRate, 1, kRate, TonesInNoise());
    // Three ways of writing a line are mixed on purpose: spaces with a third column, a tab and a
    // comma, below a quoted heading that holds no data. All give 6 dB, so the curve is flat and
    // the expected shift is the same at each frequency.
    std::ofstream("mic.txt") << "\"Sens Factor =-1.23dB, SERNO: 000\"\n10 6.0 0\n1000\t6\n20000,6\n";
    ASSERT_EQ(Render("mix.wav --scale log --csv plain.csv -o plain.png").status, 0);
    const Outcome run = Render("mix.wav --scale log --calibration mic.txt --csv calibrated.csv -o calibrated.png");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto plain = CsvRows("plain.csv");
    const auto calibrated = CsvRows("calibrated.csv");
    EXPECT_EQ(calibrated[0][0], "time (s) \\ frequency (Hz) [dB re 1 mV; calibrated]");
    // Steps through 7 rows and 15 lines, the first and last line among them. A microphone that
    // reads 6 dB too high has its levels lowered by 6; the tolerance covers two values that were
    // each rounded by up to 0.005.
    for (std::size_t k = 1; k <= 500; k += 83)
        for (std::size_t r = 1; r <= 407; r += 29)
            EXPECT_NEAR(std::stod(calibrated[k][r]), std::stod(plain[k][r]) - 6.0, 0.0101) << k << ", " << r;
}

TEST_F(RenderChoices, AFullScaleSineReadsZeroDbfs)
{
    // Floating-point samples hold the peak of 1.0 exactly, where 16 bits would stop at 32767 /
    // 32768.
    WriteAudioFile("full.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, kRate, 1, kRate, Tone(1500.0, 0.0, kRate));
    const Outcome run = Render("full.wav --level dbfs --csv full.csv -o full.png");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto rows = CsvRows("full.csv");
    EXPECT_EQ(rows[0][0], "time (s) \\ frequency (Hz) [dBFS]");
    EXPECT_EQ(rows[0][33], "1500");
    EXPECT_NEAR(std::stod(rows[250][33]), 0.0, 0.005);
}

// 20 Hz to 20 kHz exponentially over 10 s: on the log axis the loudest row
// of each column climbs by the same number of rows each column.
TEST_F(RenderChoices, AnExponentialSweepDrawsAStraightLineOnTheLogAxis)
{
    constexpr double kSeconds = 10.0;
    // ln(20000 / 20), about 6.908: the growth of the frequency's logarithm over the whole sweep.
    const double rise = std::log(1000.0);
    // The sine's argument is the integral of the frequency 20 * exp(rise * t / T), not that
    // frequency times t, which would sweep too fast. Halfway, at 5 s, the tone passes 20 *
    // sqrt(1000), about 632 Hz.
    WriteAudioFile("sweep.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, kRate, 1, static_cast<long>(kSeconds * kRate),
                   [&](int, long frame) {
                       const double t = static_cast<double>(frame) / kRate;
                       return 0.5 * std::sin(2.0 * std::numbers::pi * 20.0 * kSeconds / rise
                                             * (std::exp(rise * t / kSeconds) - 1.0));
                   });
    // The last frame starts at 499 * 928 = 463072 and ends at 479456, just inside the 480000
    // samples.
    const Outcome run = Render("sweep.wav --scale log --fmin 20 --fmax 20000 --fft 16384 --hop 928 "
                               "--window blackman-harris --csv sweep.csv -o sweep.png");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto rows = CsvRows("sweep.csv");
    // Column k's frame is centred 8192 samples after its start at k * 928.
    const double rowsPerSecond = 406.0 / kSeconds;
    for (std::size_t k = 50; k <= 450; k += 25) {
        // The search starts at cell 1, as cell 0 is the time and would otherwise win over the
        // levels.
        std::size_t loudest = 1;
        for (std::size_t r = 1; r <= 407; ++r)
            if (std::stod(rows[k + 1][r]) > std::stod(rows[k + 1][loudest]))
                loudest = r;
        // The 407 lines span the sweep in 406 steps over 10 s, 40.6 a second. Column 50 is centred
        // at (46400 + 8192) / 48000 = 1.137 s, so its loudest line should be near 46.2.
        const double centre = (static_cast<double>(k) * 928 + 8192) / kRate;
        EXPECT_NEAR(static_cast<double>(loudest - 1), centre * rowsPerSecond, 1.5) << "column " << k;
    }
}

// A page's 500 columns step over 500 hops: 120000 samples at --hop 100 are three pages.
TEST_F(RenderChoices, PagesStepByFiveHundredHops)
{
    WriteAudioFile("long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 120000, Tone(1000.0, -6.0, 8000));
    // Pages start at samples 0, 50000 and 100000; the third has only 20000 samples left and is
    // still written.
    const Outcome run = Render("long.wav --pages --hop 100 --csv out -o out");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "long.wav -> out/long-0001.bmp, out/long-0001.csv\n"
                       "long.wav -> out/long-0002.bmp, out/long-0002.csv\n"
                       "long.wav -> out/long-0003.bmp, out/long-0003.csv\n");
    EXPECT_EQ(CsvRows("out/long-0002.csv")[1][0], "6.25");   // 50000 samples at 8 kHz
    // The second column lies one hop further on: 100 / 8000 = 0.0125 s.
    EXPECT_EQ(CsvRows("out/long-0002.csv")[2][0], "6.2625");
}

// A record's columns as chosen: a tone record on line 64 at 3277 counts, its level the same on 2048 points.
TEST_F(RenderChoices, ARecordTakesTheChoicesButNotDbfs)
{
    ASSERT_EQ(RunCommandApart("python3 " + std::string(PEL_TONE_RECORD_SCRIPT) + " . 'T#1' 64 3277").status, 0);
    ASSERT_EQ(Render("'T#1.tsp' --csv plain.csv -o plain.bmp").status, 0);
    const Outcome run = Render("'T#1.tsp' --fft 2048 --window flattop --csv chosen.csv -o chosen.bmp");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NEAR(std::stod(CsvRows("chosen.csv")[250][65]), std::stod(CsvRows("plain.csv")[250][65]), 0.02);

    // A record is refused as a matter of options, with status 2, since dBFS needs a full scale
    // that is known.
    const Outcome dbfs = Render("'T#1.tsp' --level dbfs -o dbfs.bmp");
    EXPECT_EQ(dbfs.status, 2);
    EXPECT_NE(dbfs.err.find("--level dbfs 用于满量程已知的音频文件"), std::string::npos) << dbfs.err;
}

struct Refusal {
    const char* name;
    const char* options;
    const char* message;
};

// Takes the temporary directory from RenderChoices and adds only the parameter; the base already
// is a gtest fixture, so WithParamInterface is used and not TestWithParam.
class RenderChoiceRefusals : public RenderChoices, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RenderChoiceRefusals, EndWithStatusTwoAndSayWhy)
{
    // The input is a good file, so that the options alone can be the reason for the refusal.
    WriteAudioFile("a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, kRate, 1, kRate, Tone(1000.0, -6.0, kRate));
    std::ofstream("falling.txt") << "freq dB\n100 1\n50 2\n";
    std::ofstream("empty.txt") << "# nothing but a note\n";
    const Outcome run = Render(std::string("--language 1 a.wav -o a.png ") + GetParam().options);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
    // A stream that could not open its file converts to false: no picture may be left behind by a
    // refused command.
    EXPECT_FALSE(std::ifstream("a.png"));
}

// Several cases sit right at a limit: 32 and 131072 are the powers of two next to the allowed 64
// to 65536, and equal --fmin and --fmax are already too close. The names become parts of test
// names, so they must be unique and without spaces or hyphens.
INSTANTIATE_TEST_SUITE_P(
    Choices, RenderChoiceRefusals,
    ::testing::Values(
        Refusal{"FftNotAPowerOfTwo", "--fft 1000", "--fft: expected a power of two from 64 to 65536: 1000"},
        Refusal{"FftTooShort", "--fft 32", "--fft: expected a power of two from 64 to 65536: 32"},
        Refusal{"FftTooLong", "--fft 131072", "--fft: expected a power of two from 64 to 65536: 131072"},
        Refusal{"FrameLongerThanFft", "--fft 512 --frame 1024",
                "--frame: a frame of 1024 samples is longer than the transform (--fft 512)"},
        Refusal{"HopBelowOne", "--hop 0", "--hop: expected samples from one frame to the next, 1 or more: 0"},
        Refusal{"FminNotBelowFmax", "--fmin 500 --fmax 500", "--fmin 500 must be below --fmax 500"},
        Refusal{"FmaxAboveHalfTheRate", "--fmax 30000", "--fmax 30000 Hz is above half the sample rate (24000 Hz)"},
        Refusal{"LogFromZero", "--scale log --fmin 0", "--fmin: the log scale starts above 0 Hz: 0"},
        Refusal{"KaiserOutOfRange", "--window kaiser:-1", "kaiser takes a parameter from 0 to 50"},
        Refusal{"GaussOfZero", "--window gauss:0", "gauss takes a parameter above 0 to 10"},
        Refusal{"TukeyAboveOne", "--window tukey:1.5", "tukey takes a parameter from 0 to 1"},
        Refusal{"UnknownLevel", "--level dba", "--level: expected db|dbfs|psd: dba"},
        Refusal{"UnknownScale", "--scale bark", "--scale: expected linear|log|mel|erb: bark"},
        Refusal{"CalibrationFalling", "--calibration falling.txt",
                "--calibration: falling.txt, line 3: the frequencies must rise from line to line"},
        Refusal{"CalibrationEmpty", "--calibration empty.txt",
                "--calibration: empty.txt, no line holds a frequency in Hz and a deviation in dB"}),
    [](const ::testing::TestParamInfo<Refusal>& param) { return std::string(param.param.name); });

} // namespace
