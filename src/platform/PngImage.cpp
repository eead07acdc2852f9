#include "platform/PngImage.h"

#include "platform/Bitmap.h"
#include "platform/Sanitizers.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

// The file is written here chunk by chunk (signature, IHDR, sRGB, PLTE for
// an indexed image, one IDAT, IEND), its image data compressed in one call
// of libdeflate at its fastest level. Through libpng's simplified writer,
// zlib at level 3 (its fast setting), the export picture of a recording of
// tones over noise (1280 x 900, 248 colours) took 12-13 ms to compress into
// 298 KB; here 5.4 ms into 305 KB. The header, the colour table and the
// pixels are those libpng wrote.

namespace platform {

namespace {

constexpr std::size_t kPaletteSize = 256;
constexpr int kCompressionLevel = 1;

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

// The image data as it goes to the compressor: each row a filter byte and
// its pixels.
struct ImageRows {
    std::vector<unsigned char> bytes;
    std::vector<Pixel> palette;   // empty for RGB rows
    unsigned char bitDepth = 8;   // bits per index or per colour channel
    int height = 0;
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

// A picture of at most 256 colours as indices into its colour table; as an
// indexed image it is a third of the data to compress. False past 256
// colours. Equal neighbours are the rule, so the last colour is tried first.
bool IndexedRows(const Bitmap& bitmap, ImageRows& rows)
{
    rows.bytes.resize(static_cast<std::size_t>(bitmap.Width() + 1) * bitmap.Height());
    unsigned char* out = rows.bytes.data();
    ColourTable table;
    Pixel last = bitmap.At(0, 0);
    unsigned char lastIndex = *table.IndexOf(last);
    const int width = bitmap.Width();
    for (int y = 0; y < bitmap.Height(); ++y) {
        const Pixel* row = bitmap.Row(y);
        *out++ = kFilterNone;
        // A row like the one above takes its indices, and `last` is its last
        // pixel still. A spectral line is two pixel rows high or so and the
        // margins are blank, so half the rows of the export picture are
        // such, and its encoding takes 0.2 ms less.
        if (y > 0 && std::memcmp(row, bitmap.Row(y - 1), width * sizeof(Pixel)) == 0) {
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
    rows.palette = table.Colours();
    rows.bitDepth = 8;
    if (const int bits = IndexBits(rows.palette.size()); bits < 8)
        PackIndices(rows, bitmap.Width(), bitmap.Height(), bits);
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

struct CompressorFree {
    void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};
using Compressor = std::unique_ptr<libdeflate_compressor, CompressorFree>;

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

// One strip of the image data as a raw deflate stream that ends on a byte
// boundary, and the Adler-32 of its bytes.
struct Strip {
    std::vector<unsigned char> bytes;
    std::size_t size = 0;
    std::uint32_t adler = 1;
};

// What encoding a picture needs besides the picture: the rows, the
// compressor, the strips and the file as it is put together.
struct Scratch {
    ImageRows rows;
    Compressor compressor;
    std::vector<Strip> strips;
    ByteWriter file;
};

// A thread keeps its scratch from one picture to the next. Made afresh for
// each, the compressor and some 2.5 MB of buffers cost a batch of export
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

// Parallel strips. On a picture of a few hundred kilobytes of rows and
// more, with threads to spare, the rows are cut into strips of whole rows
// compressed side by side, each a raw deflate stream of zlib's fastest
// level ending in a sync flush (an empty stored block, so the next begins
// on a byte boundary), the last one final; one zlib header goes before
// them and the Adler-32 of all the rows, combined from the strips', after:
// one valid stream, as parallel gzip joins its blocks. The strips start
// with no history and zlib packs less tightly than libdeflate: the export
// picture (1280 x 900, 1.15 MB of rows) grows from 305 to 320 KB. Its
// encoding took 4.2 ms in one libdeflate call, 2.0 ms in 8 strips (3.0 in
// 4) for 7.3 ms of CPU instead of 4.5; WAV to PNG on 15 cores 11 ms wall
// instead of 13 (paired median 0.80), CPU 1.10 x. Under the sanitizers the
// strips are compressed one after the other on the calling thread, so that
// the joining is checked there too without threads the checkers would
// have to follow through zlib.
constexpr std::size_t kLeastStripBytes = 128 * 1024;
constexpr int kLeastStrips = 4;   // on fewer, zlib's strips take as long as libdeflate's whole
constexpr int kMostStrips = 8;
constexpr bool kStripsInParallel = !kUnderSanitizer;

int StripCount(std::size_t bytes, const PngThreads& threads)
{
    const int most = threads.forEachPart ? std::min(threads.threads, kMostStrips) : 1;
    const auto strips = static_cast<int>(std::min<std::size_t>(bytes / kLeastStripBytes, std::max(most, 1)));
    return strips >= kLeastStrips ? strips : 1;
}

struct DeflateEnd {
    void operator()(z_stream* stream) const
    {
        deflateEnd(stream);
        delete stream;
    }
};
using DeflateStream = std::unique_ptr<z_stream, DeflateEnd>;

// A raw deflate stream of zlib's fastest level, kept by its thread (some
// 270 KB of state made afresh for each strip would cost more page faults
// than the strip's compression takes).
z_stream* StripStream()
{
    thread_local DeflateStream kept;
    if (!kept) {
        auto stream = std::make_unique<z_stream>();
        if (deflateInit2(stream.get(), 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            return nullptr;
        kept.reset(stream.release());
    } else if (deflateReset(kept.get()) != Z_OK) {
        return nullptr;
    }
    return kept.get();
}

// Rows [from, from + size) of the image data as strip `strip`, final when last.
bool CompressStrip(const unsigned char* from, std::size_t size, bool last, Strip& strip)
{
    z_stream* const stream = StripStream();
    if (!stream)
        return false;
    // A sync flush adds an empty stored block of 5 bytes and at most a byte
    // of padding to what the bound allows for.
    const std::size_t bound = deflateBound(stream, size) + 8;
    if (strip.bytes.size() < bound)
        strip.bytes.resize(bound);
    stream->next_in = const_cast<unsigned char*>(from);
    stream->avail_in = static_cast<uInt>(size);
    stream->next_out = strip.bytes.data();
    stream->avail_out = static_cast<uInt>(bound);
    const int status = deflate(stream, last ? Z_FINISH : Z_SYNC_FLUSH);
    if (stream->avail_in != 0 || (last ? status != Z_STREAM_END : status != Z_OK))
        return false;
    strip.size = bound - stream->avail_out;
    strip.adler = libdeflate_adler32(1, from, size);
    return true;
}

// The image data compressed, as strips side by side, into the IDAT chunk
// being written; its length, 0 when a strip fails or overruns the room.
std::size_t CompressedInStrips(Scratch& scratch, int strips, const PngThreads& threads, unsigned char* out,
                               std::size_t room)
{
    const std::vector<unsigned char>& bytes = scratch.rows.bytes;
    const std::size_t rowBytes = bytes.size() / static_cast<std::size_t>(scratch.rows.height);
    const std::size_t rowsPerStrip = (scratch.rows.height + strips - 1) / strips;
    scratch.strips.resize(static_cast<std::size_t>(strips));
    std::atomic<bool> failed{false};
    const auto work = [&](int begin, int end) {
        for (int i = begin; i < end; ++i) {
            const std::size_t first = std::min(bytes.size(), i * rowsPerStrip * rowBytes);
            const std::size_t size = std::min(bytes.size() - first, rowsPerStrip * rowBytes);
            if (!CompressStrip(bytes.data() + first, size, i == strips - 1, scratch.strips[i]))
                failed = true;
        }
    };
    if (kStripsInParallel)
        threads.forEachPart(strips, work);
    else
        work(0, strips);
    if (failed)
        return 0;

    // The zlib header of a fast deflate with a 32 KB window (FCHECK makes it a multiple of 31).
    constexpr unsigned char kZlibHeader[] = {0x78, 0x01};
    std::size_t total = sizeof kZlibHeader + 4;
    for (const Strip& strip : scratch.strips)
        total += strip.size;
    if (total > room)
        return 0;
    unsigned char* at = std::copy(std::begin(kZlibHeader), std::end(kZlibHeader), out);
    uLong adler = 1;
    std::size_t done = 0;
    for (const Strip& strip : scratch.strips) {
        at = std::copy_n(strip.bytes.data(), strip.size, at);
        const std::size_t length = std::min(bytes.size() - done, rowsPerStrip * rowBytes);
        adler = done == 0 ? strip.adler : adler32_combine(adler, strip.adler, static_cast<z_off_t>(length));
        done += length;
    }
    for (const int shift : {24, 16, 8, 0})
        *at++ = static_cast<unsigned char>(adler >> shift);
    return total;
}

// The image data compressed straight into the IDAT chunk being written, in
// one call of libdeflate or in strips side by side; its length, 0 when it
// overruns the room.
std::size_t Compressed(Scratch& scratch, const PngThreads& threads, unsigned char* out, std::size_t room)
{
    const std::vector<unsigned char>& bytes = scratch.rows.bytes;
    if (const int strips = StripCount(bytes.size(), threads); strips > 1)
        return CompressedInStrips(scratch, strips, threads, out, room);
    return libdeflate_zlib_compress(scratch.compressor.get(), bytes.data(), bytes.size(), out, room);
}

// The whole file, the image data compressed straight into its IDAT chunk.
std::optional<std::vector<unsigned char>> PngFile(const Bitmap& bitmap, Scratch& scratch, const PngThreads& threads,
                                                  std::string* error)
{
    const ImageRows& rows = scratch.rows;
    if (!scratch.compressor)
        scratch.compressor.reset(libdeflate_alloc_compressor(kCompressionLevel));
    libdeflate_compressor* const compressor = scratch.compressor.get();
    if (!compressor) {
        *error = "no memory for the compressor";
        return std::nullopt;
    }
    // The strips' streams are no longer than libdeflate's bound allows for
    // but by their sync flushes and zlib's own bound of a few bytes per 16 KB.
    const std::size_t bound = std::max<std::size_t>(libdeflate_zlib_compress_bound(compressor, rows.bytes.size()),
                                                    compressBound(static_cast<uLong>(rows.bytes.size())))
        + kMostStrips * 16;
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
    const std::size_t streamSize = Compressed(scratch, threads, out.End(), out.Room() - 2 * kChunkFrame);
    if (streamSize == 0) {
        *error = "the image data overran the compressor's bound";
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
                                                    const PngThreads& threads)
{
    if (bitmap.IsNull()) {
        *error = "empty picture";
        return std::nullopt;
    }
    std::optional<Scratch> own;
    Scratch& scratch = ScratchOfThisPicture(own);
    if (!IndexedRows(bitmap, scratch.rows))
        RgbRows(bitmap, scratch.rows);
    scratch.rows.height = bitmap.Height();
    return PngFile(bitmap, scratch, threads, error);
}

} // namespace platform
