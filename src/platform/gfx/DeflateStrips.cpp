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
#include <vector>

// Strips side by side, the way parallel gzip joins its blocks, but with
// libdeflate, which has no flush: each strip is a whole raw deflate stream
// of one block, ending with its last block flagged and its last bits padded
// to a byte. Where that block's end-of-block code ends (found from the
// block's own code table) an empty stored block, flagged not last, brings
// the stream to a byte boundary, and the flag of the strip's block is
// cleared; the next strip begins there. A strip whose end cannot be told
// for sure (a stream of several blocks, a fixed code, an end-of-block code
// that fits the padding at two places) is halved, down to pieces of 2 KB
// that are stored as they are. One zlib header goes before the strips and
// the Adler-32 of all the data after them.
//
// The strip size is libdeflate's block at its fastest level, so one thread
// compressing the strips in turn does the work the whole stream takes: the
// export picture (1280 x 900, 1.15 MB of rows) in 3.6 ms either way, and a
// batch of 100 on 15 cores as much CPU a picture (13.2 ms). Its whole
// encoding (with the indexing, on one thread) takes 4.1 ms on one thread,
// 2.7 on 2, 1.65 on 8; one WAV to PNG on 15 cores 12.4 -> 9.0 ms wall,
// on 2 16.1 -> 14.4 ms, for 0.3 ms more CPU. The strips start with no
// history: 325 KB in place of 305.

namespace platform {

namespace {

constexpr int kCompressionLevel = 1;

// A zlib header: deflate with a 32 KB window, the fastest level, its check bits.
constexpr unsigned char kZlibHeader[] = {0x78, 0x01};
constexpr std::size_t kAdlerSize = 4;
// A stored block's header byte (flag and type in its low bits, the rest
// padding), its length and the length's complement.
constexpr std::size_t kStoredFrame = 5;

constexpr std::size_t kLeastPiece = 2048;
// A strip's pieces are more than half kLeastPiece each, and each takes at
// most kStoredFrame more than its data.
constexpr std::size_t kStripRoom = kDeflateStripBytes + kStoredFrame * (2 * kDeflateStripBytes / kLeastPiece + 1);
static_assert(kDeflateStripBytes <= 0xFFFF, "a strip that does not compress must fit one stored block");

struct CompressorFree {
    void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};
using Compressor = std::unique_ptr<libdeflate_compressor, CompressorFree>;

// A thread keeps its compressor (some 200 KB of tables made afresh for
// each strip would cost more page faults than the strip's compression);
// under the sanitizers each strip has one of its own, so that they see its
// lifetime.
libdeflate_compressor* CompressorOfThisStrip(Compressor& own)
{
    if constexpr (kUnderSanitizer) {
        own.reset(libdeflate_alloc_compressor(kCompressionLevel));
        return own.get();
    } else {
        thread_local Compressor kept{libdeflate_alloc_compressor(kCompressionLevel)};
        return kept.get();
    }
}

// The bits of a deflate stream in the order they are read, the low bit of
// each byte first.
class BitReader {
public:
    BitReader(const unsigned char* bytes, std::size_t size) : m_bytes(bytes), m_bits(size * 8) {}

    bool Ok() const { return m_ok; }
    std::size_t Position() const { return m_at; }
    unsigned Bits(int count)
    {
        unsigned value = 0;
        for (int i = 0; i < count; ++i)
            value |= static_cast<unsigned>(Bit()) << i;
        return value;
    }
    int Bit()
    {
        if (m_at >= m_bits) {
            m_ok = false;
            return 0;
        }
        const int bit = m_bytes[m_at / 8] >> (m_at % 8) & 1;
        ++m_at;
        return bit;
    }

private:
    const unsigned char* m_bytes;
    std::size_t m_bits;
    std::size_t m_at = 0;
    bool m_ok = true;
};

constexpr int kLongestCode = 15;

// A canonical Huffman code by its code lengths: how many codes of each
// length, the symbols in the order of their codes.
class CanonicalCode {
public:
    explicit CanonicalCode(const std::vector<int>& lengths)
    {
        for (const int length : lengths)
            ++m_count[length];
        for (int length = 1; length <= kLongestCode; ++length)
            for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol)
                if (lengths[symbol] == length)
                    m_symbols.push_back(static_cast<int>(symbol));
    }

    // The next symbol, its code's bits read first to last; nullopt for bits
    // that are no code.
    std::optional<int> Decode(BitReader& in) const
    {
        int code = 0, first = 0, index = 0;
        for (int length = 1; length <= kLongestCode; ++length) {
            code |= in.Bit();
            if (code - first < m_count[length])
                return m_symbols[index + code - first];
            index += m_count[length];
            first = (first + m_count[length]) << 1;
            code <<= 1;
        }
        return std::nullopt;
    }

private:
    std::array<int, kLongestCode + 1> m_count{};
    std::vector<int> m_symbols;
};

// The code a symbol has among canonical codes of these lengths.
unsigned CodeOf(const std::vector<int>& lengths, std::size_t symbol)
{
    const int length = lengths[symbol];
    std::array<int, kLongestCode + 1> count{};
    for (const int l : lengths)
        ++count[l];
    unsigned first = 0;
    for (int l = 1; l < length; ++l)
        first = (first + count[l]) << 1;
    unsigned rank = 0;
    for (std::size_t s = 0; s < symbol; ++s)
        rank += lengths[s] == length;
    return first + rank;
}

constexpr unsigned kTypeDynamic = 2;
constexpr std::size_t kEndOfBlock = 256;
constexpr int kCodeLengthOrder[] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// The code lengths of a dynamic block's literals and lengths, read from its
// header; nullopt for a header that does not read.
std::optional<std::vector<int>> LiteralLengths(BitReader& in)
{
    const unsigned literals = in.Bits(5) + 257;
    const unsigned distances = in.Bits(5) + 1;
    const unsigned lengthCodes = in.Bits(4) + 4;
    std::vector<int> codeLengths(std::size(kCodeLengthOrder));
    for (unsigned i = 0; i < lengthCodes; ++i)
        codeLengths[kCodeLengthOrder[i]] = static_cast<int>(in.Bits(3));
    const CanonicalCode lengthCode(codeLengths);
    std::vector<int> lengths;
    while (in.Ok() && lengths.size() < literals + distances) {
        const std::optional<int> symbol = lengthCode.Decode(in);
        if (!symbol)
            return std::nullopt;
        if (*symbol < 16) {
            lengths.push_back(*symbol);
        } else if (*symbol == 16 && !lengths.empty()) {
            lengths.insert(lengths.end(), 3 + in.Bits(2), lengths.back());
        } else if (*symbol == 17) {
            lengths.insert(lengths.end(), 3 + in.Bits(3), 0);
        } else if (*symbol == 18) {
            lengths.insert(lengths.end(), 11 + in.Bits(7), 0);
        } else {
            return std::nullopt;
        }
    }
    if (!in.Ok() || lengths.size() != literals + distances || lengths[kEndOfBlock] == 0)
        return std::nullopt;
    lengths.resize(literals);
    return lengths;
}

// Where a one-block stream of a dynamic code ends, in bits: the one place
// in its last byte after which only zero bits follow and before which its
// end-of-block code stands. Nullopt for another stream, or when the code
// stands at two such places.
std::optional<std::size_t> DynamicBlockEnd(const unsigned char* stream, std::size_t size)
{
    BitReader in(stream, size);
    const bool last = in.Bit() == 1;
    if (!last || in.Bits(2) != kTypeDynamic)
        return std::nullopt;
    const std::optional<std::vector<int>> lengths = LiteralLengths(in);
    if (!lengths)
        return std::nullopt;
    const int codeLength = (*lengths)[kEndOfBlock];
    const unsigned code = CodeOf(*lengths, kEndOfBlock);
    const std::size_t bits = size * 8;
    const auto bitAt = [&](std::size_t at) { return stream[at / 8] >> (at % 8) & 1; };
    std::optional<std::size_t> found;
    for (std::size_t end = bits; end + 8 >= bits && end >= in.Position() + codeLength; --end) {
        if (end < bits && bitAt(end) != 0)
            break;   // the bits after an end are all zero: none further back
        bool matches = true;
        for (int i = 0; i < codeLength && matches; ++i)
            matches = bitAt(end - codeLength + i) == static_cast<int>(code >> (codeLength - 1 - i) & 1);
        if (matches && found)
            return std::nullopt;
        if (matches)
            found = end;
    }
    return found;
}

// A piece as a stored block, flagged last or not; its length.
std::size_t StoredPiece(const unsigned char* data, std::size_t size, bool last, unsigned char* out)
{
    out[0] = last ? 1 : 0;
    out[1] = static_cast<unsigned char>(size);
    out[2] = static_cast<unsigned char>(size >> 8);
    out[3] = static_cast<unsigned char>(~size);
    out[4] = static_cast<unsigned char>(~size >> 8);
    if (size > 0)   // no data may come as a null pointer
        std::memcpy(out + kStoredFrame, data, size);
    return kStoredFrame + size;
}

// A one-block stream of `length` bytes whose block ends at bit `end`, made
// to go on into what follows; its new length.
std::size_t GoingOn(unsigned char* stream, std::size_t length, std::size_t end)
{
    stream[0] &= 0xFE;   // the block is not the last
    // The empty stored block's three header bits are zero: they are the
    // padding when it has room for them, or a byte more.
    if (length * 8 - end < 3)
        stream[length++] = 0;
    constexpr unsigned char kEmptyLength[] = {0x00, 0x00, 0xFF, 0xFF};   // 0 and its complement
    std::memcpy(stream + length, kEmptyLength, sizeof kEmptyLength);
    return length + sizeof kEmptyLength;
}

// A piece of a strip compressed into out: the last one of the data as its
// stream is, any other made to go on into the next; its length. A piece
// that libdeflate makes several blocks of (on data with many short
// matches, such as text, its table of matches fills before the strip's
// end) or whose end cannot be told is halved, down to kLeastPiece, and
// stored from there; one that does not compress is stored.
std::size_t CompressPiece(libdeflate_compressor* compressor, const unsigned char* data, std::size_t size, bool last,
                          unsigned char* out)
{
    // No more room than the stored block takes: a stream that would not fit is stored.
    const std::size_t length = libdeflate_deflate_compress(compressor, data, size, out, size);
    if (length == 0)
        return StoredPiece(data, size, last, out);
    if (last)
        return length;
    if (const std::optional<std::size_t> end = DynamicBlockEnd(out, length))
        return GoingOn(out, length, *end);
    if (size <= kLeastPiece)
        return StoredPiece(data, size, last, out);
    const std::size_t half = size / 2;
    const std::size_t first = CompressPiece(compressor, data, half, false, out);
    return first + CompressPiece(compressor, data + half, size - half, false, out + first);
}

// A strip compressed into out (kStripRoom bytes); its length, 0 when no
// compressor can be had.
std::size_t CompressStrip(const unsigned char* data, std::size_t size, bool last, unsigned char* out)
{
    Compressor own;
    libdeflate_compressor* const compressor = CompressorOfThisStrip(own);
    return compressor ? CompressPiece(compressor, data, size, last, out) : 0;
}

} // namespace

std::size_t DeflateStripsBound(std::size_t size)
{
    const std::size_t strips = std::max<std::size_t>(1, (size + kDeflateStripBytes - 1) / kDeflateStripBytes);
    return sizeof kZlibHeader + strips * kStripRoom + kAdlerSize;
}

std::size_t DeflateInStrips(const unsigned char* data, std::size_t size, unsigned char* out,
                            const PartRunner& runParts)
{
    const int strips = static_cast<int>(std::max<std::size_t>(1, (size + kDeflateStripBytes - 1) / kDeflateStripBytes));
    // A run of strips goes one after the other from the room of its first,
    // then each strip is moved up to the one before: on one thread they
    // are written where they stay, touching no more pages than the stream
    // fills (a batch of 100 export pictures on 15 cores took 12 MB more
    // with a room of its own for each strip).
    unsigned char* const rooms = out + sizeof kZlibHeader;
    std::vector<std::size_t> offsets(static_cast<std::size_t>(strips));
    std::vector<std::size_t> lengths(static_cast<std::size_t>(strips));
    std::atomic<bool> failed{false};
    const auto work = [&](int begin, int end) {
        std::size_t offset = static_cast<std::size_t>(begin) * kStripRoom;
        for (int i = begin; i < end; ++i) {
            const std::size_t from = static_cast<std::size_t>(i) * kDeflateStripBytes;
            offsets[i] = offset;
            lengths[i] = CompressStrip(data + from, std::min(kDeflateStripBytes, size - from), i == strips - 1,
                                       rooms + offset);
            if (lengths[i] == 0)
                failed = true;
            offset += lengths[i];
        }
    };
    runParts(strips, work);
    if (failed)
        return 0;

    unsigned char* at = std::copy(std::begin(kZlibHeader), std::end(kZlibHeader), out);
    for (int i = 0; i < strips; ++i) {
        if (at != rooms + offsets[i])
            std::memmove(at, rooms + offsets[i], lengths[i]);
        at += lengths[i];
    }
    const std::uint32_t adler = libdeflate_adler32(1, data, size);
    for (const int shift : {24, 16, 8, 0})
        *at++ = static_cast<unsigned char>(adler >> shift);
    return static_cast<std::size_t>(at - out);
}

} // namespace platform
