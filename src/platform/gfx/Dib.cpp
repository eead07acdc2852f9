#include "platform/gfx/Dib.h"

#include "platform/files/AtomicFile.h"
#include "platform/gfx/Bitmap.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {

namespace {

void Put16(unsigned char* p, std::uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

void Put32(unsigned char* p, std::uint32_t v)
{
    Put16(p, v);
    Put16(p + 2, v >> 16);
}

// A row of 32-bit pixels as a DIB holds it: 0x00RRGGBB is the bytes B, G, R, 0.
// On a little-endian machine that is the pixel itself with its top byte
// cleared, copied a word at a time.
void PutRow(const Pixel* row, int width, unsigned char* out)
{
    if constexpr (std::endian::native == std::endian::little) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t word = row[x] & 0x00FFFFFFu;
            std::memcpy(out + 4 * x, &word, sizeof word);
        }
    } else {
        for (int x = 0; x < width; ++x) {
            const Pixel p = row[x];
            out[4 * x] = static_cast<unsigned char>(p);
            out[4 * x + 1] = static_cast<unsigned char>(p >> 8);
            out[4 * x + 2] = static_cast<unsigned char>(p >> 16);
            out[4 * x + 3] = 0;
        }
    }
}

// Whether a row of the bitmap is, byte for byte, the row of the file: on a
// little-endian machine, when no pixel has its top byte set. A row of
// 32-bit pixels needs no padding.
bool IsAsFiled(const Pixel* row, int width)
{
    if constexpr (std::endian::native != std::endian::little)
        return false;
    Pixel high = 0;
    for (int x = 0; x < width; ++x)
        high |= row[x];
    return (high & 0xFF000000u) == 0;
}

std::uint32_t Get16(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0] | (p[1] << 8));
}

std::uint32_t Get32(const unsigned char* p)
{
    return Get16(p) | (Get16(p + 2) << 16);
}

} // namespace

int DibColorCount(int bitCount)
{
    switch (bitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

std::uint32_t DibRowStride(int width, int bitCount)
{
    return static_cast<std::uint32_t>(((width * bitCount + 31) & ~31) / 8);
}

DibInfoHeader ReadDibInfoHeader(const unsigned char* b)
{
    DibInfoHeader h;
    h.biSize = Get32(b);
    h.biWidth = static_cast<std::int32_t>(Get32(b + 4));
    h.biHeight = static_cast<std::int32_t>(Get32(b + 8));
    h.biPlanes = static_cast<std::uint16_t>(Get16(b + 12));
    h.biBitCount = static_cast<std::uint16_t>(Get16(b + 14));
    h.biCompression = Get32(b + 16);
    h.biSizeImage = Get32(b + 20);
    h.biXPelsPerMeter = static_cast<std::int32_t>(Get32(b + 24));
    h.biYPelsPerMeter = static_cast<std::int32_t>(Get32(b + 28));
    h.biClrUsed = Get32(b + 32);
    h.biClrImportant = Get32(b + 36);
    return h;
}

void WriteDibInfoHeader(const DibInfoHeader& h, unsigned char* b)
{
    Put32(b, h.biSize);
    Put32(b + 4, static_cast<std::uint32_t>(h.biWidth));
    Put32(b + 8, static_cast<std::uint32_t>(h.biHeight));
    Put16(b + 12, h.biPlanes);
    Put16(b + 14, h.biBitCount);
    Put32(b + 16, h.biCompression);
    Put32(b + 20, h.biSizeImage);
    Put32(b + 24, static_cast<std::uint32_t>(h.biXPelsPerMeter));
    Put32(b + 28, static_cast<std::uint32_t>(h.biYPelsPerMeter));
    Put32(b + 32, h.biClrUsed);
    Put32(b + 36, h.biClrImportant);
}

std::uint32_t DibBlockSize(const DibInfoHeader& h)
{
    return h.biSize + 4u * static_cast<std::uint32_t>(DibColorCount(h.biBitCount)) + h.biSizeImage;
}

void WriteBmpFileHeader(const DibInfoHeader& h, unsigned char* out)
{
    const std::uint32_t offBits = kDibFileHeaderSize + h.biSize
        + 4u * static_cast<std::uint32_t>(DibColorCount(h.biBitCount));
    Put16(out, kBitmapFileType);
    Put32(out + 2, offBits + h.biSizeImage);
    Put16(out + 6, 0);
    Put16(out + 8, 0);
    Put32(out + 10, offBits);
}

unsigned char* MakeDib(const Bitmap& bitmap, int compression)
{
    if (compression == kCompressionBitfields || bitmap.IsNull())
        return nullptr;

    DibInfoHeader header;
    header.biWidth = bitmap.Width();
    header.biHeight = bitmap.Height();
    header.biBitCount = static_cast<std::uint16_t>(bitmap.BitsPerPixel());
    header.biCompression = static_cast<std::uint32_t>(compression);
    const std::uint32_t stride = DibRowStride(bitmap.Width(), bitmap.BitsPerPixel());
    header.biSizeImage = stride * static_cast<std::uint32_t>(bitmap.Height());

    auto* block = static_cast<unsigned char*>(std::malloc(DibBlockSize(header)));
    if (!block)
        return nullptr;
    WriteDibInfoHeader(header, block);

    unsigned char* pixels = block + header.biSize;
    for (int y = 0; y < bitmap.Height(); ++y)
        PutRow(bitmap.Row(bitmap.Height() - 1 - y), bitmap.Width(),
               pixels + static_cast<std::size_t>(y) * stride);
    return block;
}

namespace {

FileWrite Failed(FileWrite how, const AtomicFile& file, std::string* reason)
{
    if (reason)
        *reason = file.Error();
    return how;
}

} // namespace

// Replaced whole or not at all: a write that fails (a full disk) leaves an
// older file of that name as it was. A picture can be drawn again, so it is
// not waited for on the disk.
FileWrite WriteBmpFile(const std::string& path, const unsigned char* dib, std::string* reason)
{
    AtomicFile file(path, SystemFileSystem(), AtomicFile::Flush::Complete);
    if (!dib || !file.Open())
        return Failed(FileWrite::NotCreated, file, reason);

    const DibInfoHeader header = ReadDibInfoHeader(dib);
    unsigned char fileHeader[kDibFileHeaderSize];
    WriteBmpFileHeader(header, fileHeader);
    const bool written = file.Write(fileHeader, sizeof fileHeader)
        && file.Write(dib, DibBlockSize(header)) && file.Commit();
    return written ? FileWrite::Written : Failed(FileWrite::Incomplete, file, reason);
}

FileWrite WriteBitmapFile(const std::string& path, const Bitmap& bitmap, std::string* reason,
                          AtomicFile::Flush flush)
{
    AtomicFile file(path, SystemFileSystem(), flush);
    if (bitmap.IsNull() || !file.Open())
        return Failed(FileWrite::NotCreated, file, reason);

    DibInfoHeader header;
    header.biWidth = bitmap.Width();
    header.biHeight = bitmap.Height();
    header.biBitCount = static_cast<std::uint16_t>(bitmap.BitsPerPixel());
    const std::uint32_t stride = DibRowStride(bitmap.Width(), bitmap.BitsPerPixel());
    header.biSizeImage = stride * static_cast<std::uint32_t>(bitmap.Height());
    unsigned char headers[kDibFileHeaderSize + kDibInfoHeaderSize];
    WriteBmpFileHeader(header, headers);
    WriteDibInfoHeader(header, headers + kDibFileHeaderSize);

    // The headers, then the rows bottom first, in one gathered write. A row
    // whose pixels are already the file's bytes goes from the bitmap as it
    // is; only the others are copied with their top bytes cleared.
    const int height = bitmap.Height();
    std::vector<char> asFiled(static_cast<std::size_t>(height));
    std::size_t copies = 0;
    for (int y = 0; y < height; ++y) {
        asFiled[y] = IsAsFiled(bitmap.Row(y), bitmap.Width());
        copies += asFiled[y] ? 0 : 1;
    }
    std::vector<unsigned char> copied(copies * stride);
    std::vector<iovec> pieces;
    pieces.reserve(static_cast<std::size_t>(height) + 1);
    pieces.push_back({headers, sizeof headers});
    unsigned char* next = copied.data();
    for (int y = height - 1; y >= 0; --y) {
        if (asFiled[y]) {
            pieces.push_back({const_cast<Pixel*>(bitmap.Row(y)), stride});
        } else {
            PutRow(bitmap.Row(y), bitmap.Width(), next);
            pieces.push_back({next, stride});
            next += stride;
        }
    }
    const bool written = file.Write(pieces);
    return written && file.Commit() ? FileWrite::Written : Failed(FileWrite::Incomplete, file, reason);
}

} // namespace platform
