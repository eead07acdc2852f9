#include "platform/gfx/DeflateStrips.h"
#include "support/ThreadedParts.h"

#include <gtest/gtest.h>
#include <libdeflate.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
namespace {

std::vector<unsigned char> Compressed(const std::vector<unsigned char>& data, const PartRunner& runParts)
{
    std::vector<unsigned char> stream(DeflateStripsBound(data.size()));
    stream.resize(DeflateInStrips(data.data(), data.size(), stream.data(), runParts));
    return stream;
}

// What zlib makes of the stream, which it must read to its last byte (its
// Adler-32 checked); "(error N)" when it refuses it.
std::string Inflated(const std::vector<unsigned char>& stream, std::size_t expected)
{
    std::string data(expected + 1, '\0');
    uLongf length = static_cast<uLongf>(data.size());
    uLong read = static_cast<uLong>(stream.size());
    const int status = uncompress2(reinterpret_cast<Bytef*>(data.data()), &length, stream.data(), &read);
    if (status != Z_OK)
        return "(error " + std::to_string(status) + ")";
    if (read != stream.size())
        return "(" + std::to_string(stream.size() - read) + " bytes after the stream)";
    data.resize(length);
    return data;
}

std::uint32_t NextRandom(std::uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// Rows such as an indexed picture has: a filter byte, then runs of a few
// hundred colours, each row often the one above.
std::vector<unsigned char> PictureRows(int width, int height)
{
    std::vector<unsigned char> rows;
    std::uint32_t state = 7;
    std::vector<unsigned char> row(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        if (y % 2 == 0)
            for (int x = 0; x < width; ++x)
                row[x] = static_cast<unsigned char>(x < 40 ? 255 : (NextRandom(state) % 7 + x / 5 + y / 3) % 248);
        rows.push_back(0);
        rows.insert(rows.end(), row.begin(), row.end());
    }
    return rows;
}

std::vector<unsigned char> Noise(std::size_t size)
{
    std::vector<unsigned char> data(size);
    std::uint32_t state = 11;
    for (unsigned char& byte : data)
        byte = static_cast<unsigned char>(NextRandom(state));
    return data;
}

// Short words: libdeflate's table of matches fills before a strip's end,
// and a strip becomes several blocks.
std::vector<unsigned char> Words(std::size_t size)
{
    const std::string words[] = {"the ", "spectrum ", "of ", "a ", "signal ", "column ", "line ", "and "};
    std::vector<unsigned char> data;
    std::uint32_t state = 3;
    while (data.size() < size) {
        const std::string& word = words[NextRandom(state) % std::size(words)];
        data.insert(data.end(), word.begin(), word.end());
    }
    data.resize(size);
    return data;
}

struct StripCase {
    const char* name;
    std::vector<unsigned char> data;
};

// Data of each kind a strip may be made of, and at the sizes where the
// strips begin and end, go back whole through zlib, the same stream on
// any number of threads.
TEST(DeflateStrips, InflateToTheDataTheSameOnAnyThreads)
{
    const std::vector<unsigned char> oneStrip = PictureRows(1280, 51);
    std::vector<unsigned char> stripAndAByte(kDeflateStripBytes + 1, 9);
    stripAndAByte.back() = 200;
    const StripCase cases[] = {
        {"nothing", {}},
        {"one byte", {42}},
        {"exactly one strip", std::vector<unsigned char>(oneStrip.begin(), oneStrip.begin() + kDeflateStripBytes)},
        {"a strip and a byte", stripAndAByte},
        {"the rows of an export picture", PictureRows(1280, 900)},
        {"noise, stored", Noise(5 * kDeflateStripBytes / 2)},
        {"short words, strips in pieces", Words(6 * kDeflateStripBytes)},
        {"one byte again and again", std::vector<unsigned char>(4 * kDeflateStripBytes, 0)},
    };
    for (const StripCase& c : cases) {
        const std::vector<unsigned char> alone = Compressed(c.data, {});
        ASSERT_FALSE(alone.empty()) << c.name;
        EXPECT_EQ(Inflated(alone, c.data.size()), std::string(c.data.begin(), c.data.end())) << c.name;
        for (const int threads : {1, 3, 8})
            EXPECT_EQ(Compressed(c.data, OnThreads(threads)), alone) << c.name << ", " << threads << " threads";
    }
}

// The strips compress: a picture's rows and text split into pieces to
// what one call of libdeflate at the same level makes of them, but for
// what the strips lose with no history (3-4 % here, 6 % on the export
// picture of a recording), noise to no more than its three strips stored
// (a header of 5 bytes each, zlib's 2 and its Adler-32).
TEST(DeflateStrips, CompressAsOneStreamWouldBarTheirStarts)
{
    const auto oneStream = [](const std::vector<unsigned char>& data) {
        libdeflate_compressor* const compressor = libdeflate_alloc_compressor(1);
        std::vector<unsigned char> stream(libdeflate_zlib_compress_bound(compressor, data.size()));
        const std::size_t length =
            libdeflate_zlib_compress(compressor, data.data(), data.size(), stream.data(), stream.size());
        libdeflate_free_compressor(compressor);
        return static_cast<double>(length);
    };
    for (const StripCase& c : {StripCase{"picture rows", PictureRows(1280, 900)},
                               StripCase{"short words", Words(6 * kDeflateStripBytes)}})
        EXPECT_LT(static_cast<double>(Compressed(c.data, {}).size()), 1.05 * oneStream(c.data)) << c.name;
    const std::vector<unsigned char> noise = Noise(5 * kDeflateStripBytes / 2);
    EXPECT_LE(Compressed(noise, {}).size(), noise.size() + 3 * 5 + 6);
}

} // namespace
} // namespace platform
