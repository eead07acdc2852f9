#include "platform/gfx/PngImage.h"

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/DeflateStrips.h"
#include "platform/speed/Sanitizers.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

// The file is written here chunk by chunk (signature, IHDR, sRGB, PLTE for
// an indexed image, one IDAT, IEND), its image data compressed by libdeflate
// at its fastest level, in strips that may go side by side
// (DeflateStrips.h). Through libpng's simplified writer, zlib at level 3
// (its fast setting), the export picture of a recording of tones over noise
// (1280 x 900, 248 colours) took 12-13 ms to compress into 298 KB; in one
// call of libdeflate 5.4 ms into 305 KB. The header, the colour table and
// the pixels are those libpng wrote.

namespace platform {

namespace {

constexpr std::size_t kPaletteSize = 256;

// Header fields: colour types and the filter of each row (none); the
// compression, filter and interlace methods are 0, the only ones there are.
constexpr unsigned char kColourTypeRgb = 2;
constexpr unsigned char kColourTypeIndexed = 3;
constexpr unsigned char kFilterNone = 0;
constexpr unsigned char kSrgbPerceptual = 0;   // the rendering intent of an sRGB chunk

// The colours of a picture in the order they first appear, each found again
// in a probe or two of an open-addressed table four times the palette's size.
// A spectrogram changes colour at nearly every pixel: with a search through
// the colours so far, the export picture above took 20 ms to encode
// instead of 13.5 ms.
class ColourTable {
public:
    // The colour's index, entered if it is new; nullopt when the palette is
    // full.
    std::optional<unsigned char> IndexOf(Pixel colour)
    {
        std::size_t slot = (colour * 0x9E3779B1u) >> (32 - kSlotBits);
        while (m_entry[slot] != 0) {
            if (m_key[slot] == colour)
                return static_cast<unsigned char>(m_entry[slot] - 1);
            slot = (slot + 1) & (kSlots - 1);
        }
        if (m_colours.size() == kPaletteSize)
            return std::nullopt;
        m_colours.push_back(colour);
        m_key[slot] = colour;
        m_entry[slot] = static_cast<std::uint16_t>(m_colours.size());
        return static_cast<unsigned char>(m_colours.size() - 1);
    }

    const std::vector<Pixel>& Colours() const { return m_colours; }

private:
    static constexpr int kSlotBits = 10;
    static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
    static_assert(kSlots >= 4 * kPaletteSize);

    std::array<Pixel, kSlots> m_key{};
    std::array<std::uint16_t, kSlots> m_entry{};   // index + 1; 0 for a free slot
    std::vector<Pixel> m_colours;
};

// Bytes that are written whole once made, so left uninitialised: the rows
// of a picture, which its bands write side by side, each touching its own
// fresh pages, rather than one thread clearing them all first (0.3-0.6 ms
// for the export picture's 1.15 MB in a fresh process). Storage with room
// already is kept; what it held is kept only when it shrinks.
class WrittenBytes {
public:
    void resize(std::size_t size)
    {
        if (size > m_capacity) {
            m_bytes.reset(new unsigned char[size]);
            m_capacity = size;
        }
        m_size = size;
    }
    unsigned char* data() { return m_bytes.get(); }
    const unsigned char* data() const { return m_bytes.get(); }
    std::size_t size() const { return m_size; }

private:
    std::unique_ptr<unsigned char[]> m_bytes;
    std::size_t m_capacity = 0;
    std::size_t m_size = 0;
};

// The image data as it goes to the compressor: each row a filter byte and
// its pixels.
struct ImageRows {
    WrittenBytes bytes;
    std::vector<Pixel> palette;   // empty for RGB rows
    unsigned char bitDepth = 8;   // bits per index or per colour channel
};

// The fewest bits of the four an index may have that hold every entry of
// a colour table of that many colours.
unsigned char IndexBits(std::size_t colours)
{
    return colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8;
}

// Rows of one byte per index packed to `bits` per index, the first in the
// high bits of a byte, each row from a byte boundary.
void PackIndices(ImageRows& rows, int width, int height, int bits)
{
    const std::size_t from = static_cast<std::size_t>(width) + 1;
    const std::size_t to = (static_cast<std::size_t>(width) * bits + 7) / 8 + 1;
    const int perByte = 8 / bits;
    for (int y = 0; y < height; ++y) {
        const unsigned char* in = rows.bytes.data() + y * from;
        unsigned char* out = rows.bytes.data() + y * to;
        *out++ = in[0];
        for (int x = 0; x < width; x += perByte) {
            unsigned char byte = 0;
            for (int i = 0; i < perByte; ++i)
                byte = static_cast<unsigned char>(byte << bits | (x + i < width ? in[1 + x + i] : 0));
            *out++ = byte;
        }
    }
    rows.bytes.resize(to * height);
    rows.bitDepth = static_cast<unsigned char>(bits);
}

// Rows [first, end) of the bitmap as indices into a colour table of their
// own, from out on, with sameAsAbove[y] set for a row that repeats the one
// above it within the band; false past 256 colours. Equal neighbours are
// the rule, so the last colour is tried first.
bool IndexedBand(const Bitmap& bitmap, int first, int end, unsigned char* out, ColourTable& table,
                 char* sameAsAbove)
{
    const int width = bitmap.Width();
    Pixel last = bitmap.At(0, first);
    unsigned char lastIndex = *table.IndexOf(last);
    for (int y = first; y < end; ++y) {
        const Pixel* row = bitmap.Row(y);
        *out++ = kFilterNone;
        // A row like the one above takes its indices, and `last` is its last
        // pixel still. A spectral line is two pixel rows high or so and the
        // margins are blank, so half the rows of the export picture are
        // such, and its encoding takes 0.2 ms less.
        sameAsAbove[y] = y > first && std::memcmp(row, bitmap.Row(y - 1), width * sizeof(Pixel)) == 0;
        if (sameAsAbove[y]) {
            std::memcpy(out, out - (width + 1), width);
            out += width;
            continue;
        }
        for (int x = 0; x < width; ++x) {
            if (row[x] != last) {
                last = row[x];
                const std::optional<unsigned char> found = table.IndexOf(last);
                if (!found)
                    return false;
                lastIndex = *found;
            }
            *out++ = lastIndex;
        }
    }
    return true;
}

// Band `band` of `bands` about equal bands of the picture's rows: rows
// [first, end).
struct Band {
    int first, end;
};
Band BandOf(int band, int bands, int height)
{
    return {height * band / bands, height * (band + 1) / bands};
}

// Bands of rows indexed side by side need this many threads: the second
// pass that gives a band the picture's indices costs about what the bands
// save on fewer. The export picture took 0.55 ms in one band, 0.61 on 2
// threads, 0.50 on 3, 0.41 on 4 and 0.29-0.30 on 8 (a band or four a
// thread).
constexpr int kLeastBandThreads = 4;
// A few bands a thread, so that one whose thread the system puts aside
// for a while holds the others up less.
constexpr int kBandsPerThread = 4;

// A picture of at most 256 colours as indices into its colour table; as an
// indexed image it is a third of the data to compress. False past 256
// colours. With threads enough the rows are indexed in a band for each
// thread, each band with a table of its own; the bands' tables then make
// the picture's, in the order the colours first appear, and a band whose
// colours came in another order takes the picture's indices.
bool IndexedRows(const Bitmap& bitmap, const PartRunner& runParts, ImageRows& rows)
{
    const int width = bitmap.Width();
    const int height = bitmap.Height();
    const std::size_t rowBytes = static_cast<std::size_t>(width) + 1;
    rows.bytes.resize(rowBytes * height);
    const int bands = runParts.threads >= kLeastBandThreads ? std::min(kBandsPerThread * runParts.threads, height) : 1;
    std::vector<ColourTable> tables(static_cast<std::size_t>(bands));
    std::vector<char> sameAsAbove(static_cast<std::size_t>(height));
    std::atomic<bool> tooMany{false};
    runParts(bands, [&](int begin, int end) {
        for (int b = begin; b < end; ++b) {
            const Band band = BandOf(b, bands, height);
            if (!IndexedBand(bitmap, band.first, band.end, rows.bytes.data() + band.first * rowBytes, tables[b],
                             sameAsAbove.data()))
                tooMany = true;
        }
    });
    if (tooMany)
        return false;

    ColourTable& picture = tables[0];
    std::vector<std::array<unsigned char, kPaletteSize>> indexOf(static_cast<std::size_t>(bands));
    std::vector<char> reindexed(static_cast<std::size_t>(bands), false);
    for (int b = 1; b < bands; ++b) {
        const std::vector<Pixel>& colours = tables[b].Colours();
        for (std::size_t i = 0; i < colours.size(); ++i) {
            const std::optional<unsigned char> index = picture.IndexOf(colours[i]);
            if (!index)
                return false;
            indexOf[b][i] = *index;
            reindexed[b] = reindexed[b] || *index != i;
        }
    }
    runParts(bands, [&](int begin, int end) {
        for (int b = begin; b < end; ++b) {
            if (!reindexed[b])
                continue;
            const Band band = BandOf(b, bands, height);
            // A copy of its own, which the rows' bytes cannot alias: the
            // loop then loads no more than a row byte and its entry.
            const std::array<unsigned char, kPaletteSize> picturesIndex = indexOf[b];
            for (int y = band.first; y < band.end; ++y) {
                unsigned char* row = rows.bytes.data() + y * rowBytes + 1;
                // A repeated row repeats the one above as that now reads. With
                // the copied table, this pass over the export picture's rows
                // in 60 bands took 6.3 million instructions, not 9.7.
                if (sameAsAbove[y]) {
                    std::memcpy(row, row - rowBytes, width);
                    continue;
                }
                for (int x = 0; x < width; ++x)
                    row[x] = picturesIndex[row[x]];
            }
        }
    });
    rows.palette = picture.Colours();
    rows.bitDepth = 8;
    if (const int bits = IndexBits(rows.palette.size()); bits < 8)
        PackIndices(rows, width, height, bits);
    return true;
}

// Red, green, blue per pixel from the bitmap's 0x00RRGGBB.
void RgbRows(const Bitmap& bitmap, ImageRows& rows)
{
    rows.bytes.resize(static_cast<std::size_t>(bitmap.Width() * 3 + 1) * bitmap.Height());
    rows.palette.clear();
    rows.bitDepth = 8;
    unsigned char* out = rows.bytes.data();
    for (int y = 0; y < bitmap.Height(); ++y) {
        const Pixel* row = bitmap.Row(y);
        *out++ = kFilterNone;
        for (int x = 0; x < bitmap.Width(); ++x) {
            *out++ = static_cast<unsigned char>(row[x] >> 16);
            *out++ = static_cast<unsigned char>(row[x] >> 8);
            *out++ = static_cast<unsigned char>(row[x]);
        }
    }
}

// Bytes put one after the other into storage that is left uninitialised,
// so that only the pages the file fills are touched.
class ByteWriter {
public:
    ByteWriter() = default;
    explicit ByteWriter(std::size_t capacity) { Restart(capacity); }

    // Empty again, with room for `capacity` bytes; storage that has the room
    // already is kept.
    void Restart(std::size_t capacity)
    {
        if (capacity > m_capacity) {
            m_bytes.reset(new unsigned char[capacity]);
            m_capacity = capacity;
        }
        m_size = 0;
    }

    unsigned char* End() { return m_bytes.get() + m_size; }
    std::size_t Room() const { return m_capacity - m_size; }
    std::size_t Size() const { return m_size; }
    void Skip(std::size_t count) { m_size += count; }
    void Put(const unsigned char* data, std::size_t count)
    {
        if (count > 0)
            std::memcpy(End(), data, count);
        m_size += count;
    }
    void PutBigEndian(std::uint32_t value)
    {
        SetBigEndian(m_size, value);
        m_size += 4;
    }
    void SetBigEndian(std::size_t at, std::uint32_t value)
    {
        for (const int shift : {24, 16, 8, 0})
            m_bytes[at++] = static_cast<unsigned char>(value >> shift);
    }
    // The CRC of the chunk's type and data, which began at `typeAt`.
    void EndChunk(std::size_t typeAt)
    {
        PutBigEndian(libdeflate_crc32(0, m_bytes.get() + typeAt, m_size - typeAt));
    }
    std::vector<unsigned char> Bytes() const { return {m_bytes.get(), m_bytes.get() + m_size}; }

private:
    std::unique_ptr<unsigned char[]> m_bytes;
    std::size_t m_capacity = 0;
    std::size_t m_size = 0;
};

constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kChunkFrame = 12;   // length, type, CRC
constexpr std::size_t kHeaderSize = 13;

// A chunk whose data are at hand: its length, type, data and CRC.
void PutChunk(ByteWriter& out, const char (&type)[5], const unsigned char* data, std::size_t size)
{
    out.PutBigEndian(static_cast<std::uint32_t>(size));
    const std::size_t typeAt = out.Size();
    out.Put(reinterpret_cast<const unsigned char*>(type), 4);
    out.Put(data, size);
    out.EndChunk(typeAt);
}

// What encoding a picture needs besides the picture: the rows and the
// file as it is put together.
struct Scratch {
    ImageRows rows;
    ByteWriter file;
};

// A thread keeps its scratch from one picture to the next (and its
// compressor, DeflateStrips.cpp). Made afresh for each, the compressor and
// some 2.5 MB of buffers cost a batch of export
// pictures 460 page faults and about 1 ms a picture. Under the
// sanitizers every picture has a scratch of its own, so that they see each
// buffer's bounds and lifetime.
Scratch& ScratchOfThisPicture(std::optional<Scratch>& own)
{
    if constexpr (kUnderSanitizer) {
        return own.emplace();
    } else {
        thread_local Scratch kept;
        return kept;
    }
}

// The whole file, the image data compressed straight into its IDAT chunk,
// its strips run by runParts.
std::optional<std::vector<unsigned char>> PngFile(const Bitmap& bitmap, Scratch& scratch, const PartRunner& runParts,
                                                  std::string* error)
{
    const ImageRows& rows = scratch.rows;
    const std::size_t bound = DeflateStripsBound(rows.bytes.size());
    ByteWriter& out = scratch.file;
    out.Restart(sizeof kSignature + 5 * kChunkFrame + kHeaderSize + 1 + 3 * rows.palette.size() + bound);
    out.Put(kSignature, sizeof kSignature);

    ByteWriter header(kHeaderSize);
    header.PutBigEndian(static_cast<std::uint32_t>(bitmap.Width()));
    header.PutBigEndian(static_cast<std::uint32_t>(bitmap.Height()));
    const bool indexed = !rows.palette.empty();
    const unsigned char format[] = {rows.bitDepth, indexed ? kColourTypeIndexed : kColourTypeRgb, 0, 0, 0};
    header.Put(format, sizeof format);
    PutChunk(out, "IHDR", header.End() - kHeaderSize, kHeaderSize);
    // The bitmap's colours are the screen's, sRGB.
    PutChunk(out, "sRGB", &kSrgbPerceptual, 1);

    if (indexed) {
        std::vector<unsigned char> palette;
        for (const Pixel colour : rows.palette)
            palette.insert(palette.end(), {static_cast<unsigned char>(colour >> 16),
                                           static_cast<unsigned char>(colour >> 8),
                                           static_cast<unsigned char>(colour)});
        PutChunk(out, "PLTE", palette.data(), palette.size());
    }

    // The stream's length goes before it once it is known.
    const std::size_t lengthAt = out.Size();
    out.Skip(4);
    const std::size_t typeAt = out.Size();
    out.Put(reinterpret_cast<const unsigned char*>("IDAT"), 4);
    const std::size_t streamSize = DeflateInStrips(rows.bytes.data(), rows.bytes.size(), out.End(), runParts);
    if (streamSize == 0) {
        *error = "压缩程序没有内存";
        return std::nullopt;
    }
    out.Skip(streamSize);
    out.SetBigEndian(lengthAt, static_cast<std::uint32_t>(streamSize));
    out.EndChunk(typeAt);

    PutChunk(out, "IEND", nullptr, 0);
    return out.Bytes();
}

} // namespace

std::optional<std::vector<unsigned char>> EncodePng(const Bitmap& bitmap, std::string* error,
                                                    const PartRunner& runParts)
{
    if (bitmap.IsNull()) {
        *error = "图像是空的";
        return std::nullopt;
    }
    std::optional<Scratch> own;
    Scratch& scratch = ScratchOfThisPicture(own);
    if (!IndexedRows(bitmap, runParts, scratch.rows))
        RgbRows(bitmap, scratch.rows);
    return PngFile(bitmap, scratch, runParts, error);
}

} // namespace platform
