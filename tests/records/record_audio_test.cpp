// Records as WAV and FLAC files and back, through the files on disk, read
// back with the sound-file library as other programs read them.

#include "records/ParameterTag.h"
#include "records/RecordAudio.h"
#include "records/RecordReader.h"
#include "records/SampleFile.h"

#include "RecordFixture.h"
#include "support/AudioFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using platform::AudioContainer;

// A record's two files as they stand.
struct RecordBytes {
    std::string parameters;
    std::string samples;
};

RecordBytes Read(const TestRecordId& id) { return {ReadBytes(id.ParameterPath()), ReadBytes(id.SamplePath())}; }

void Write(const TestRecordId& id, const RecordBytes& record)
{
    WriteBytes(id.ParameterPath(), record.parameters);
    WriteBytes(id.SamplePath(), record.samples);
}

// The files are Fan7#1.tsp and Fan7#1.sts in `folder`. Relative folders work because the tests run
// inside a temporary current directory.
TestRecordId Record(const std::string& folder) { return {folder, "Fan", "7", "1"}; }

// What the sound-file library reads from a file.
struct AudioFacts {
    int rate = 0;
    int channels = 0;
    int subtype = 0;
    std::string title;
    std::string comment;
    std::vector<short> shorts;
    std::vector<float> floats;
};

AudioFacts ReadAudio(const std::string& path)
{
    AudioFacts facts;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    // A file that cannot be opened gives empty facts, with rate 0 and no samples, and the caller's
    // expectations then fail on those.
    if (!file)
        return facts;
    facts.rate = info.samplerate;
    facts.channels = info.channels;
    facts.subtype = info.format & SF_FORMAT_SUBMASK;
    // The library returns null for a string the file does not have, which must not reach
    // std::string.
    const char* title = sf_get_string(file, SF_STR_TITLE);
    const char* comment = sf_get_string(file, SF_STR_COMMENT);
    facts.title = title ? title : "";
    facts.comment = comment ? comment : "";
    // sf_read_short counts single samples, not frames, so sizing by frames is right for one
    // channel. The records written here are mono.
    facts.shorts.resize(static_cast<std::size_t>(info.frames));
    sf_read_short(file, facts.shorts.data(), info.frames);
    // The first read leaves the position at the end, so the file is rewound to read the same
    // samples again as floats.
    sf_seek(file, 0, SEEK_SET);
    facts.floats.resize(static_cast<std::size_t>(info.frames));
    sf_read_float(file, facts.floats.data(), info.frames);
    sf_close(file);
    return facts;
}

// Every count once, the extremes among them, over 300 blocks of 512.
std::string EveryCount()
{
    std::vector<std::int16_t> values(300 * 512);
    // 7 and 65536 have no common factor, so i * 7 % 65536 passes through all 65536 values before
    // it repeats, and 153600 samples cover them more than twice. Overwriting the first two
    // therefore loses no count: -32761, replaced at index 1, comes again at 65537.
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<std::int16_t>(static_cast<int>(i * 7 % 65536) - 32768);
    values[0] = -32768;
    values[1] = 32767;
    return Counts(values);
}

struct RoundTripCase {
    const char* name;
    std::string parameters;
    std::string samples;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

std::vector<RoundTripCase> RoundTripCases()
{
    // The 300 blocks of the second case match the 153600 samples of EveryCount. The third has 1500
    // samples where its two blocks account for 1024, so a conversion that kept to the block count
    // would lose 476 of them.
    return {
        {"Saved", kExampleLine, Counts(std::vector<std::int16_t>(512000, -3))},
        // DOS unit bytes, another format, a rate that is not whole, text after the unit.
        {"DosUnit718", "44100.500000,718,300,0,1,2.000000,1,0.100000,\"\xF8" "C\" a note", EveryCount()},
        // A sample file longer than its blocks, and blanks before numbers.
        {"LongerSampleFile", " 8000.0, 668, 2,0,1, 1.5,1, 2.0,\"mV\"", Counts(std::vector<std::int16_t>(1500, 123))},
    };
}

class RecordAudio : public ::testing::TestWithParam<RoundTripCase> {
protected:
    TempCurrentDir dir;
    drivers::SimulatedCard card{std::string()};
};

// Through each kind of file and back: the same two files, byte for byte.
TEST_P(RecordAudio, ConvertsBackToTheSameRecord)
{
    const RoundTripCase& c = GetParam();
    Write(Record("records"), {c.parameters, c.samples});
    // The flag selects 32-bit float levels instead of 16-bit counts. That way the counts are
    // divided by the record's scale and must come back by rounding; a float's 24-bit precision
    // leaves ample room for 16-bit values.
    const std::pair<const char*, std::pair<AudioContainer, bool>> kinds[] = {
        {"take.wav", {AudioContainer::Wav, false}},
        {"take.flac", {AudioContainer::Flac, false}},
        {"levels.wav", {AudioContainer::Wav, true}}};
    for (const auto& [name, kind] : kinds) {
        SCOPED_TRACE(name);
        ASSERT_EQ(WriteRecordAsAudio(Record("records"), name, kind.first, kind.second, card), "");
        // A folder for each kind of file, so that what one conversion wrote cannot stand in for
        // another's result.
        const std::string back = std::string("back-") + name;
        // The defaults must have no effect here, as the comment in the audio file carries the
        // parameters. The 718 record shows it, with its gain of 2 and calibration of 0.1.
        ASSERT_EQ(WriteAudioAsRecord(name, 0, Record(back), SaveDefaults{123, 1.0, 0.05}), "");
        const RecordBytes got = Read(Record(back));
        EXPECT_TRUE(got.parameters == c.parameters) << got.parameters;
        EXPECT_TRUE(got.samples == c.samples) << got.samples.size() << " bytes";
    }
}

// The file holds the record's own 16-bit samples at its rate, the
// parameter file in its comment and the record's name as its title.
TEST_P(RecordAudio, HoldsTheSamplesAsTheyAreStored)
{
    const RoundTripCase& c = GetParam();
    Write(Record("records"), {c.parameters, c.samples});
    const ParameterLine line = ReadParameterLine(c.parameters);
    ASSERT_TRUE(line.parameters);
    for (const auto& [name, container] : {std::pair{"take.wav", AudioContainer::Wav}, {"take.flac", AudioContainer::Flac}}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(WriteRecordAsAudio(Record("records"), name, container, false, card), "");
        const AudioFacts facts = ReadAudio(name);
        // An audio header holds a whole rate. 44100.5 lies halfway and nearbyint rounds it to the
        // even 44100; the exact rate survives in the comment.
        EXPECT_EQ(facts.rate, static_cast<int>(std::nearbyint(line.parameters->sampleRate)));
        EXPECT_EQ(facts.channels, 1);
        EXPECT_EQ(facts.subtype, SF_FORMAT_PCM_16);
        EXPECT_EQ(facts.title, "Fan7#1");
        EXPECT_EQ(facts.comment, ParameterComment(c.parameters));
        // Two bytes per sample. For the longer sample file this also shows that the samples beyond
        // its blocks are written.
        ASSERT_EQ(facts.shorts.size() * 2, c.samples.size());
        EXPECT_TRUE(Counts({facts.shorts.begin(), facts.shorts.end()}) == c.samples);
    }
}

// --float: each sample is its mV (counts / counts per mV of the format)
// divided by gain x calibration, the record's unit.
TEST_P(RecordAudio, FloatsAreTheLevelsInTheRecordsUnit)
{
    const RoundTripCase& c = GetParam();
    Write(Record("records"), {c.parameters, c.samples});
    const RecordParameters p = *ReadParameterLine(c.parameters).parameters;
    ASSERT_EQ(WriteRecordAsAudio(Record("records"), "levels.wav", AudioContainer::Wav, true, card), "");
    const AudioFacts facts = ReadAudio("levels.wav");
    EXPECT_EQ(facts.subtype, SF_FORMAT_FLOAT);
    // Format 718 stores half as many counts per mV as 668, so leaving the format out would double
    // or halve the levels.
    const double countsPerMv = p.formatCode == 718 ? 3.2768 : 6.5536;
    const std::vector<std::int16_t> counts = ReadCounts(Record("records").SamplePath());
    ASSERT_EQ(facts.floats.size(), counts.size());
    for (std::size_t i = 0; i < counts.size(); ++i)
        ASSERT_EQ(facts.floats[i], static_cast<float>(counts[i] / countsPerMv / (p.gain * p.calibration))) << i;
}

INSTANTIATE_TEST_SUITE_P(Records, RecordAudio, ::testing::ValuesIn(RoundTripCases()),
                         [](const auto& p) { return std::string(p.param.name); });

// Hand-worked: the saved example's 1 mV is 6 counts (6.5536 truncated),
// gain 1 x calibration 0.05 makes it 20 μPa.
TEST(RecordAudioLevels, OneMillivoltOfTheSavedExampleIsTwentyMicropascal)
{
    const TempCurrentDir dir;
    drivers::SimulatedCard card{std::string()};
    Write(Record("records"), {"50000.000000,668,2,0,1,1.000000,1,0.050000,\"\xA6\xCC" "Pa\"",
                              Counts(std::vector<std::int16_t>(1024, 6))});
    ASSERT_EQ(WriteRecordAsAudio(Record("records"), "levels.wav", AudioContainer::Wav, true, card), "");
    const AudioFacts facts = ReadAudio("levels.wav");
    ASSERT_EQ(facts.floats.size(), 1024u);
    // The fraction lost in storing is not recovered: 6 counts are 0.9155 mV, which gives 18.31 and
    // not 20.
    EXPECT_FLOAT_EQ(facts.floats[0], 6.0 / 6.5536 / 0.05);   // 18.31 μPa
}

// An audio file of no record: what a save of it writes. 1000 samples fill
// two blocks of 512, zeros after them; full scale is 140 mV, 6.5536 counts
// per mV truncated: 0.5 is 70 mV, 458.752, stored 458.
TEST(AudioAsRecord, IsWhatASaveOfItWrites)
{
    const TempCurrentDir dir;
    // Channel 1 is silent and channel 0 is not, so the two conversions below show which channel
    // was taken.
    WriteAudioFile("tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 2, 1000, [](int channel, long frame) {
        return channel == 1 ? 0.0 : frame == 0 ? 0.5 : frame == 1 ? -0.5 : frame == 2 ? 1.0 : 0.25;
    });
    ASSERT_EQ(WriteAudioAsRecord("tone.wav", 0, Record("records"), SaveDefaults{123, 1.0, 0.05}), "");
    const RecordBytes got = Read(Record("records"));
    // Device 123 is recorded as format 668, while 718 further down is written as given. Gain and
    // calibration come from the defaults, because this audio file has no comment to take them
    // from.
    EXPECT_EQ(got.parameters, "8000.000000,668,2,0,1,1.000000,1,0.050000,\"\xA6\xCC" "Pa\"");
    const std::vector<std::int16_t> counts = ReadCounts(Record("records").SamplePath());
    ASSERT_EQ(counts.size(), 1024u);
    EXPECT_EQ(counts[0], 458);
    // Truncation goes towards zero: -458.752 becomes -458, where rounding down would give -459.
    EXPECT_EQ(counts[1], -458);
    EXPECT_EQ(counts[2], 917);   // 32767 / 32768 x 140 mV x 6.5536
    EXPECT_EQ(counts[3], 229);   // 35 mV: 229.376
    EXPECT_EQ(counts[999], 229);
    // These are the 24 samples that fill up the second block, from 1000 to 1023.
    EXPECT_TRUE(std::all_of(counts.begin() + 1000, counts.end(), [](std::int16_t v) { return v == 0; }));

    // The other channel, of a device that stores 3.2768 counts per mV.
    ASSERT_EQ(WriteAudioAsRecord("tone.wav", 1, Record("other"), SaveDefaults{718, 2.0, 1.0}), "");
    EXPECT_EQ(ReadBytes(Record("other").ParameterPath()), "8000.000000,718,2,0,1,2.000000,1,1.000000,\"\xA6\xCC" "Pa\"");
    const std::vector<std::int16_t> silent = ReadCounts(Record("other").SamplePath());
    EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](std::int16_t v) { return v == 0; }));

    // It loads as any record does.
    drivers::SimulatedCard card{std::string()};
    const OpenedRecord opened = OpenRecord(Record("records"), card);
    EXPECT_EQ(opened.outcome, OpenedRecord::Outcome::Ready) << opened.message;
    // The zeros that fill the last block count as samples once the record is read back.
    EXPECT_EQ(opened.sampleCount, 1024);
}

TEST(AudioAsRecord, TakesAllOfALongFileInWholeBlocks)
{
    const TempCurrentDir dir;
    // 600001 samples are more than the 512000 that a view loads, and one more than 600000, so the
    // last block is only partly filled: 600001 / 512 = 1171.9.
    WriteAudioFile("long.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 48000, 1, 600001, Tone(1000.0, -6.0, 48000));
    ASSERT_EQ(WriteAudioAsRecord("long.flac", 0, Record("records"), SaveDefaults{123, 1.0, 0.05}), "");
    // 600001 samples: 1172 blocks hold 600064.
    EXPECT_EQ(ReadBytes(Record("records").ParameterPath()).substr(0, 22), "48000.000000,668,1172,");
    EXPECT_EQ(ReadBytes(Record("records").SamplePath()).size(), 2u * 600064u);
}

struct RefusalCase {
    const char* name;
    // A part left empty is not written at all, so an empty `samples` means a missing sample file
    // and not one of zero length.
    RecordBytes record;   // parameters empty: none
    const char* says;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class RecordAsAudioRefused : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RecordAsAudioRefused, SaysWhyAndWritesNothing)
{
    const RefusalCase& c = GetParam();
    const TempCurrentDir dir;
    // The folder exists in all the cases, so "not found" is about the file itself.
    fs::create_directory("records");
    if (!c.record.parameters.empty())
        WriteBytes(Record("records").ParameterPath(), c.record.parameters);
    if (!c.record.samples.empty())
        WriteBytes(Record("records").SamplePath(), c.record.samples);
    drivers::SimulatedCard card{std::string()};
    const std::string failure = WriteRecordAsAudio(Record("records"), "take.wav", AudioContainer::Wav, false, card);
    EXPECT_NE(failure.find(c.says), std::string::npos) << failure;
    EXPECT_FALSE(fs::exists("take.wav"));
}

// The cases are built to fail for one reason each. 2049 bytes are more than the 2048 that two
// blocks need, so the odd length alone is wrong. The rate of 3e12 comes with a complete sample
// file, but is far beyond the 4294967295 that a 32-bit header field can hold.
INSTANTIATE_TEST_SUITE_P(
    Records, RecordAsAudioRefused,
    ::testing::Values(RefusalCase{"NoRecord", {"", ""}, "找不到文件 records/Fan7#1.tsp"},
                      RefusalCase{"NoSampleFile", {kExampleLine, ""}, "样本文件不能打开：records/Fan7#1.sts"},
                      RefusalCase{"OddSampleFile", {"8000,668,2,0,1,1,1,1,\"mV\"", std::string(2049, '\1')},
                                  "样本文件的字节数是奇数（2049）"},
                      RefusalCase{"ShortSampleFile", {kExampleLine, std::string(1000, '\0')}, "样本文件太短"},
                      RefusalCase{"RateBeyondAnyHeader", {"3e12,668,2,0,1,1,1,1,\"mV\"", std::string(2048, '\0')},
                                  "采样频率不能写进音频文件"}),
    [](const auto& p) { return std::string(p.param.name); });

// As a save keeps them, so does a conversion.
TEST(AudioAsRecord, KeepsARecordFileMarkedReadOnly)
{
    const TempCurrentDir dir;
    WriteAudioFile("tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 2048, Tone(1000.0, -6.0, 8000));
    Write(Record("records"), {kExampleLine, "old"});
    fs::permissions(Record("records").ParameterPath(), fs::perms::owner_read);
    const std::string failure = WriteAudioAsRecord("tone.wav", 0, Record("records"), SaveDefaults{123, 1.0, 0.05});
    EXPECT_EQ(failure, "记录文件是只读的，不替换：records/Fan7#1.tsp");
    // The sample file is not marked read-only, so finding "old" in it shows that one protected
    // file keeps both from being replaced. A new sample file beside the old parameters would be a
    // mixed record.
    EXPECT_EQ(ReadBytes(Record("records").SamplePath()), "old");
}

// A record's comment on a file that cannot hold that record's samples.
TEST(AudioAsRecord, RefusesARecordsCommentOnOtherSamples)
{
    const TempCurrentDir dir;
    const auto withComment = [](const std::string& path, int format, int channels) {
        SF_INFO info{};
        info.samplerate = 8000;
        info.channels = channels;
        info.format = format;
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        // ASSERT_TRUE returns from the lambda alone, which is why the lambda has no result; the
        // test itself goes on.
        ASSERT_TRUE(file);
        sf_set_string(file, SF_STR_COMMENT, ParameterComment(kExampleLine).c_str());
        const std::vector<short> zeros(2048 * static_cast<std::size_t>(channels));
        // sf_writef_short counts frames, so the buffer above needs 2048 samples for each channel.
        sf_writef_short(file, zeros.data(), 2048);
        sf_close(file);
    };
    withComment("stereo.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2);
    withComment("deep.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1);
    // Each file departs from a record in one way: this one is 16-bit but has two channels, the
    // next has one channel but 24-bit samples. Separate target folders let the checks below tell
    // which refusal left a file behind.
    EXPECT_NE(WriteAudioAsRecord("stereo.wav", 0, Record("a"), {}).find("2 个声道"), std::string::npos);
    EXPECT_NE(WriteAudioAsRecord("deep.wav", 0, Record("b"), {}).find("样本却不是 16 位整数或 32 位浮点数"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(Record("a").ParameterPath()));
    EXPECT_FALSE(fs::exists(Record("b").ParameterPath()));
}

} // namespace
