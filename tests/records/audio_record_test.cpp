/*
 * Writes sound files with known signals, loads them into a windowed view, and compares the
 * samples, levels, hop, start time and pixels with values worked out by hand. Files get in by
 * three ways: LoadAudioRecord, which returns its error text; OnDropFiles, which leaves the display
 * range alone; and OnOpenAudioFile, which also fits the range and reports where the stretch lies
 * in the file. Refusals are tested by loading something good or marking the state first, then
 * checking that it survived. Sample values follow a full scale of 140 mV. The global g_bRunning
 * blocks drops and opens, so fixtures whose tests set it put it back to 0.
 */
#include "display/DrawTools.h"
#include "display/Labels.h"
#include "host/CommandIds.h"
#include "records/AudioRecord.h"
#include "view/display/ViewPicture.h"
#include "view/records/AudioLoad.h"

#include "support/AudioFiles.h"
#include "support/MatrixCells.h"
#include "support/TempDir.h"
#include "support/WindowedView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

constexpr int kToneRate = 32000;   // 1000 Hz is line 32 exactly: 32 x 32000 / 1024
constexpr int kToneLine = 32;
// 140 mV x 10^(-6/20) = 70.17 mV, 20 log10(70.17 / 1 mV) = 36.92 dB.
constexpr double kToneDb = 36.9226;

// Opens a fresh view for each test. The helpers read the live spectrogram, so their results change
// with the next load.
class AudioRecord : public ::testing::Test, protected WindowedView {
protected:
    AudioRecord() { Open(); }

    double Level(int column, int line) const { return view->m_dSpectrogram.At(column, line); }

    // Returns a copy, because the span looks into the view's own matrix, which a later load
    // overwrites.
    std::vector<double> Matrix() const
    {
        const std::span<const double> cells = MatrixCells(view->m_dSpectrogram);
        return {cells.begin(), cells.begin() + kColumns * kLines};
    }
};

// Covers the whole path of a plain load: rate, unit, hop, start time, levels and the request to
// repaint. The level expected comes from 0 dBFS standing for 140 mV.
TEST_F(AudioRecord, ToneAtMinus6DbfsShowsItsLineAtTheLevelOfTheCardScale)
{
    WriteAudioFile("tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, kToneRate, 1, 2 * kToneRate,
                   Tone(1000.0, -6.0, kToneRate));
    // Painting first empties the invalid region, so the check at the end can only see what the
    // load itself invalidated.
    view->OnPaint();

    ASSERT_EQ(LoadAudioRecord(*view, "tone.wav"), "");

    EXPECT_EQ(view->m_dSampleRate, kToneRate);
    EXPECT_STREQ(view->m_szUnit, "mV");
    EXPECT_EQ(view->m_settings.m_dCalibration, 0.05);   // the settings' calibration stays
    EXPECT_EQ(view->m_nDataState, DATA_READY);
    EXPECT_EQ(view->m_nBlockIndex, 0);
    // The 500 columns have 499 gaps between them: 62976 / 499 gives 126 in whole samples. The last
    // frame then starts at 499 x 126 = 62874 and ends at 63898, inside the 64000 samples.
    EXPECT_EQ(view->m_nHop, (64000 - 1024) / 499);
    EXPECT_EQ(view->m_dStartSeconds, 0.0);
    // Steps of 37 visit 14 columns, from 0 to 481, which is enough to show a steady tone along the
    // whole time axis.
    for (int k = 0; k < kColumns; k += 37) {
        EXPECT_NEAR(Level(k, kToneLine), kToneDb, 0.01) << "column " << k;
        EXPECT_LT(Level(k, kToneLine - 1), kToneDb - 60.0) << "column " << k;
        EXPECT_LT(Level(k, kToneLine + 1), kToneDb - 60.0) << "column " << k;
    }
    EXPECT_FALSE(window.InvalidRegion().IsEmpty());
}

TEST_F(AudioRecord, FlacOfTheSameSamplesGivesTheSamePicture)
{
    // The same 16-bit codes in both (the library's writers round doubles
    // to codes differently).
    const AudioSignal tone = Tone(1000.0, -6.0, kToneRate);
    // WriteAudioCodes gets the 16-bit code in the upper half of an int: 0.5 becomes
    // lround(16383.5) = 16384, times 65536 = 1073741824. Full scale, 32767 x 65536, still fits an
    // int.
    std::vector<int> codes(2 * kToneRate);
    for (int f = 0; f < 2 * kToneRate; ++f)
        codes[f] = static_cast<int>(std::lround(tone(0, f) * 32767.0)) * 65536;
    // The picture names the file: both have the same name, in two folders.
    std::filesystem::create_directories("wav");
    std::filesystem::create_directories("flac");
    WriteAudioCodes("wav/tone", SF_FORMAT_WAV | SF_FORMAT_PCM_16, kToneRate, codes);
    WriteAudioCodes("flac/tone", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, kToneRate, codes);

    // The order is load, paint, then copy: the surface shows the new file only after OnPaint, and
    // the second load replaces both matrix and picture.
    ASSERT_EQ(LoadAudioRecord(*view, "wav/tone"), "");
    view->OnPaint();
    const std::vector<double> fromWav = Matrix();
    const platform::Bitmap wavPicture = window.Surface();

    ASSERT_EQ(LoadAudioRecord(*view, "flac/tone"), "");
    view->OnPaint();
    EXPECT_TRUE(Matrix() == fromWav);
    EXPECT_TRUE(window.Surface() == wavPicture);
}

// A failed load must leave the earlier picture whole, so a good file is loaded first and its
// matrix, samples, rate, unit and start are compared afterwards.
TEST_F(AudioRecord, FileCutShortGivesAMessageAndChangesNothing)
{
    WriteAudioFile("good.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 8000, 1, 20000, Tone(500.0, -20.0, 8000));
    WriteAudioFile("cut.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 44100, Tone(1000.0, -6.0, 44100));
    // Keeps the 44 header bytes and half the sound: 44100 frames of 4 bytes (two 16-bit channels)
    // are 176400 bytes, of which 88200 stay. The header still promises the full length.
    std::filesystem::resize_file("cut.wav", 44 + 44100 * 4 / 2);
    ASSERT_EQ(LoadAudioRecord(*view, "good.wav", {0, 0.5}), "");
    view->OnPaint();
    const std::vector<double> matrix = Matrix();
    const std::vector<double> samples(view->m_dSamples.All().begin(), view->m_dSamples.All().end());
    // A successful load writes "mV" here, so a unit that differs from it shows whether the failing
    // load touched the field.
    std::strcpy(view->m_szUnit, "Pa");

    const std::string message = LoadAudioRecord(*view, "cut.wav", {1, 0.0});

    EXPECT_NE(message.find("音频文件不完整"), std::string::npos) << message;
    EXPECT_TRUE(Matrix() == matrix);
    EXPECT_TRUE(std::ranges::equal(view->m_dSamples.All(), samples));
    EXPECT_EQ(view->m_dSampleRate, 8000.0);
    EXPECT_STREQ(view->m_szUnit, "Pa");
    EXPECT_EQ(view->m_dStartSeconds, 0.5);
    // OnPaint had emptied the region above; it stays empty only if the failed load asked for no
    // repaint.
    EXPECT_TRUE(window.InvalidRegion().IsEmpty());
}

// A tone halfway between lines 300 and 301: rectangular frames, the
// default, lose their 3.92 dB there; the choice's Hann window 1.42 dB.
TEST_F(AudioRecord, TheChoicesWindowWeightsTheFramesRectangularByDefault)
{
    WriteAudioFile("half.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, kToneRate, 1, 2 * kToneRate,
                   Tone(300.5 * kToneRate / 1024.0, -6.0, kToneRate));
    // Takes the higher of the two lines beside the tone, at 300.5 x 32000 / 1024 = 9390.625 Hz. It
    // reads the view when called, so it measures whichever load came last.
    const auto loss = [&](int column) { return kToneDb - std::max(Level(column, 300), Level(column, 301)); };

    ASSERT_EQ(LoadAudioRecord(*view, "half.wav"), "");
    EXPECT_NEAR(loss(0), 3.92, 0.02);
    EXPECT_NEAR(loss(499), 3.92, 0.02);

    // Naming only the window leaves the channel and start time at their defaults, so the stretch
    // is the same as in the first load.
    ASSERT_EQ(LoadAudioRecord(*view, "half.wav", {.window = analysis::WindowFunction::Hann}), "");
    EXPECT_NEAR(loss(0), 1.42, 0.02);
    EXPECT_NEAR(loss(499), 1.42, 0.02);
}

// The start time moves the stretch within the file: 2.5 s x 8000 Hz is frame 20000, which becomes
// sample 0 and leaves 60000 of the 80000 frames.
TEST_F(AudioRecord, StretchFromAStartTimeBeginsThereAndCountsTimeFromThere)
{
    // Neighbouring samples differ by 0.001 of full scale, or 0.14 mV, so a stretch that ends one
    // frame early or late shows. The file holds doubles, which keeps 16-bit rounding out of the
    // comparisons.
    const AudioSignal ramp = [](int, long f) { return static_cast<double>(f % 1000) / 1000.0; };
    WriteAudioFile("long.wav", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 8000, 1, 80000, ramp);

    ASSERT_EQ(LoadAudioRecord(*view, "long.wav", {0, 2.5}), "");

    EXPECT_EQ(view->m_dStartSeconds, 2.5);
    EXPECT_EQ(view->m_nHop, (60000 - 1024) / 499);   // 60000 samples from 2.5 s on
    EXPECT_DOUBLE_EQ(view->m_dSamples.All()[0], 140.0 * ramp(0, 20000));
    EXPECT_DOUBLE_EQ(view->m_dSamples.All()[1], 140.0 * ramp(0, 20001));
    // The file's last frame is sample 59999, 140 x 0.999 = 139.86 mV; the place after it must be
    // zero, not a leftover.
    EXPECT_EQ(view->m_dSamples.All()[59999], 140.0 * ramp(0, 79999));
    EXPECT_EQ(view->m_dSamples.All()[60000], 0.0);
}

// From 1.0 s on, 552000 of the 600000 frames remain, more than the buffer's 512000, so the stretch
// is cut to that.
TEST_F(AudioRecord, LongFileGivesTheFirst512000SamplesFromTheStart)
{
    WriteAudioFile("long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 1, 600000, Tone(3000.0, -12.0, 48000));

    ASSERT_EQ(LoadAudioRecord(*view, "long.wav", {0, 1.0}), "");

    // (512000 - 1024) / 499 is exactly 1024, one frame length: the columns' frames adjoin without
    // gap or overlap. An uncut stretch would give a larger hop.
    EXPECT_EQ(view->m_nHop, 1024);
    EXPECT_EQ(view->m_dStartSeconds, 1.0);
    EXPECT_EQ(view->m_dSampleRate, 48000.0);
}

// Channels count from 0 in the choice, so {1, ...} is the second. Loading the silent one
// afterwards also shows that nothing of the tone stays behind.
TEST_F(AudioRecord, ChannelNamedIsTheOneShown)
{
    // Silence on the first channel, the tone on the second.
    const AudioSignal tone = Tone(1000.0, -6.0, kToneRate);
    WriteAudioFile("stereo.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, kToneRate, 2, kToneRate,
                   [&](int c, long f) { return c == 1 ? tone(c, f) : 0.0; });

    ASSERT_EQ(LoadAudioRecord(*view, "stereo.flac", {1, 0.0}), "");
    EXPECT_NEAR(Level(250, kToneLine), kToneDb, 0.01);

    ASSERT_EQ(LoadAudioRecord(*view, "stereo.flac", {0, 0.0}), "");
    // Zero samples give exactly kNoSignalDb, the floor value, so the comparison needs no
    // tolerance.
    for (int j = 0; j < kLines; ++j)
        ASSERT_EQ(Level(250, j), kNoSignalDb) << "line " << j;
}

// 500 samples do not fill a frame of 1024. The file is still accepted, and with a hop of 0 the
// columns share the frame at the start.
TEST_F(AudioRecord, FileShorterThanAFrameCountsTheMissingSamplesAsZeros)
{
    WriteAudioFile("short.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 500, Tone(1000.0, -6.0, 8000));

    ASSERT_EQ(LoadAudioRecord(*view, "short.wav"), "");

    EXPECT_EQ(view->m_nHop, 0);
    EXPECT_EQ(view->m_nDataState, DATA_READY);
    // Index 500 is the first place after the file's samples.
    EXPECT_EQ(view->m_dSamples.All()[500], 0.0);
}

// A picture's buffer from an earlier file holds its samples still; read in
// place, the stretch leaves it exactly as a read through a copy does: the
// samples, zeros after them, the block index at 0.
TEST(AudioStretchInPlace, LeavesWhatAReadThroughACopyLeaves)
{
    TempCurrentDir dir;
    WriteAudioFile("mono.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 30000, Tone(700.0, -3.0, 8000));
    // The second channel runs at twice the first's frequency, so a read of the wrong channel
    // cannot match.
    WriteAudioFile("stereo.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 8000, 2, 20000,
                   [](int c, long f) { return 0.4 * std::sin(0.01 * static_cast<double>(f) * (c + 1)); });
    const struct {
        const char* name;
        const char* file;
        AudioChoice choice;
    } cases[] = {{"mono from 0.5 s", "mono.wav", {0, 0.5}}, {"second channel", "stereo.flac", {1, 0.0}}};
    const auto copied = std::make_unique<SampleBuffer>();
    const auto inPlace = std::make_unique<SampleBuffer>();
    for (const auto& c : cases) {
        // Stale contents are put back before each case. Values of 9.0 that outlive the read, or an
        // index still at 17, make the comparisons below fail.
        std::fill(inPlace->All().begin(), inPlace->All().end(), 9.0);
        inPlace->m_nBlockIndex = 17;

        const AudioStretch expected = ReadAudioStretch(c.file, c.choice, *copied);
        const AudioStretch got = ReadAudioStretchInPlace(c.file, c.choice, *inPlace);

        // Stops here on an error, since the comparisons below mean nothing without a stretch.
        ASSERT_EQ(got.error, "") << c.name;
        EXPECT_EQ(got.sampleCount, expected.sampleCount) << c.name;
        EXPECT_EQ(got.startSeconds, expected.startSeconds) << c.name;
        EXPECT_EQ(got.firstFrame, expected.firstFrame) << c.name;
        EXPECT_EQ(got.channels, expected.channels) << c.name;
        EXPECT_EQ(inPlace->m_nBlockIndex, 0) << c.name;
        // Compares the buffer to its very end, not just the stretch, so the zeros after it are
        // covered too.
        EXPECT_TRUE(std::equal(inPlace->All().begin(), inPlace->All().end(), copied->All().begin())) << c.name;
        // In range because both stretches are shorter than the buffer: 30000 - 4000 = 26000
        // samples for the first case and 20000 for the second.
        EXPECT_EQ(inPlace->All()[expected.sampleCount], 0.0) << c.name;
    }
}

} // namespace

namespace {

class DroppedFile : public ::testing::Test, protected WindowedView {
protected:
    DroppedFile() { Open(); }
    // g_bRunning is global and outlives the fixture. Resetting it here works even when a test
    // stops at a failed ASSERT, so later tests do not start in a running state.
    void TearDown() override { g_bRunning = 0; }
};

TEST_F(DroppedFile, LoadsAsAnAudioRecord)
{
    WriteAudioFile("tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, kToneRate, 1, kToneRate,
                   Tone(1000.0, -6.0, kToneRate));

    EXPECT_TRUE(view->OnDropFiles({"tone.flac"}));

    EXPECT_EQ(view->m_nDataState, DATA_READY);
    EXPECT_NEAR(view->m_dSpectrogram.At(250, kToneLine), kToneDb, 0.01);
    EXPECT_TRUE(ui.Messages().empty());
}

// OnDropFiles returns true here as well: the drop was taken up, and the failure is told by a
// message rather than by the result.
TEST_F(DroppedFile, ThatCannotBeReadShowsWhyAndChangesNothing)
{
    std::ofstream("notes.txt") << "some words, no sound\n";

    EXPECT_TRUE(view->OnDropFiles({"notes.txt"}));

    ASSERT_EQ(ui.Messages().size(), 1u);
    // The wording is the sound library's own error text, passed on inside the message.
    EXPECT_NE(ui.Messages().front().text.find("Format not recognised"), std::string::npos);
    EXPECT_EQ(view->m_nDataState, DATA_NONE);
}

// The file is a good one, so the refusal can only come from the run. It shows as false, with no
// message and no data.
TEST_F(DroppedFile, WhileARunGoesIsLeftAlone)
{
    WriteAudioFile("tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, kToneRate, 1, kToneRate,
                   Tone(1000.0, -6.0, kToneRate));
    g_bRunning = 1;

    EXPECT_FALSE(view->OnDropFiles({"tone.wav"}));

    EXPECT_EQ(view->m_nDataState, DATA_NONE);
    EXPECT_TRUE(ui.Messages().empty());
}

} // namespace

namespace {

class StretchStart : public ::testing::Test, protected WindowedView {
protected:
    StretchStart()
    {
        Open();
        WriteAudioFile("long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 80000, Tone(1000.0, -6.0, 8000));
    }
};

// A record loaded after a stretch from later in a file counts from its own
// start (a run's start is tested with the runs).
TEST_F(StretchStart, IsForgottenByTheNextRecompute)
{
    ASSERT_EQ(LoadAudioRecord(*view, "long.wav", {0, 2.5}), "");
    // Recomputing stands for what follows a newly loaded record. It must clear the 2.5 s, or the
    // time axis would go on counting from the old stretch.
    view->RecomputeSpectrogram(kSampleCapacity, 1.0);
    EXPECT_EQ(view->m_dStartSeconds, 0.0);
}

} // namespace

namespace {

// A host that pages through a file opens each stretch and learns where it
// lies: 1200000 frames at 8000 Hz are two whole windows and 176000 frames.
class OpenedStretch : public ::testing::Test, protected WindowedView {
protected:
    // Two channels, so that the cases can page through the file on either one and still expect the
    // same places.
    OpenedStretch()
    {
        Open();
        WriteAudioFile("long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 2, 1200000,
                       Tone(1000.0, -6.0, 8000));
    }
    void TearDown() override { g_bRunning = 0; }
};

// AudioPlace is what a host needs for paging: the stretch's first frame and length, against the
// window's capacity and the file's total.
TEST_F(OpenedStretch, TellsWhereEachStretchLiesInTheFile)
{
    struct Case {
        const char* name;
        platform::AudioStretch stretch;
        std::int64_t firstFrame, frames;
    };
    // First frame = start x 8000: 64.0 s gives 512000 and 128.0 s gives 1024000, with 176000 left.
    // 149.999875 s is one frame (1/8000 s) before the end at 150 s, so it gives frame 1199999 and
    // a single frame.
    const Case cases[] = {
        {"from the start", {0, 0.0}, 0, 512000},
        {"the second window", {1, 64.0}, 512000, 512000},
        {"the last, partial window", {0, 128.0}, 1024000, 176000},
        {"the last frame", {0, 149.999875}, 1199999, 1},
    };
    for (const Case& c : cases) {
        const std::optional<platform::AudioPlace> place = view->OnOpenAudioFile("long.wav", c.stretch);
        ASSERT_TRUE(place) << c.name;
        EXPECT_EQ(place->firstFrame, c.firstFrame) << c.name;
        EXPECT_EQ(place->frames, c.frames) << c.name;
        // The capacity stays at 512000 for a partial window too; only frames shrinks.
        EXPECT_EQ(place->capacity, 512000) << c.name;
        EXPECT_EQ(place->totalFrames, 1200000) << c.name;
        EXPECT_EQ(place->channels, 2) << c.name;
        EXPECT_EQ(place->sampleRate, 8000.0) << c.name;
        EXPECT_EQ(view->m_dStartSeconds, static_cast<double>(c.firstFrame) / 8000.0) << c.name;
    }
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(OpenedStretch, LoadsTheStretchAsTheLoadOfThatStartDoes)
{
    ASSERT_TRUE(view->OnOpenAudioFile("long.wav", {1, 128.0}));
    // Copied before the second load, which writes to the same buffer.
    const std::vector<double> samples(view->m_dSamples.All().begin(), view->m_dSamples.All().end());
    const int hop = view->m_nHop;

    ASSERT_EQ(LoadAudioRecord(*view, "long.wav", {1, 128.0}), "");

    EXPECT_TRUE(std::ranges::equal(view->m_dSamples.All(), samples));
    EXPECT_EQ(view->m_nHop, hop);
    EXPECT_EQ(view->m_nDataState, DATA_READY);
}

TEST_F(OpenedStretch, BeyondTheFileShowsWhyAndChangesNothing)
{
    // A good stretch first, so that its start of 64 s can be seen to survive both refusals.
    ASSERT_TRUE(view->OnOpenAudioFile("long.wav", {0, 64.0}));

    // 150.0 x 8000 = 1200000 is one past the last frame, the first start that is out of range.
    EXPECT_FALSE(view->OnOpenAudioFile("long.wav", {0, 150.0}));
    // Index 2 is a third channel in a file of two. The message counts channels from 1, hence the 3
    // in its text.
    EXPECT_FALSE(view->OnOpenAudioFile("long.wav", {2, 0.0}));

    ASSERT_EQ(ui.Messages().size(), 2u);
    EXPECT_NE(ui.Messages()[0].text.find("起始时间 150.000 秒不在音频文件的长度"), std::string::npos)
        << ui.Messages()[0].text;
    EXPECT_NE(ui.Messages()[1].text.find("没有第 3 声道"), std::string::npos) << ui.Messages()[1].text;
    EXPECT_EQ(view->m_dStartSeconds, 64.0);
}

// As with a drop, a run in progress makes the open fail quietly, with neither message nor data.
TEST_F(OpenedStretch, WhileARunGoesIsLeftAlone)
{
    g_bRunning = 1;

    EXPECT_FALSE(view->OnOpenAudioFile("long.wav", {0, 64.0}));

    EXPECT_EQ(view->m_nDataState, DATA_NONE);
    EXPECT_TRUE(ui.Messages().empty());
}

} // namespace

namespace {

// What a host opens: the tone at -6 dBFS on line 32 (36.92 dB), and one
// halfway between lines 300 and 301.
class HostOpenedFile : public ::testing::Test, protected WindowedView {
protected:
    HostOpenedFile()
    {
        Open();
        WriteAudioFile("tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, kToneRate, 1, kToneRate,
                       Tone(1000.0, -6.0, kToneRate));
        WriteAudioFile("half.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, kToneRate, 1, 2 * kToneRate,
                       Tone(300.5 * kToneRate / 1024.0, -6.0, kToneRate));
    }

    // The display range as low and high in dB, in the order the expected pairs are written.
    std::pair<double, double> Range() const { return {view->m_settings.m_dDbLow, view->m_settings.m_dDbHigh}; }
};

// 36.92 dB at its line: 3 dB over it, in whole dB, and 65 dB below that.
TEST_F(HostOpenedFile, FitsTheDisplayRangeAsF9Does)
{
    ASSERT_TRUE(view->OnOpenAudioFile("tone.wav", {}));
    // 36.92 + 3 = 39.92, of which the fraction is dropped, not rounded, to give 39; 39 - 65 = -26.
    EXPECT_EQ(Range(), std::pair(-26.0, 39.0));
    EXPECT_TRUE(ui.Messages().empty());
}

// A drop, as scripts give one, and a record keep the settings' range.
TEST_F(HostOpenedFile, ADroppedFileKeepsTheSettingsRange)
{
    const std::pair<double, double> settings = Range();
    // Guards the test: if the settings already held the fitted range, an unwanted fit would go
    // unnoticed.
    ASSERT_NE(settings, std::pair(-26.0, 39.0));

    EXPECT_TRUE(view->OnDropFiles({"tone.wav"}));

    EXPECT_EQ(view->m_nDataState, DATA_READY);
    EXPECT_EQ(Range(), settings);
}

} // namespace

namespace {

// A tone halfway between lines 300 and 301 loses the window's scalloping
// loss; each window is named as the host names it.
TEST_F(HostOpenedFile, WeightsTheFramesWithTheWindowNamed)
{
    struct Case {
        const char* window;
        double lossDb;
    };
    // The expected loss of each window for a tone half a line off. They lie at least 0.3 dB apart,
    // so the tolerance of 0.02 tells the windows from one another.
    const Case cases[] = {{"rect", 3.92}, {"hann", 1.42}, {"hamming", 1.75}, {"blackman", 1.10}};
    const auto loss = [&](int column) {
        return kToneDb - std::max(view->m_dSpectrogram.At(column, 300), view->m_dSpectrogram.At(column, 301));
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(view->OnOpenAudioFile("half.wav", {0, 0.0, c.window})) << c.window;
        EXPECT_NEAR(loss(0), c.lossDb, 0.02) << c.window;
        EXPECT_NEAR(loss(499), c.lossDb, 0.02) << c.window;
    }
    // Opened right after the Blackman case: a choice without a window goes back to rectangular and
    // does not keep the last one used.
    ASSERT_TRUE(view->OnOpenAudioFile("half.wav", {}));
    EXPECT_NEAR(loss(250), 3.92, 0.02) << "the default";
    EXPECT_TRUE(ui.Messages().empty());
}

// A name the module does not know says so; the picture and the range stay.
TEST_F(HostOpenedFile, AnUnknownWindowIsRefusedAndChangesNothing)
{
    ASSERT_TRUE(view->OnOpenAudioFile("tone.wav", {0, 0.0, "hann"}));
    const std::vector<double> matrix(MatrixCells(view->m_dSpectrogram).begin(),
                                     MatrixCells(view->m_dSpectrogram).end());
    const std::pair<double, double> range = Range();
    // Moves the low end off the fitted value by hand. A refused open that still fitted the range
    // would overwrite the 10.
    view->m_settings.m_dDbLow = 10.0;

    // Names are matched with their case: "Hann" is refused although "hann" was accepted just
    // above.
    for (const char* name : {"kaiser", "Hann", ""}) {
        EXPECT_FALSE(view->OnOpenAudioFile("half.wav", {0, 0.0, name})) << name;
        ASSERT_FALSE(ui.Messages().empty()) << name;
        EXPECT_EQ(ui.Messages().back().text,
                  "没有这个窗函数：" + std::string(name) + "（可用 rect、hann、hamming、blackman）");
    }

    // One message per refused name, and none from the successful open at the start.
    EXPECT_EQ(ui.Messages().size(), 3u);
    EXPECT_TRUE(std::ranges::equal(MatrixCells(view->m_dSpectrogram), matrix));
    EXPECT_EQ(Range(), std::pair(10.0, range.second));
}

} // namespace

namespace {

// What the view's picture is drawn from, in the window's layout.
display::PictureInput InputOf(const CPELView& v, const platform::Window& w, bool timePanel)
{
    // Gives the tests the drawing parameters themselves, so that names and ranges can be checked
    // without reading pixels.
    return display::PictureInputOf(v, display::ComputeLayout(w.GetClientRect(), false, timePanel), false,
                                   display::MakePictureFont(display::ScreenFontHeight(96)));
}

// A record of 8000 Hz in the current folder, named by the view's
// identification "ABC1#1"; "调入" loads it.
void WriteDefaultRecord()
{
    std::ofstream("ABC1#1.tsp", std::ios::binary) << "8000.000000,668,1000,0,1,1.000000,1,1.000000,\"V\"";
    // 1024000 bytes are 512000 samples of 16 bits, a full buffer. Both bytes are 0x10, so each
    // count is 0x1010 = 4112.
    std::ofstream("ABC1#1.sts", std::ios::binary) << std::string(1024000, '\x10');
}

} // namespace

// An audio file is named in the picture by its file's name, as render
// names it, in place of the settings' identification, which a record's
// picture shows again; the settings keep their names for the next save.
TEST_F(AudioRecord, ThePictureNamesAnAudioFileByItsFilesName)
{
    // Points the settings at the current folder, where WriteDefaultRecord puts the files that the
    // load command looks for.
    view->m_settings.m_strDataPath = ".";
    WriteDefaultRecord();
    std::filesystem::create_directories("takes");
    const auto tone = Tone(1000.0, -6.0, kToneRate);
    WriteAudioFile("takes/fan 7.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, kToneRate, 1, kToneRate, tone);
    WriteAudioFile("takes/fan 8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, kToneRate, 1, kToneRate, tone);
    // The band is found from the same layout the painting uses. With a line height of 16 and the
    // panel's base at 400, it covers rows 432 to 449.
    const display::Layout l = display::ComputeLayout(window.GetClientRect(), false, false);
    // The identification's row band, under the panel's base.
    const auto band = [&](int y) { return y >= l.panel.bottom + 2 * l.lh && y < l.panel.bottom + 3 * l.lh + 2; };

    ASSERT_EQ(LoadAudioRecord(*view, "takes/fan 7.wav"), "");
    EXPECT_EQ(InputOf(*view, window, false).params.identification, display::IdentificationText("fan 7.wav", "", ""));
    view->OnPaint();
    const platform::Bitmap seven = window.Surface();
    ASSERT_EQ(LoadAudioRecord(*view, "takes/fan 8.wav"), "");
    EXPECT_EQ(InputOf(*view, window, false).params.identification, display::IdentificationText("fan 8.wav", "", ""));
    view->OnPaint();
    const platform::Bitmap eight = window.Surface();
    bool bandDiffers = false;
    for (int y = 0; y < seven.Height(); ++y)
        for (int x = 0; x < seven.Width(); ++x) {
            // The two files hold the same tone and differ only in name, so pixels may differ
            // inside the band and nowhere else. At least one must differ there, or the name was
            // not drawn.
            if (band(y))
                bandDiffers = bandDiffers || seven.ColorAt(x, y) != eight.ColorAt(x, y);
            else
                ASSERT_EQ(seven.ColorAt(x, y), eight.ColorAt(x, y)) << x << ", " << y;
        }
    EXPECT_TRUE(bandDiffers);
    EXPECT_EQ(view->m_settings.m_strTestName, "ABC");

    ASSERT_TRUE(view->OnCommand(cmd::kLoadRecord));
    // The record has 8000 Hz and the audio files 32000, so this proves that the record replaced
    // the audio before its name is checked.
    ASSERT_EQ(view->m_dSampleRate, 8000.0);
    EXPECT_EQ(InputOf(*view, window, false).params.identification, display::IdentificationText("ABC", "1", "1"));
}

// The time panel of an audio file spans the file's full scale, 140 mV, so
// that a full-scale signal fills it; a record's spans the card's range again.
TEST_F(AudioRecord, TheTimePanelSpansTheFilesFullScale)
{
    view->m_settings.m_strDataPath = ".";
    // The panel has to be switched on in the settings; InputOf is given a matching layout by its
    // last argument.
    view->m_settings.m_bShowTimeDomain = 1;
    WriteDefaultRecord();
    WriteAudioFile("tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, kToneRate, 1, kToneRate,
                   Tone(1000.0, -6.0, kToneRate));
    // The card's range must differ from 140, or the checks below could not tell the two scales
    // apart.
    ASSERT_EQ(view->m_nInputRangeMv, 5000);

    ASSERT_EQ(LoadAudioRecord(*view, "tone.wav"), "");
    EXPECT_EQ(InputOf(*view, window, true).params.traceRangeMv, 140);
    ASSERT_TRUE(view->OnCommand(cmd::kLoadRecord));
    ASSERT_EQ(view->m_dSampleRate, 8000.0);
    // Loading the record brings the card's 5000 mV back, so the audio file's scale does not stick
    // to the view.
    EXPECT_EQ(InputOf(*view, window, true).params.traceRangeMv, 5000);
}
