// "pel-cli render" on audio files, as a user runs it: files written with
// the sound-file library, pictures read back with netpbm's readers.

#include "display/ColorMap.h"
#include "display/PerceptualMaps.h"
#include "platform/gfx/Color.h"
#include "RenderRun.h"
#include "support/AudioFiles.h"
#include "support/PngTool.h"
#include "support/Shell.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 32000;   // 1000 Hz is line 32 exactly
constexpr int kToneLine = 32;
// In the window picture of 620 x 507 cell (c, r) is the pixel (60 + c, 457 - r).
constexpr int kCellX = 60 + 10;
constexpr int kToneY = 457 - kToneLine;
constexpr int kQuietY = 457 - 100;

// gtest builds a new fixture object for each test, so the directory lives exactly as long as one
// test and the tests can reuse short names such as tone.wav.
class RenderAudio : public ::testing::Test {
protected:
    TempCurrentDir dir;

    // Writes two seconds of one channel: 64000 frames, which in the default 16-bit WAV are 128000
    // bytes of samples. The test of the shortened file relies on that length.
    static void WriteTone(const std::string& path, int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16)
    {
        WriteAudioFile(path, format, kRate, 1, 2 * kRate, Tone(1000.0, -6.0, kRate));
    }
};

// 140 mV x 10^(-6/20) = 70.17 mV: 36.92 dB re 1 mV.
TEST_F(RenderAudio, AToneShowsItsLineAtTheLevelTheCardScaleGives)
{
    WriteTone("tone.wav");
    // The narrow range makes the colour check sharp: 36.92 dB lies 0.692 of the way from 30 to 40,
    // clear of both ends of the colour scale.
    const Outcome run = Render("tone.wav --csv tone.csv --size 620x507 --range 30,40");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "tone.wav -> tone.bmp, tone.csv\n");

    const auto rows = CsvRows("tone.csv");
    // One header row and 500 time columns of the picture, each written as a row.
    ASSERT_EQ(rows.size(), 501u);
    for (const auto& row : rows)
        ASSERT_EQ(row.size(), 408u);
    EXPECT_EQ(rows[0][kToneLine + 1], "1000");
    // Samples eleven rows, 1, 50, 99 and so on to 491, enough to see that the level holds over the
    // whole length.
    for (std::size_t k = 1; k <= 500; k += 49)
        EXPECT_EQ(rows[k][kToneLine + 1], "36.92") << "row " << k;

    const std::optional<platform::Bitmap> picture = DecodeWithImageTool("tone.bmp");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->ColorAt(kCellX, kToneY), LevelToColor(LevelFromDb(36.92, 30.0, 40.0, 255), 0));
    EXPECT_EQ(picture->ColorAt(kCellX, kQuietY), LevelToColor(0, 0));
}

TEST_F(RenderAudio, AFlacOfTheSameSamplesGivesTheSamePicture)
{
    std::vector<int> codes(2 * kRate);
    const AudioSignal tone = Tone(1000.0, -6.0, kRate);
    // The sound-file library takes 16-bit samples from the upper half of an int, hence the factor
    // 65536. With the lower half zero neither format has anything to round, so both files hold
    // identical samples. Even code 32767 gives 2147418112, which still fits an int.
    for (int f = 0; f < 2 * kRate; ++f)
        codes[f] = static_cast<int>(std::lround(tone(0, f) * 32767.0)) * 65536;
    WriteAudioCodes("a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, kRate, codes);
    WriteAudioCodes("b.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, kRate, codes);

    const Outcome run = Render("a.wav b.flac -o out --csv out --size 620x507");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadText("out/a.csv"), ReadText("out/b.csv"));
    const std::optional<platform::Bitmap> wav = DecodeWithImageTool("out/a.bmp");
    const std::optional<platform::Bitmap> flac = DecodeWithImageTool("out/b.bmp");
    // Both decodes must have succeeded before the loop dereferences them.
    ASSERT_TRUE(wav && flac);
    // Everything above the identification line, which names the file.
    for (int y = 0; y < 490; ++y)
        for (int x = 0; x < 620; ++x)
            ASSERT_EQ(wav->At(x, y), flac->At(x, y)) << x << "," << y;
}

TEST_F(RenderAudio, AWavCutShortFailsWithAClearMessage)
{
    WriteTone("cut.wav");
    // A plain WAV header takes 44 bytes and is left as it was, still announcing 128000 bytes of
    // samples, while 64000 remain. These are the two numbers the message must give.
    fs::resize_file("cut.wav", 44 + 2 * kRate);   // half the samples
    const Outcome run = Render("cut.wav");
    // A file that cannot be read ends with status 1; a bad command line ends with 2, as
    // BadAudioOptionsEndWithStatusTwo checks.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cut.wav: 音频文件不完整：头部说明样本数据有 128000 字节，文件中只有 64000 字节"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists("cut.bmp"));
}

TEST_F(RenderAudio, APngDecodesToTheSamePixelsAsTheBitmapFile)
{
    WriteTone("tone.wav");
    // The two runs differ only in the extension of the output name, which selects the format, so a
    // difference in the pixels can come only from writing or decoding the file.
    ASSERT_EQ(Render("tone.wav -o tone.png --size 620x507 --colour 5").status, 0);
    ASSERT_EQ(Render("tone.wav -o tone.bmp --size 620x507 --colour 5").status, 0);
    const std::optional<platform::Bitmap> png = DecodePngWithImageTool("tone.png");
    const std::optional<platform::Bitmap> bmp = DecodeWithImageTool("tone.bmp");
    ASSERT_TRUE(png && bmp);
    EXPECT_TRUE(*png == *bmp);
}

TEST_F(RenderAudio, APerceptualMapPaintsItsPublishedColours)
{
    WriteTone("tone.wav");
    const Outcome run = Render("tone.wav -o v.png --size 620x507 --range 30,40 --colour viridis");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::optional<platform::Bitmap> picture = DecodePngWithImageTool("v.png");
    ASSERT_TRUE(picture);
    const display::ColorTable& viridis = display::PerceptualColors(display::PerceptualMap::Viridis);
    // The level indexes the map's 256 colours directly, from 0 at the lower end of the range to
    // 255 at the upper.
    EXPECT_EQ(picture->ColorAt(kCellX, kToneY), viridis[LevelFromDb(36.92, 30.0, 40.0, 255)]);
    EXPECT_EQ(picture->ColorAt(kCellX, kQuietY), platform::Rgb(68, 1, 84));   // level 0
}

TEST_F(RenderAudio, StartTakesTheStretchFromThereAndTheTimesFollow)
{
    // Ten seconds at 8000 Hz. Starting at 2.5 s skips 20000 samples and leaves the 60000 from
    // which the hop is worked out.
    WriteAudioFile("ramp.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 80000, Tone(1000.0, -6.0, 8000));
    const Outcome run = Render("ramp.wav --start 2.5 --csv ramp.csv");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto rows = CsvRows("ramp.csv");
    ASSERT_EQ(rows.size(), 501u);
    // Times count from the start of the file, not of the stretch. The next row is one hop of 118 /
    // 8000 = 0.01475 s later; the 499 in the division is the number of steps between 500 columns.
    EXPECT_EQ(rows[1][0], "2.5");
    EXPECT_EQ(rows[2][0], "2.51475");   // hop (60000 - 1024) / 499 = 118 samples at 8000 Hz
}

TEST_F(RenderAudio, ChannelPicksTheChannelOfAStereoFile)
{
    const AudioSignal tone = Tone(1000.0, -6.0, kRate);
    // The signal's channel index starts at 0 and the option's at 1, so the tone at c == 1 is what
    // --channel 2 must find. The first channel holds plain zeros.
    WriteAudioFile("two.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, kRate, 2, kRate,
                   [&](int c, long f) { return c == 1 ? tone(c, f) : 0.0; });

    ASSERT_EQ(Render("two.flac --channel 2 --csv right.csv -o right.bmp").status, 0);
    EXPECT_EQ(CsvRows("right.csv")[250][kToneLine + 1], "36.92");
    // Without --channel the first channel is drawn; its zeros read -100.00 in the CSV, a finite
    // number where the logarithm has none.
    ASSERT_EQ(Render("two.flac --csv left.csv -o left.bmp").status, 0);
    EXPECT_EQ(CsvRows("left.csv")[250][kToneLine + 1], "-100.00");

    const Outcome third = Render("two.flac --channel 3");
    // Only the file tells how many channels there are, so this is status 1, unlike --channel 0,
    // which is wrong for whatever file and gets status 2.
    EXPECT_EQ(third.status, 1);
    EXPECT_NE(third.err.find("只有 2 个声道"), std::string::npos) << third.err;
}

TEST_F(RenderAudio, ABatchGoesIntoTheFolderAndIsSilentOffATerminal)
{
    for (int i = 0; i < 5; ++i)
        WriteTone("take" + std::to_string(i) + ".wav");
    const Outcome run = Render("take*.wav -o pictures --format png");
    ASSERT_EQ(run.status, 0) << run.err;
    // Progress goes out only on a terminal, so a captured run must leave the error stream empty;
    // ABatchOnATerminalShowsItsProgress covers the other side.
    EXPECT_EQ(run.err, "");
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(DecodePngWithImageTool("pictures/take" + std::to_string(i) + ".png")) << i;
}

// One worker (one core) draws a batch's export pictures one after the
// other in the same buffers: a long file, one shorter than a frame (whose
// time panel shows the zeros after its samples), a stereo file and a quiet
// one each come out as they do alone. Only the rows of the date and time
// (804 to 821) may differ.
TEST_F(RenderAudio, ABatchOnOneCoreDrawsEachFileAsItAloneWouldBe)
{
    WriteAudioFile("a-long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 1, 12 * 48000, Tone(3000.0, -3.0, 48000));
    // 500 samples are fewer than the 1024 of a frame. Coming after twelve seconds of loud tone,
    // this file would show leftovers if a buffer were not cleared.
    WriteAudioFile("b-short.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 500, Tone(1000.0, -20.0, 8000));
    WriteAudioFile("c-stereo.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 22050, 2, 3 * 22050,
                   [](int c, long f) { return (c + 1) * 0.2 * std::sin(0.05 * static_cast<double>(f)); });
    WriteAudioFile("d-quiet.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 1, 2 * 48000, Tone(200.0, -70.0, 48000));
    // taskset pins the process to one CPU, which brings the batch down to the one worker whose
    // buffers are shared from file to file.
    const Outcome batch = RunCommandApart("taskset -c 0 " + std::string(PEL_CLI_PATH)
                                          + " render a-long.wav b-short.wav c-stereo.flac d-quiet.wav --time-panel --format png -o batch");
    ASSERT_EQ(batch.status, 0) << batch.err;

    for (const char* name : {"a-long", "b-short", "c-stereo", "d-quiet"}) {
        const Outcome alone = Render(std::string(name) + (name[0] == 'c' ? ".flac" : ".wav") + " --time-panel -o alone.png");
        // alone.png is overwritten in each round. Were a failed run let through, the picture of
        // the previous file would still be there and be compared.
        ASSERT_EQ(alone.status, 0) << alone.err;
        const std::optional<platform::Bitmap> expected = DecodePngWithImageTool("alone.png");
        const std::optional<platform::Bitmap> got = DecodePngWithImageTool("batch/" + std::string(name) + ".png");
        ASSERT_TRUE(expected && got) << name;
        // Equal sizes come first because the loop below takes its bounds from one picture and
        // reads both.
        ASSERT_EQ(got->Width(), expected->Width()) << name;
        ASSERT_EQ(got->Height(), expected->Height()) << name;
        int differing = 0;
        // Adds 1 for each differing pixel outside the date rows, so that a mismatch gives one
        // count per file instead of a failure per pixel.
        for (int y = 0; y < got->Height(); ++y)
            for (int x = 0; x < got->Width(); ++x)
                differing += (y < 804 || y > 821) && got->At(x, y) != expected->At(x, y);
        EXPECT_EQ(differing, 0) << name;
    }
}

TEST_F(RenderAudio, ABatchOnATerminalShowsItsProgress)
{
    for (int i = 0; i < 3; ++i)
        WriteTone("take" + std::to_string(i) + ".wav");
    // script(1) gives the program a terminal; its output lands in the file.
    const std::string command = "script -qec \"" + std::string(PEL_CLI_PATH)
        + " render take0.wav take1.wav take2.wav -o pictures\" typescript >/dev/null 2>&1";
    // With -e, script returns the exit status of the program it ran, so 0 here means that the
    // batch itself succeeded and not merely that script did.
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string screen = ReadText("typescript");
    EXPECT_NE(screen.find("已完成 3/3，"), std::string::npos) << screen;
    EXPECT_NE(screen.find("约剩 0:00"), std::string::npos) << screen;
}

TEST_F(RenderAudio, BadAudioOptionsEndWithStatusTwo)
{
    // No a.wav is written here: the refusal has to come from the option alone, before the input
    // matters. The messages are matched as substrings, so a case may stop early, as the one for
    // jet does within the list of maps.
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"a.wav --channel 0", "--channel: expected a channel number, 1 for the first: 0"},
        {"a.wav --start -1", "--start: expected seconds from the file's start, 0 or more: -1"},
        {"a.wav --colour jet", "--colour: expected a colour mode 0..6: jet (or a map: viridis"},
        {"a.wav --format gif", "--format: expected png or bmp: gif"},
        {"a.wav --window kaiser", "--window: kaiser takes a parameter from 0 to 50, e.g. kaiser:8: kaiser"},
    };
    for (const auto& c : cases) {
        // The expected texts are the English ones, which --language 1 selects; runs without it in
        // this file expect Chinese.
        const Outcome run = Render(std::string(c.args) + " --language 1");
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

// The level in a CSV cell.
double Db(const std::string& cell) { return std::stod(cell); }

struct WindowCase {
    const char* name;
    const char* option;
    double scallopingDb;   // the loss of a tone halfway between two lines
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of WindowCase.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class RenderWindow : public RenderAudio, public ::testing::WithParamInterface<WindowCase> {};

// A tone on line 32 and one halfway between lines 300 and 301, each in a
// file of its own; the pictures' ranges are fitted: 39 dB at the top.
TEST_P(RenderWindow, AToneShowsAtItsLineAndLevelWithTheWindow)
{
    WriteTone("on.wav");
    // 300.5 lines of 31.25 Hz each are 9390.625 Hz, the worst place for a tone, equally far from
    // both neighbours.
    WriteAudioFile("half.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, kRate, 1, 2 * kRate,
                   Tone(300.5 * kRate / 1024.0, -6.0, kRate));
    const Outcome run =
        Render(std::string("on.wav half.wav --size 620x507 --csv out -o out --window ") + GetParam().option);
    ASSERT_EQ(run.status, 0) << run.err;

    const auto on = CsvRows("out/on.csv");
    const auto half = CsvRows("out/half.csv");
    ASSERT_EQ(on.size(), 501u);
    ASSERT_EQ(half.size(), 501u);
    for (std::size_t k = 1; k <= 500; k += 49) {
        EXPECT_EQ(on[k][kToneLine + 1], "36.92") << "row " << k;
        const double highest = std::max(Db(half[k][301]), Db(half[k][302]));
        // For the rectangular window the larger neighbour should read about 33.00, as 36.92 -
        // 33.00 = 3.92. The tolerance leaves room for both levels being rounded to two decimals.
        EXPECT_NEAR(36.92 - highest, GetParam().scallopingDb, 0.02) << "row " << k;
    }
    const std::optional<platform::Bitmap> picture = DecodeWithImageTool("out/on.bmp");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->ColorAt(kCellX, kToneY), LevelToColor(LevelFromDb(36.92, -26.0, 39.0, 255), 0));
}

// The last argument names each test after its case; gtest allows only letters, digits and
// underscores there and requires the names to be unique.
INSTANTIATE_TEST_SUITE_P(Windows, RenderWindow,
                         ::testing::Values(WindowCase{"Rect", "rect", 3.92}, WindowCase{"Hann", "hann", 1.42},
                                           WindowCase{"Hamming", "hamming", 1.75},
                                           WindowCase{"Blackman", "blackman", 1.10}),
                         [](const auto& p) { return std::string(p.param.name); });

// Without --range an audio file's picture is fitted as F9 fits it, also
// when the settings give a range (theirs is a record's); --range wins.
TEST_F(RenderAudio, TheRangeIsFittedUnlessGiven)
{
    WriteTone("tone.wav");
    // The doubled backslashes leave \n for the shell's printf to turn into line ends. The pipe's
    // status is that of its last command, so the check below is on the program and not on printf.
    const CommandOutcome settings = RunCommandApart("printf 'params from=30 to=40\\nquit\\n' | " + std::string(PEL_CLI_PATH));
    ASSERT_EQ(settings.status, 0) << settings.err;
    // Without saved settings the --settings run would have no range to ignore and the test would
    // prove nothing.
    ASSERT_TRUE(fs::exists("pel.dat"));
    for (const char* args : {"-o default.bmp", "--fit -o fit.bmp", "--settings -o settings.bmp",
                             "--range 30,40 -o range.bmp"})
        ASSERT_EQ(Render(std::string("tone.wav --size 620x507 ") + args).status, 0) << args;

    EXPECT_EQ(ReadText("default.bmp"), ReadText("fit.bmp"));
    const std::optional<platform::Bitmap> withSettings = DecodeWithImageTool("settings.bmp");
    const std::optional<platform::Bitmap> fitted = DecodeWithImageTool("fit.bmp");
    const std::optional<platform::Bitmap> ranged = DecodeWithImageTool("range.bmp");
    ASSERT_TRUE(withSettings && fitted && ranged);
    EXPECT_EQ(fitted->ColorAt(kCellX, kToneY), LevelToColor(LevelFromDb(36.92, -26.0, 39.0, 255), 0));
    // At 30 to 40 dB the tone would sit at 0.692 of the scale, in the fitted -26 to 39 dB at
    // 0.968, so the colour tells which range was used.
    EXPECT_EQ(withSettings->ColorAt(kCellX, kToneY), fitted->ColorAt(kCellX, kToneY));
    EXPECT_EQ(ranged->ColorAt(kCellX, kToneY), LevelToColor(LevelFromDb(36.92, 30.0, 40.0, 255), 0));
}

// The export picture keeps its size; the window's picture grows by the
// legend's band, above which it is the picture without the legend.
TEST_F(RenderAudio, TheLegendKeepsTheExportsSizeAndGoesUnderAWindowsPicture)
{
    WriteTone("tone.wav");
    ASSERT_EQ(Render("tone.wav --legend -o export.bmp").status, 0);
    ASSERT_EQ(Render("tone.wav --size 620x507 --legend -o legend.bmp").status, 0);
    ASSERT_EQ(Render("tone.wav --size 620x507 -o plain.bmp").status, 0);

    const std::optional<platform::Bitmap> exported = DecodeWithImageTool("export.bmp");
    const std::optional<platform::Bitmap> legend = DecodeWithImageTool("legend.bmp");
    const std::optional<platform::Bitmap> plain = DecodeWithImageTool("plain.bmp");
    ASSERT_TRUE(exported && legend && plain);
    // Without --size the export picture of 1280 x 900 is drawn, and the legend has to find room
    // within it.
    EXPECT_EQ(exported->Width(), 1280);
    EXPECT_EQ(exported->Height(), 900);
    ASSERT_EQ(legend->Width(), 620);
    ASSERT_EQ(legend->Height(), 507 + 36);
    for (int y = 0; y < 507; ++y)
        for (int x = 0; x < 620; ++x)
            ASSERT_EQ(legend->At(x, y), plain->At(x, y)) << x << "," << y;
}

// The readout line stays empty, and the crosshair's column shows the raster.
TEST_F(RenderAudio, NoCursorLeavesOutTheReadoutAndTheCrosshair)
{
    WriteTone("tone.wav");
    ASSERT_EQ(Render("tone.wav --size 620x507 --no-cursor -o none.bmp").status, 0);
    const std::optional<platform::Bitmap> picture = DecodeWithImageTool("none.bmp");
    ASSERT_TRUE(picture);
    // A pixel near the corner gives the background colour, so the test does not depend on its
    // value.
    const platform::ColorRef background = picture->ColorAt(5, 5);
    for (int y = 20; y < 32; ++y)
        for (int x = 60; x < 620; ++x)
            ASSERT_EQ(picture->ColorAt(x, y), background) << x << "," << y;
    // The cursor's column 250 at x 310: the tone's cell, as in its neighbour column.
    EXPECT_EQ(picture->ColorAt(310, kToneY), picture->ColorAt(311, kToneY));
    EXPECT_EQ(picture->ColorAt(310, kQuietY), picture->ColorAt(311, kQuietY));
}

} // namespace
