/*
 * Checks reading one channel of a sound file as doubles in full-scale units, on files the tests
 * write themselves into a temporary folder. ReadAudioChannel() returns the samples in its result,
 * ReadAudioChannelInto() puts them scaled into the caller's buffer, and AudioChannelReader stays
 * open to give stretches in any order. The samples of a whole reading serve as the reference for
 * the other two ways. Failures come back as messages, and the refusal cases look for fragments of
 * them.
 */
#include "platform/media/AudioFile.h"

#include "support/AudioFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <thread>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

// A frame limit above the longest file written here, 80000 frames, so a request with it runs to
// the end of the file.
constexpr std::size_t kAll = 1000000;

// A signal that differs per channel and per frame.
double Wave(int channel, long frame)
{
    // The channel changes both the frequency and the phase: at frame 0 channel 0 gives 0 and
    // channel 1 about 0.757, so a mixed-up channel shows at once. The factor 0.9 keeps the signal
    // clear of clipping.
    return 0.9 * std::sin(0.013 * static_cast<double>(frame) * (channel + 1) + channel);
}

// One file to write and read back. The tolerance allows for the rounding of the stored width:
// 1/32768 for 16 bits, 1/128 for 8 bits, and 0.0 for doubles, which must come back exactly.
struct FormatCase {
    const char* name;
    const char* file;
    int format;
    int rate;
    int channels;
    double tolerance;   // one step of the width
};

// Found by GoogleTest through the argument's namespace, so a failure shows the case's name instead
// of the raw bytes of the struct.
void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.name; }

class AudioFormats : public ::testing::TestWithParam<FormatCase> {
protected:
    TempCurrentDir dir;
};

TEST_P(AudioFormats, ReadsTheChosenChannelInFullScaleUnits)
{
    const FormatCase& c = GetParam();
    constexpr long kFrames = 3000;
    WriteAudioFile(c.file, c.format, c.rate, c.channels, kFrames, Wave);

    // The file is opened afresh for each channel, with channels counted from 0.
    for (int channel = 0; channel < c.channels; ++channel) {
        const AudioRead read = ReadAudioChannel(c.file, {channel, 0.0, kAll});
        ASSERT_TRUE(read.audio) << read.error;
        // Refers into the result, so it is valid only as long as read is.
        const AudioChannel& a = *read.audio;
        EXPECT_EQ(a.sampleRate, c.rate);
        EXPECT_EQ(a.channels, c.channels);
        EXPECT_EQ(a.firstFrame, 0);
        EXPECT_EQ(a.totalFrames, kFrames);
        ASSERT_EQ(a.samples.size(), static_cast<std::size_t>(kFrames));
        for (long f = 0; f < kFrames; ++f)
            ASSERT_NEAR(a.samples[f], Wave(channel, f), c.tolerance) << "channel " << channel << ", frame " << f;
    }
}

// Into a buffer of its own the read gives the same samples, each times the
// scale (one file per channel count goes through the other way of reading).
TEST_P(AudioFormats, IntoABufferGivesTheSameSamplesScaled)
{
    const FormatCase& c = GetParam();
    constexpr long kFrames = 3000;
    constexpr double kScale = 140.0;
    WriteAudioFile(c.file, c.format, c.rate, c.channels, kFrames, Wave);

    for (int channel = 0; channel < c.channels; ++channel) {
        const AudioRead whole = ReadAudioChannel(c.file, {channel, 0.0, kAll});
        ASSERT_TRUE(whole.audio) << whole.error;
        // Ten places more than the file has frames, filled with a marker, so that a write past the
        // last sample can be seen.
        std::vector<double> into(kFrames + 10, -7.0);
        std::size_t taken = 0;
        // The request sets no effective limit here and the buffer has room to spare, so the count
        // taken must come from the file's own length.
        const AudioRead read = ReadAudioChannelInto(c.file, {channel, 0.0, kAll}, into, kScale, &taken);
        ASSERT_TRUE(read.audio) << read.error;
        // The samples go to the caller's buffer alone; the result still carries the description of
        // the file.
        EXPECT_TRUE(read.audio->samples.empty());
        EXPECT_EQ(read.audio->totalFrames, kFrames);
        ASSERT_EQ(taken, static_cast<std::size_t>(kFrames));
        // Compared exactly, without a tolerance: the scale must be one multiplication of the same
        // double that the plain reading gives.
        for (long f = 0; f < kFrames; ++f)
            ASSERT_EQ(into[f], whole.audio->samples[f] * kScale) << "channel " << channel << ", frame " << f;
        EXPECT_EQ(into[kFrames], -7.0) << "past the samples";
    }
}

// Both tests above run on each of these files. Between them the files vary the container, the
// sample width, the rate and the number of channels, as each name tells. The name "a.wav" can
// repeat because each test has a folder of its own.
INSTANTIATE_TEST_SUITE_P(
    Formats, AudioFormats,
    ::testing::Values(
        FormatCase{"Wav8BitMono8k", "a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 8000, 1, 1.0 / 128},
        FormatCase{"Wav16BitStereo44k1", "a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 1.0 / 32768},
        FormatCase{"Wav24BitMono96k", "a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 96000, 1, 1.0 / 8388608},
        FormatCase{"Wav32BitStereo48k", "a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 48000, 2, 1e-9},
        FormatCase{"WavFloatFourChannels22k05", "a.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 22050, 4, 1e-7},
        FormatCase{"WavDoubleMono32k", "a.wav", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 32000, 1, 0.0},
        FormatCase{"Flac16BitStereo48k", "a.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 48000, 2, 1.0 / 32768},
        FormatCase{"Flac24BitMono192k", "a.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 192000, 1, 1.0 / 8388608},
        FormatCase{"Aiff16BitMono11k025", "a.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 11025, 1, 1.0 / 32768}),
    [](const auto& param) { return std::string(param.param.name); });

// Half of full scale and the most negative code read as 0.5 and -1.0 in
// every integer width: full scale is the width's range, whatever it is.
TEST(AudioFullScale, IsOneInEveryIntegerWidth)
{
    TempCurrentDir dir;
    for (const int subtype : {SF_FORMAT_PCM_U8, SF_FORMAT_PCM_16, SF_FORMAT_PCM_24, SF_FORMAT_PCM_32}) {
        // The codes are given at 32-bit width: 0x40000000 is 2^30, and 2^30 / 2^31 = 0.5, while
        // INT_MIN is -2^31 and gives -1.0. At 16 bits the same codes are 16384 and -32768 out of
        // 32768, so the expected values do not change with the width.
        WriteAudioCodes("codes.wav", SF_FORMAT_WAV | subtype, 8000, {0x40000000, INT_MIN, 0});
        const AudioRead read = ReadAudioChannel("codes.wav", {0, 0.0, kAll});
        ASSERT_TRUE(read.audio) << read.error;
        // Exact comparison works because 0.5, -1.0 and 0.0 have exact binary forms.
        EXPECT_EQ(read.audio->samples, (std::vector<double>{0.5, -1.0, 0.0})) << "subtype " << subtype;
    }
}

// A float file may hold any number; beyond full scale a converter clips,
// and so does the reading, so that no level overflows.
TEST(AudioFullScale, FloatSamplesBeyondItAreClippedThere)
{
    TempCurrentDir dir;
    // Values beyond full scale on both sides stand among ones within it, with -1.0 on the edge;
    // those within must pass unchanged.
    const std::vector<double> written = {1e307, -DBL_MAX, 1.5, -0.25, DBL_MAX, 0.999, -1.0};
    WriteAudioFile("huge.wav", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 8000, 1, static_cast<long>(written.size()),
                   [&](int, long f) { return written[static_cast<std::size_t>(f)]; });
    const AudioRead read = ReadAudioChannel("huge.wav", {0, 0.0, kAll});
    ASSERT_TRUE(read.audio) << read.error;
    EXPECT_EQ(read.audio->samples, (std::vector<double>{1.0, -1.0, 1.0, -0.25, 1.0, 0.999, -1.0}));

    // Into a buffer the scale comes after the clip.
    std::vector<double> into(written.size());
    std::size_t taken = 0;
    ASSERT_TRUE(ReadAudioChannelInto("huge.wav", {0, 0.0, kAll}, into, 140.0, &taken).audio);
    // The order matters: 1.5 is clipped to 1.0 and then scaled to 140, where scaling alone would
    // give 210. The sample -0.25 is not clipped and gives -35.
    EXPECT_EQ(into, (std::vector<double>{140.0, -140.0, 140.0, -35.0, 140.0, 0.999 * 140.0, -140.0}));
}

TEST(AudioStretch, StartsAtTheFrameOfTheStartTimeAndStopsAtTheLimit)
{
    TempCurrentDir dir;
    // Each sample holds its own time in seconds, so a value shows which frame it came from.
    // Doubles keep it exact.
    WriteAudioFile("ramp.wav", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 8000, 1, 8000,
                   [](int, long f) { return static_cast<double>(f) / 8000.0; });

    // 0.25 s at 8000 Hz is frame 2000, and 100 frames from there end with frame 2099.
    const AudioRead read = ReadAudioChannel("ramp.wav", {0, 0.25, 100});
    ASSERT_TRUE(read.audio) << read.error;
    EXPECT_EQ(read.audio->firstFrame, 2000);
    ASSERT_EQ(read.audio->samples.size(), 100u);
    EXPECT_EQ(read.audio->samples.front(), 0.25);
    EXPECT_EQ(read.audio->samples.back(), 2099 / 8000.0);

    // Near the end the stretch is what is left.
    const AudioRead tail = ReadAudioChannel("ramp.wav", {0, 0.999, kAll});
    ASSERT_TRUE(tail.audio) << tail.error;
    EXPECT_EQ(tail.audio->firstFrame, 7992);
    EXPECT_EQ(tail.audio->samples.size(), 8u);
}

// A buffer takes no more than it holds, nor more than the request allows.
TEST(AudioStretch, IntoABufferStopsAtItsSizeOrTheLimit)
{
    TempCurrentDir dir;
    WriteAudioFile("ramp.wav", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 8000, 1, 8000,
                   [](int, long f) { return static_cast<double>(f) / 8000.0; });
    // One place more than the span handed over below, to catch a write beyond the span.
    std::vector<double> buffer(51, -7.0);
    std::size_t taken = 0;

    // The limit of the request is far larger, so the span's 50 places end the read: frames 2000 to
    // 2049.
    ASSERT_TRUE(ReadAudioChannelInto("ramp.wav", {0, 0.25, kAll}, std::span(buffer).first(50), 1.0, &taken).audio);
    EXPECT_EQ(taken, 50u);
    EXPECT_EQ(buffer[0], 0.25);
    EXPECT_EQ(buffer[49], 2049 / 8000.0);
    EXPECT_EQ(buffer[50], -7.0);

    // Now the limit of 20 is the smaller one and the buffer has room left. Places from 20 on keep
    // what they held, here frame 2020 from the read before.
    ASSERT_TRUE(ReadAudioChannelInto("ramp.wav", {0, 0.0, 20}, buffer, 1.0, &taken).audio);
    EXPECT_EQ(taken, 20u);
    EXPECT_EQ(buffer[19], 19 / 8000.0);
    EXPECT_EQ(buffer[20], 2020 / 8000.0);   // from the read before
}

// Cuts a file to size bytes.
void Truncate(const std::string& path, std::uintmax_t size) { fs::resize_file(path, size); }

// Overwrites four bytes at offset.
void Patch(const std::string& path, std::streamoff offset, std::uint32_t value)
{
    // Opened for reading as well as writing, since writing alone would empty the file first.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(offset);
    // Lowest byte first, the byte order of numbers in a RIFF file, whatever the order of the
    // machine.
    const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                    static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    file.write(reinterpret_cast<const char*>(bytes), 4);
}

void WriteSecondOfTone(const std::string& path, int format)
{
    // Two channels of 8000 frames at 8000 Hz, one second. In 16 bits that makes 8000 * 4 = 32000
    // bytes of samples, the figure the cut-off case expects in its message.
    WriteAudioFile(path, format, 8000, 2, 8000, Tone(1000.0, -6.0, 8000));
}

// A file that must be refused, together with the request made on it and the words the message has
// to hold.
struct RefusalCase {
    const char* name;
    // Called inside the test, once the fixture has set its temporary folder; the list of cases is
    // built earlier, when no such folder exists.
    std::function<std::string()> prepare;   // makes the file, gives its path
    // Channel from 0, start time in seconds, and the largest number of frames.
    AudioRequest request;
    std::vector<std::string> fragments;     // the message holds each
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class AudioRefusals : public ::testing::TestWithParam<RefusalCase> {
protected:
    TempCurrentDir dir;
};

TEST_P(AudioRefusals, GiveAMessageThatNamesTheFile)
{
    const RefusalCase& c = GetParam();
    const std::string path = c.prepare();
    const AudioRead read = ReadAudioChannel(path, c.request);
    EXPECT_FALSE(read.audio);
    // The path has to appear as it was passed in, for every case.
    EXPECT_NE(read.error.find(path), std::string::npos) << read.error;
    for (const std::string& fragment : c.fragments)
        EXPECT_NE(read.error.find(fragment), std::string::npos) << read.error;

    // Into a buffer the same file is refused with the same words.
    std::vector<double> into(kAll);
    std::size_t taken = 0;
    const AudioRead intoRead = ReadAudioChannelInto(path, c.request, into, 1.0, &taken);
    EXPECT_FALSE(intoRead.audio);
    // Equal as a whole, not only in the fragments: both ways of reading must make the same checks
    // in the same order.
    EXPECT_EQ(intoRead.error, read.error);
}

// 44 bytes of header, then 8000 frames of two 16-bit samples.
constexpr std::uintmax_t kToneWavBytes = 44 + 8000 * 4;

INSTANTIATE_TEST_SUITE_P(
    Refusals, AudioRefusals,
    ::testing::Values(
        RefusalCase{"MissingFile", [] { return std::string("none.wav"); }, {0, 0.0, kAll}, {"找不到音频文件"}},
        RefusalCase{"TextFile",
                    [] {
                        // The name ends in .wav, yet the content decides: the refusal comes from
                        // the format not being recognised. The stream closes with the statement,
                        // so the text is in the file before the path is returned.
                        std::ofstream("notes.wav") << "not a sound at all, only some words of text\n";
                        return std::string("notes.wav");
                    },
                    {0, 0.0, kAll},
                    {"音频文件不能读", "Format not recognised"}},
        RefusalCase{"Directory",
                    [] {
                        fs::create_directory("folder.wav");
                        return std::string("folder.wav");
                    },
                    {0, 0.0, kAll},
                    {"不是普通文件"}},
        RefusalCase{"Fifo",
                    [] {
                        // Opening a FIFO for reading normally waits until someone writes to it, so
                        // the kind of file must be found out without such an open, or the test
                        // would hang.
                        mkfifo("pipe.wav", 0600);
                        return std::string("pipe.wav");
                    },
                    {0, 0.0, kAll},
                    {"不是普通文件"}},
        RefusalCase{"HeaderCutShort",
                    [] {
                        WriteSecondOfTone("head.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16);
                        // 30 bytes end inside the 44-byte header, before any samples.
                        Truncate("head.wav", 30);
                        return std::string("head.wav");
                    },
                    {0, 0.0, kAll},
                    {"音频文件不能读", "data"}},
        RefusalCase{"DataCutShort",
                    [] {
                        WriteSecondOfTone("cut.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16);
                        // 32044 - 1000 leaves 31044 bytes, and without the 44 of the header 31000
                        // of the promised 32000. The message names both numbers.
                        Truncate("cut.wav", kToneWavBytes - 1000);
                        return std::string("cut.wav");
                    },
                    {0, 0.0, kAll},
                    {"音频文件不完整", "32000 字节", "31000 字节"}},
        RefusalCase{"FlacCutShort",
                    [] {
                        WriteSecondOfTone("cut.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
                        // Half of the compressed size does not fall on a known frame, so the case
                        // checks the promised 8000 frames but not the place of the break.
                        Truncate("cut.flac", fs::file_size("cut.flac") / 2);
                        return std::string("cut.flac");
                    },
                    {0, 0.0, kAll},
                    {"就断了", "应有 8000 帧"}},
        RefusalCase{"NoSamples",
                    [] {
                        // Zero frames give a file with a valid header and nothing after it, which
                        // is refused rather than read as an empty channel.
                        WriteAudioFile("empty.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 0, Wave);
                        return std::string("empty.wav");
                    },
                    {0, 0.0, kAll},
                    {"没有样本"}},
        RefusalCase{"ChannelBeyondTheFile",
                    [] {
                        // The request asks for channel 2, counting from 0; the message counts from
                        // 1 and so speaks of the third channel.
                        WriteSecondOfTone("two.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16);
                        return std::string("two.wav");
                    },
                    {2, 0.0, kAll},
                    {"只有 2 个声道", "第 3 声道"}},
        RefusalCase{"StartAtTheEnd",
                    [] {
                        // 1.0 s is frame 8000, one past the last frame 7999: the end of the file
                        // is not a valid start.
                        WriteSecondOfTone("two.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16);
                        return std::string("two.wav");
                    },
                    {0, 1.0, kAll},
                    {"起始时间 1.000 秒", "1.000 秒）"}},
        RefusalCase{"NegativeStart",
                    [] {
                        // A negative start is refused, not moved up to 0.
                        WriteSecondOfTone("two.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16);
                        return std::string("two.wav");
                    },
                    {0, -0.5, kAll},
                    {"起始时间 -0.500 秒"}},
        RefusalCase{"StartTooLargeForFixedNotation",
                    [] {
                        // Written out in fixed notation 1e308 would take 309 digits, so the
                        // message turns to the exponent form. Multiplied by the rate it is also
                        // beyond what a double holds.
                        WriteSecondOfTone("two.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16);
                        return std::string("two.wav");
                    },
                    {0, 1e308, kAll},
                    {"起始时间 1e+308 秒不在"}},
        RefusalCase{"SampleNotANumber",
                    [] {
                        // Frame 41 from 0 is the 42nd in the message. The file is in float, since
                        // integer samples have no way to store a NaN. Clipping does not help here,
                        // so one such sample refuses the whole read.
                        WriteAudioFile("nan.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 8000, 1, 100,
                                       [](int, long f) { return f == 41 ? std::nan("") : 0.1; });
                        return std::string("nan.wav");
                    },
                    {0, 0.0, kAll},
                    {"第 42 帧", "不是有限的数"}}),
    [](const auto& param) { return std::string(param.param.name); });

// Writers that cannot seek back leave the data size open; the samples that
// are there are read.
TEST(AudioStreamedWave, WithAnOpenDataSizeReadsWhatIsThere)
{
    TempCurrentDir dir;
    WriteSecondOfTone("stream.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    // Both sizes now promise far more than the 32044 bytes present. Unlike the cut file among the
    // refusals, which states a definite size, this value marks the size as unknown and must not
    // count as missing data.
    Patch("stream.wav", 4, 0xFFFFFFFF);    // RIFF size
    Patch("stream.wav", 40, 0xFFFFFFFF);   // data size
    const AudioRead read = ReadAudioChannel("stream.wav", {1, 0.0, kAll});
    ASSERT_TRUE(read.audio) << read.error;
    // 32000 bytes at 4 bytes a frame are 8000 frames; the limit of the request is never reached.
    EXPECT_EQ(read.audio->samples.size(), 8000u);
}

// A reader gives any stretch of the channel, in any order, as the whole
// reading holds it, and zeros past the end of the file.
TEST(AudioChannelReaderStretches, AreThoseOfTheWholeReading)
{
    TempCurrentDir dir;
    constexpr long kFrames = 40000;   // more than a read's chunk of a file of several channels
    WriteAudioFile("three.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 8000, 3, kFrames, Wave);
    // The reference for every stretch below. It reads channel 2, the last of the three, as the
    // reader does.
    const AudioRead whole = ReadAudioChannel("three.flac", {2, 0.0, kAll});
    ASSERT_TRUE(whole.audio) << whole.error;

    std::string error;
    const std::unique_ptr<AudioChannelReader> reader = AudioChannelReader::Open("three.flac", 2, &error);
    ASSERT_TRUE(reader) << error;
    EXPECT_EQ(reader->Frames(), kFrames);
    EXPECT_EQ(reader->SampleRate(), 8000.0);
    EXPECT_EQ(reader->Channels(), 3);
    // The first stretch runs from 30000 to 50000, so its last 10000 places lie past the end. The
    // next goes back to the start, then comes an uneven frame, and the same one again, which shows
    // that a read does not depend on where the last one stopped.
    for (const std::int64_t first : {std::int64_t{30000}, std::int64_t{0}, std::int64_t{17}, std::int64_t{17}}) {
        std::vector<double> stretch(20000);
        // An empty string means success, also for the stretch that reaches past the end.
        ASSERT_EQ(reader->Read(first, stretch), "");
        for (std::size_t i = 0; i < stretch.size(); ++i) {
            const auto frame = static_cast<std::size_t>(first) + i;
            ASSERT_EQ(stretch[i], frame < kFrames ? whole.audio->samples[frame] : 0.0) << "from " << first << ", " << i;
        }
    }
}

// Readers of one file on several threads at once read what one reader reads.
TEST(AudioChannelReaderStretches, ReadersSideBySideReadTheSame)
{
    TempCurrentDir dir;
    WriteAudioFile("mono.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 80000, Wave);
    const AudioRead whole = ReadAudioChannel("mono.wav", {0, 0.0, kAll});
    ASSERT_TRUE(whole.audio) << whole.error;

    // Four threads of 20000 frames cover the 80000 of the file without overlap.
    constexpr int kThreads = 4;
    // This and the errors are sized in full before a thread starts, and each thread touches only
    // its own element, so no lock is needed.
    std::vector<std::vector<double>> read(kThreads, std::vector<double>(20000));
    std::vector<std::string> errors(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Each thread opens a reader of its own; none is shared. If that fails, the reason
            // stays in the thread's error and the loop below is skipped.
            const std::unique_ptr<AudioChannelReader> reader = AudioChannelReader::Open("mono.wav", 0, &errors[t]);
            // Twenty reads of 1000 frames, so that the threads have many chances to interleave.
            // Errors are appended, so a later success does not wipe out an earlier failure.
            for (std::size_t at = 0; reader && at < read[t].size(); at += 1000)
                errors[t] += reader->Read(t * 20000 + static_cast<std::int64_t>(at), {read[t].data() + at, 1000});
        });
    // Joined before anything is checked: a failed ASSERT returns from the test, and destroying a
    // thread that is still joinable ends the program.
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(errors[t], "") << t;
        // Thread t read the frames from t * 20000 on; thread 2, for example, begins at 40000.
        const auto from = whole.audio->samples.begin() + t * 20000;
        EXPECT_TRUE(std::equal(read[t].begin(), read[t].end(), from)) << "thread " << t;
    }
}

// (The library cannot even seek there: its reason comes with the message.)
TEST(AudioChannelReaderStretches, AStretchBeyondWhereTheFileIsCutFailsNamingTheFile)
{
    TempCurrentDir dir;
    WriteAudioFile("cut.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 8000, 1, 80000, Wave);
    // The header stays whole and still gives 80000 frames, while the samples behind it end about
    // halfway.
    fs::resize_file("cut.flac", fs::file_size("cut.flac") / 2);
    std::string error;
    const std::unique_ptr<AudioChannelReader> reader = AudioChannelReader::Open("cut.flac", 0, &error);
    ASSERT_TRUE(reader) << error;   // the header still promises all the frames
    std::vector<double> start(1000);
    // The part before the cut can still be read: the damage shows only when a stretch reaches it.
    EXPECT_EQ(reader->Read(0, start), "");
    std::vector<double> end(1000);
    // Frame 79000 at 8000 Hz is 9.875 s, the time the message gives.
    const std::string failure = reader->Read(79000, end);
    EXPECT_NE(failure.find("音频文件不能定位到 9.875 秒：cut.flac"), std::string::npos) << failure;
}

} // namespace
} // namespace platform

namespace platform {
namespace {

TEST(AudioFileNames, AreKnownByTheirEndingInAnyCase)
{
    // Only the name is judged; none of these files exists.
    for (const char* name : {"a.wav", "dir/Take1.WAV", "x.flac", "y.Ogg", "z.aiff", "r.rf64"})
        EXPECT_TRUE(IsAudioFileName(name)) << name;
    // "wav" has no dot before it, the ending in "dir.wav/file" belongs to the folder, and in
    // "a.wav.bak" only the last ending counts.
    for (const char* name : {"TONE1#1.tsp", "notes.txt", "wav", "dir.wav/file", ".", "a.wav.bak"})
        EXPECT_FALSE(IsAudioFileName(name)) << name;
}

} // namespace
} // namespace platform
