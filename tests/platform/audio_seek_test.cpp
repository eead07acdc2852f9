#include "platform/media/AudioFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sndfile.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace {

// A FLAC file made byte by byte: two frames of 4096 samples, mono, 16 bit,
// 48 kHz, no seek table, the samples stored as they are (verbatim). The
// last eight samples of the first frame are the bytes that a 4-hour
// recording held at byte 414331891, inside the coded samples of one of its
// frames: a frame header with a checksum that fits (a frame of 16384
// samples from sample 49, six channels of 12 bits) and what followed it.
// libFLAC 1.4.2 bisects for a sample of the second frame, lands before
// them, takes them for a frame and gives up: a seek to any sample from
// 4238 on fails ("Internal psf_fseek() failed."). The file is 16444 bytes.
constexpr int kBlock = 4096;
constexpr int kFrames = 2;
constexpr std::array<std::int16_t, 8> kFalseFrame = {-7, -6572, 12768, -16503, 11875, -7613, 4332, 26012};

std::uint8_t Crc8(const std::vector<std::uint8_t>& bytes)
{
    std::uint8_t crc = 0;
    for (const std::uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint8_t>(crc & 0x80 ? (crc << 1) ^ 0x07 : crc << 1);
    }
    return crc;
}

std::uint16_t Crc16(const std::vector<std::uint8_t>& bytes)
{
    std::uint16_t crc = 0;
    for (const std::uint8_t byte : bytes) {
        crc ^= static_cast<std::uint16_t>(byte << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x8005 : crc << 1);
    }
    return crc;
}

void PutBig(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Noise within ±3000, the same every time (xorshift).
std::vector<std::int16_t> Samples()
{
    std::vector<std::int16_t> samples;
    std::uint32_t state = 12345;
    for (int i = 0; i < kBlock * kFrames; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        samples.push_back(static_cast<std::int16_t>(static_cast<int>(state % 6001) - 3000));
    }
    std::copy(kFalseFrame.begin(), kFalseFrame.end(), samples.begin() + kBlock - kFalseFrame.size());
    return samples;
}

void WriteFlac(const std::string& path, const std::vector<std::int16_t>& samples)
{
    std::vector<std::uint8_t> file = {'f', 'L', 'a', 'C', 0x80, 0, 0, 34};   // the last block: STREAMINFO
    PutBig(file, kBlock, 2);
    PutBig(file, kBlock, 2);
    PutBig(file, 0, 6);   // frame sizes unknown
    PutBig(file, (std::uint64_t{48000} << 44) | (std::uint64_t{15} << 36) | samples.size(), 8);
    file.insert(file.end(), 16, 0);   // no MD5
    for (int f = 0; f < kFrames; ++f) {
        std::vector<std::uint8_t> frame = {0xFF, 0xF8, 0xCA, 0x08, static_cast<std::uint8_t>(f)};
        frame.push_back(Crc8(frame));
        frame.push_back(0x02);   // a verbatim subframe
        for (int i = 0; i < kBlock; ++i)
            PutBig(frame, static_cast<std::uint16_t>(samples[static_cast<std::size_t>(f * kBlock + i)]), 2);
        PutBig(frame, Crc16(frame), 2);
        file.insert(file.end(), frame.begin(), frame.end());
    }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                static_cast<std::streamsize>(file.size()));
}

// Whether the library itself seeks to the frame on a fresh handle.
bool LibrarySeeks(const std::string& path, sf_count_t frame)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    const bool seeks = file && sf_seek(file, frame, SEEK_SET) == frame;
    if (file)
        sf_close(file);
    return seeks;
}

// Where the library's seek fails, the reader still reads the samples
// there, on one reader from spot to spot in any order.
TEST(AudioSeekRefused, TheReaderStillReadsTheSamplesThere)
{
    TempCurrentDir dir;
    const std::vector<std::int16_t> samples = Samples();
    WriteFlac("false-frame.flac", samples);
    if (LibrarySeeks("false-frame.flac", 6000))
        std::cout << "(this libFLAC seeks to sample 6000 of the file itself)\n";

    std::string error;
    const std::unique_ptr<AudioChannelReader> reader = AudioChannelReader::Open("false-frame.flac", 0, &error);
    ASSERT_TRUE(reader) << error;
    for (const std::int64_t first : {6000, 4238, 8000, 100, 8191, 5000}) {
        std::vector<double> got(256);
        ASSERT_EQ(reader->Read(first, got), "") << "from " << first;
        for (std::size_t i = 0; i < got.size(); ++i) {
            const auto at = static_cast<std::size_t>(first) + i;
            ASSERT_EQ(got[i], at < samples.size() ? samples[at] / 32768.0 : 0.0) << "from " << first << ", " << i;
        }
    }
}

// A stretch that starts there reads as one from the start does.
TEST(AudioSeekRefused, AStretchFromThereIsThatOfTheWholeReading)
{
    TempCurrentDir dir;
    WriteFlac("false-frame.flac", Samples());
    const AudioRead whole = ReadAudioChannel("false-frame.flac", {0, 0.0, 100000});
    ASSERT_TRUE(whole.audio) << whole.error;
    const AudioRead stretch = ReadAudioChannel("false-frame.flac", {0, 7000 / 48000.0, 100000});
    ASSERT_TRUE(stretch.audio) << stretch.error;
    ASSERT_EQ(stretch.audio->samples.size(), 1192u);
    EXPECT_TRUE(std::equal(stretch.audio->samples.begin(), stretch.audio->samples.end(),
                           whole.audio->samples.begin() + 7000));
}

} // namespace
} // namespace platform
