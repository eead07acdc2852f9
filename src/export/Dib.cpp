/*
 * Reads and writes bitmap headers byte by byte, low byte first, so the result depends on neither
 * the machine's byte order nor struct padding. The 32-bit helpers build on the 16-bit ones, and
 * the reader and writer of the info header use the same offsets. Block size and file header both
 * take the colour table's length from DibColorCount, so the pixel offset and the sizes agree.
 */
#include "export/Dib.h"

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

// Rows are padded to whole 32-bit units: 3 pixels of 24 bits make 72 bits, 72 + 31 = 103 rounds
// down to 96, and the stride is 12 bytes.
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

// Needs biSizeImage filled in: a zero there leaves the pixels uncounted.
std::uint32_t DibBlockSize(const DibInfoHeader& h)
{
    return h.biSize + 4u * static_cast<std::uint32_t>(DibColorCount(h.biBitCount)) + h.biSizeImage;
}

void WriteBmpFileHeader(const DibInfoHeader& h, unsigned char* out)
{
    // With a 40-byte info header and 8 bits per pixel, the pixels start 40 + 1024 bytes after the
    // file header.
    const std::uint32_t offBits = kDibFileHeaderSize + h.biSize
        + 4u * static_cast<std::uint32_t>(DibColorCount(h.biBitCount));
    Put16(out, kBitmapFileType);
    Put32(out + 2, offBits + h.biSizeImage);
    Put16(out + 6, 0);
    Put16(out + 8, 0);
    Put32(out + 10, offBits);
}
