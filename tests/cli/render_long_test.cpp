// "pel-cli render --pages" and "--overview" on audio files longer than one
// picture, as a user runs them: long takes written a stretch at a time, as a
// recorder writes them, pictures and tables read back.

#include "cli/render/Render.h"
#include "display/ColorMap.h"
#include "display/Labels.h"
#include "RenderRun.h"
#include "support/AudioFiles.h"
#include "support/LocalTime.h"
#include "support/PngTool.h"
#include "support/Shell.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <utility>

namespace {

namespace fs = std::filesystem;

// A mono 16-bit WAV of `frames` samples x(frame) in full-scale units,
// written 65536 frames at a time.
void WriteLongWav(const std::string& path, int rate, long frames, const std::function<double(long)>& x)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_TRUE(file) << sf_strerror(nullptr);
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    std::vector<double> chunk(65536);
    for (long first = 0; first < frames; first += static_cast<long>(chunk.size())) {
        const long count = std::min<long>(static_cast<long>(chunk.size()), frames - first);
        for (long i = 0; i < count; ++i)
            chunk[static_cast<std::size_t>(i)] = x(first + i);
        ASSERT_EQ(sf_writef_double(file, chunk.data(), count), count);
    }
    sf_close(file);
}

constexpr int kRate = 8000;
constexpr int kToneLine = 128;   // 1000 Hz at 8000 Hz: 128 whole periods a frame
constexpr long kPage = 512000;
// Eight pages: an overview column's stretch is 8192 samples, eight whole frames.
constexpr long kEightPages = 8 * kPage;

// 140 mV x 10^(-6/20) = 70.17 mV: 36.92 dB re 1 mV, on every page as on one.
constexpr char kToneLevel[] = "36.92";

double ToneAt(long frame)
{
    return std::pow(10.0, -6.0 / 20.0) * std::sin(2.0 * std::numbers::pi * 1000.0 * static_cast<double>(frame) / kRate);
}

// The printed number of seconds that --start turns back into the sample.
std::string StartOf(long sample, int rate)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", static_cast<double>(sample) / rate);
    return text;
}

class RenderLong : public ::testing::Test {
protected:
    TempCurrentDir dir;
};

// Pages 1 to 6 and 8 are silent, page 7 the tone: deep in the file it shows
// at its line and level, and nowhere else.
TEST_F(RenderLong, AToneDeepInTheFileShowsOnItsPageAtItsLineAndLevel)
{
    WriteLongWav("take.wav", kRate, kEightPages,
                 [](long f) { return f >= 6 * kPage && f < 7 * kPage ? ToneAt(f) : 0.0; });
    const Outcome run = Render("take.wav --pages --csv tables -o pictures --size 620x507 --range 30,40");
    ASSERT_EQ(run.status, 0) << run.err;

    const auto tone = CsvRows("tables/take-0007.csv");
    ASSERT_EQ(tone.size(), 501u);
    EXPECT_EQ(tone[1][0], "384");   // 6 x 64 s: the page's own time
    EXPECT_EQ(tone[2][0], "384.128");
    for (std::size_t k = 1; k <= 500; k += 33)
        EXPECT_EQ(tone[k][kToneLine + 1], kToneLevel) << "row " << k;
    for (const char* silent : {"tables/take-0006.csv", "tables/take-0008.csv"})
        EXPECT_EQ(CsvRows(silent)[250][kToneLine + 1], "-100.00") << silent;

    // In the window picture of 620 x 507 cell (c, r) is the pixel (60 + c, 457 - r).
    const std::optional<platform::Bitmap> picture = DecodeWithImageTool("pictures/take-0007.bmp");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->ColorAt(60 + 240, 457 - kToneLine), LevelToColor(LevelFromDb(36.92, 30.0, 40.0, 255), 0));
}

// At 11025 Hz a page starts at no round second; --start at the printed
// time gives the very same picture and numbers, the last page too, which
// ends at the file's end.
TEST_F(RenderLong, EachPageIsThePictureThatStartAtItsFirstSampleGives)
{
    constexpr int kOddRate = 11025;
    constexpr long kFrames = 2 * kPage + kPage / 2;
    WriteLongWav("odd.wav", kOddRate, kFrames,
                 [](long f) { return 0.3 * std::sin(0.001 * static_cast<double>(f) * (1.0 + static_cast<double>(f) / 400000.0)); });
    // The export picture shows the time it is made at: the clock stands still.
    display::SetLocalClock([] { return LocalTime(2025, 1, 2, 3, 4, 5); });
    std::ostringstream out, err;
    ASSERT_EQ(RunRender({"odd.wav", "--pages", "-o", "pages", "--format", "png", "--csv", "pages", "--fit"}, out, err),
              0)
        << err.str();
    for (const auto& [page, first] : {std::pair{2, kPage}, std::pair{3, kFrames - kPage}}) {
        const std::string start = StartOf(first, kOddRate);
        ASSERT_EQ(RunRender({"odd.wav", "--start", start, "-o", "start.png", "--csv", "start.csv", "--fit"}, out, err), 0)
            << err.str();
        const std::string name = "pages/odd-000" + std::to_string(page);
        EXPECT_EQ(ReadText(name + ".png"), ReadText("start.png")) << "page " << page << ", --start " << start;
        EXPECT_EQ(ReadText(name + ".csv"), ReadText("start.csv")) << "page " << page << ", --start " << start;
    }
    display::SetLocalClock(nullptr);
    // Every page's frames lie 1024 apart, the last page's too, which starts
    // at sample 768000 and overlaps the second page by half.
    for (const char* page : {"pages/odd-0002.csv", "pages/odd-0003.csv"}) {
        const auto rows = CsvRows(page);
        EXPECT_NEAR(std::stod(rows[2][0]) - std::stod(rows[1][0]), 1024.0 / kOddRate, 1e-5) << page;
    }
    EXPECT_NEAR(std::stod(CsvRows("pages/odd-0003.csv")[1][0]), 768000.0 / kOddRate, 1e-5);
}

TEST_F(RenderLong, PagesAreNumberedToTheLastPartialOne)
{
    // One sample more than two pages: a third page of one sample.
    WriteLongWav("take.wav", kRate, 2 * kPage + 1, [](long) { return 0.0; });
    WriteLongWav("even.wav", kRate, 2 * kPage, [](long) { return 0.0; });

    const Outcome run = Render("take.wav even.wav --pages -o pictures --format png");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "take.wav -> pictures/take-0001.png\ntake.wav -> pictures/take-0002.png\n"
              "take.wav -> pictures/take-0003.png\neven.wav -> pictures/even-0001.png\n"
              "even.wav -> pictures/even-0002.png\n");
    EXPECT_FALSE(fs::exists("pictures/even-0003.png"));
    EXPECT_TRUE(DecodePngWithImageTool("pictures/take-0003.png"));

    // One input: -o names the pages' file, or else their folder; no -o: beside it.
    const Outcome named = Render("even.wav --pages -o p.bmp --csv t.csv");
    ASSERT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(named.out, "even.wav -> p-0001.bmp, t-0001.csv\neven.wav -> p-0002.bmp, t-0002.csv\n");
    const Outcome folder = Render("even.wav --pages -o new --csv new");
    ASSERT_EQ(folder.status, 0) << folder.err;
    EXPECT_EQ(folder.out, "even.wav -> new/even-0001.bmp, new/even-0001.csv\n"
                          "even.wav -> new/even-0002.bmp, new/even-0002.csv\n");
    const Outcome beside = Render("even.wav --pages");
    ASSERT_EQ(beside.status, 0) << beside.err;
    EXPECT_EQ(beside.out, "even.wav -> even-0001.bmp\neven.wav -> even-0002.bmp\n");
}

// A record holds one picture's samples: it is one page, and its own overview.
TEST_F(RenderLong, ARecordIsOnePageAndItsOwnOverview)
{
    const Outcome made = RunCommandApart("python3 " + std::string(PEL_TONE_RECORD_SCRIPT) + " . 'TONE1#1' 64 3277");
    ASSERT_EQ(made.status, 0) << made.err;
    ASSERT_EQ(Render("'TONE1#1.tsp' --csv plain.csv -o plain.bmp").status, 0);

    const Outcome pages = Render("'TONE1#1.tsp' --pages --csv pages.csv");
    ASSERT_EQ(pages.status, 0) << pages.err;
    EXPECT_EQ(pages.out, "TONE1#1.tsp -> TONE1#1-0001.bmp, pages-0001.csv\n");
    EXPECT_EQ(ReadText("pages-0001.csv"), ReadText("plain.csv"));

    ASSERT_EQ(Render("'TONE1#1.tsp' --overview max --csv overview.csv -o overview.bmp").status, 0);
    EXPECT_EQ(ReadText("overview.csv"), ReadText("plain.csv"));
}

TEST_F(RenderLong, TheOverviewShowsAToneAtItsLineAndLevelOverTheWholeFile)
{
    WriteLongWav("take.wav", kRate, kEightPages, ToneAt);
    const Outcome run = Render("take.wav --overview --csv overview.csv -o overview.bmp --size 620x507 --range 30,40");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "take.wav -> overview.bmp, overview.csv\n");

    const auto rows = CsvRows("overview.csv");
    ASSERT_EQ(rows.size(), 501u);
    for (const auto& row : rows)
        ASSERT_EQ(row.size(), 408u);
    EXPECT_EQ(rows[0][kToneLine + 1], "1000");
    // A column stands for 8192 samples, 1.024 s; the last starts 510.976 s in.
    EXPECT_EQ(rows[1][0], "0");
    EXPECT_EQ(rows[2][0], "1.024");
    EXPECT_EQ(rows[500][0], "510.976");
    for (std::size_t k = 1; k <= 500; k += 49)
        EXPECT_EQ(rows[k][kToneLine + 1], kToneLevel) << "row " << k;

    const std::optional<platform::Bitmap> picture = DecodeWithImageTool("overview.bmp");
    ASSERT_TRUE(picture);
    for (const int column : {0, 240, 499})
        EXPECT_EQ(picture->ColorAt(60 + column, 457 - kToneLine), LevelToColor(LevelFromDb(36.92, 30.0, 40.0, 255), 0))
            << column;
}

// A tone on a line, through a Hann window: the same level, corrected by
// the window's coherent gain, and half its amplitude on the lines beside it
// (6.02 dB less), where the rectangular frame has nothing.
TEST_F(RenderLong, TheOverviewWeightsEachFrameWithTheWindow)
{
    WriteLongWav("take.wav", kRate, kEightPages, ToneAt);
    ASSERT_EQ(Render("take.wav --overview --window hann --csv hann.csv -o hann.bmp").status, 0);
    ASSERT_EQ(Render("take.wav --overview --csv rect.csv -o rect.bmp").status, 0);
    const auto hann = CsvRows("hann.csv");
    const auto rect = CsvRows("rect.csv");
    for (const std::size_t k : {1u, 250u, 500u}) {
        EXPECT_EQ(hann[k][kToneLine + 1], kToneLevel) << "row " << k;
        EXPECT_EQ(hann[k][kToneLine], "30.90") << "row " << k;
        EXPECT_EQ(hann[k][kToneLine + 2], "30.90") << "row " << k;
        EXPECT_LT(std::stod(rect[k][kToneLine]), 0.0) << "row " << k;
    }
}

// One frame of the tone in column 250's eight, silence everywhere else: the
// maximum shows the burst at its level, the mean an eighth of its power,
// 10 log10(8) = 9.03 dB less.
TEST_F(RenderLong, TheMaximumShowsAShortBurstAtItsLevelTheMeanByItsShareOfTheTime)
{
    constexpr long kBurst = 250 * 8192;
    WriteLongWav("burst.wav", kRate, kEightPages,
                 [](long f) { return f >= kBurst && f < kBurst + 1024 ? ToneAt(f) : 0.0; });
    ASSERT_EQ(Render("burst.wav --overview max --csv max.csv -o max.bmp").status, 0);
    ASSERT_EQ(Render("burst.wav --overview mean --csv mean.csv -o mean.bmp").status, 0);

    const auto max = CsvRows("max.csv");
    const auto mean = CsvRows("mean.csv");
    EXPECT_EQ(max[251][kToneLine + 1], kToneLevel);
    EXPECT_EQ(mean[251][kToneLine + 1], "27.89");
    for (const auto* rows : {&max, &mean}) {
        EXPECT_EQ((*rows)[250][kToneLine + 1], "-100.00");
        EXPECT_EQ((*rows)[252][kToneLine + 1], "-100.00");
    }
}

// A file of one picture or less: its overview is its picture.
TEST_F(RenderLong, TheOverviewOfAShortFileIsItsPicture)
{
    WriteLongWav("short.wav", kRate, 3 * kRate, ToneAt);
    ASSERT_EQ(Render("short.wav --csv plain.csv -o plain.bmp").status, 0);
    ASSERT_EQ(Render("short.wav --overview --csv overview.csv -o overview.bmp").status, 0);
    EXPECT_EQ(ReadText("overview.csv"), ReadText("plain.csv"));
}

TEST_F(RenderLong, AFileThatCannotBeReadFailsWithItsReasonAndTheOthersGoOn)
{
    WriteLongWav("good.wav", kRate, kPage / 2, ToneAt);
    std::ofstream("notes.wav") << "not a sound at all, only some words of text\n";
    WriteAudioFile("cut.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, kRate, 1, 2 * kPage,
                   [](int, long f) { return ToneAt(f); });
    fs::resize_file("cut.flac", fs::file_size("cut.flac") / 2);

    const Outcome pages = Render("notes.wav good.wav missing.wav --pages -o pages");
    EXPECT_EQ(pages.status, 1);
    EXPECT_EQ(pages.out, "good.wav -> pages/good-0001.bmp\n");
    EXPECT_NE(pages.err.find("notes.wav: 音频文件不能读：notes.wav"), std::string::npos) << pages.err;
    EXPECT_NE(pages.err.find("missing.wav: 找不到音频文件 missing.wav"), std::string::npos) << pages.err;

    const Outcome overview = Render("cut.flac --overview");
    EXPECT_EQ(overview.status, 1);
    EXPECT_NE(overview.err.find("cut.flac: 音频文件"), std::string::npos) << overview.err;
    EXPECT_FALSE(fs::exists("cut.bmp"));
}

struct BadLine {
    const char* name;
    const char* args;
    const char* message;
};

void PrintTo(const BadLine& c, std::ostream* out) { *out << c.name; }

class RenderLongRefuses : public ::testing::TestWithParam<BadLine> {
protected:
    TempCurrentDir dir;
};

TEST_P(RenderLongRefuses, TheLineWithItsReasonAndStatusTwo)
{
    WriteLongWav("a.wav", kRate, kRate, ToneAt);
    const Outcome run = Render(std::string("--language 1 ") + GetParam().args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), std::string("pel-cli render: ") + GetParam().message);
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists("a.bmp"));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RenderLongRefuses,
    ::testing::Values(
        BadLine{"PagesWithStart", "a.wav --pages --start 5",
                "--pages and --start exclude each other: the pages start at 0, each where the one before ends"},
        BadLine{"PagesWithStartAtZero", "--start 0 --pages a.wav",
                "--pages and --start exclude each other: the pages start at 0, each where the one before ends"},
        BadLine{"OverviewWithStart", "a.wav --overview --start 1",
                "--overview and --start exclude each other: the overview is of the whole file"},
        BadLine{"OverviewOfAnotherWord", "a.wav --overview median", "--overview: expected mean or max: median"},
        BadLine{"OverviewAndPages", "a.wav --overview max --pages", "--pages and --overview exclude each other"},
        BadLine{"OverviewWithTimePanel", "a.wav --overview --time-panel",
                "--overview and --time-panel exclude each other: the time panel shows one frame's samples, "
                "and an overview column stands for many frames"}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
