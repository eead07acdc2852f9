#pragma once

#include "platform/files/AtomicFile.h"

#include <cstdint>
#include <string>

namespace platform {

class Bitmap;

// Layout of a device-independent bitmap: the information header that starts
// the block, and the file header that a .bmp file puts before it. All fields
// are little-endian; the structs are only for sizes and offsets here, the
// bytes are written field by field.
inline constexpr int kDibInfoHeaderSize = 40;
inline constexpr int kDibFileHeaderSize = 14;
inline constexpr std::uint16_t kBitmapFileType = 0x4D42;   // "BM"
inline constexpr int kCompressionRgb = 0;
inline constexpr int kCompressionBitfields = 3;

struct DibInfoHeader {
    std::uint32_t biSize = kDibInfoHeaderSize;
    std::int32_t biWidth = 0;
    std::int32_t biHeight = 0;   // positive: the bottom row comes first
    std::uint16_t biPlanes = 1;
    std::uint16_t biBitCount = 0;
    std::uint32_t biCompression = kCompressionRgb;
    std::uint32_t biSizeImage = 0;
    std::int32_t biXPelsPerMeter = 0;
    std::int32_t biYPelsPerMeter = 0;
    std::uint32_t biClrUsed = 0;
    std::uint32_t biClrImportant = 0;
};

// Colour-table entries that go with a bit count: 2, 16 or 256 up to 8 bits.
int DibColorCount(int bitCount);
// Bytes of one pixel row, padded to whole 32-bit words.
std::uint32_t DibRowStride(int width, int bitCount);

// Reads and writes the information header at the start of a DIB block.
DibInfoHeader ReadDibInfoHeader(const unsigned char* block);
void WriteDibInfoHeader(const DibInfoHeader& header, unsigned char* block);
// Bytes of the whole block: header, colour table, pixels.
std::uint32_t DibBlockSize(const DibInfoHeader& header);
// The 14-byte file header of a .bmp file that carries this block.
void WriteBmpFileHeader(const DibInfoHeader& header, unsigned char* out);

// The bitmap as a DIB block of 32-bit rows, bottom row first, in memory from
// malloc (free() it). Null for a null bitmap, for bit-field compression, or
// when memory runs out.
unsigned char* MakeDib(const Bitmap& bitmap, int compression);
// Writes a .bmp file that carries the block, replacing an older one whole or
// not at all. Incomplete: the write failed and the older file is untouched.
// When it is not written, *reason (if given) says why ("磁盘空间不够"; empty
// for a null block or bitmap).
enum class FileWrite { Written, NotCreated, Incomplete };
FileWrite WriteBmpFile(const std::string& path, const unsigned char* dib, std::string* reason = nullptr);
// The same file made straight from the bitmap's rows, in one pass and
// without the block in between: as WriteBmpFile(path, MakeDib(bitmap, 0)).
// By default it is not waited for on the disk, as a picture can be drawn
// again; Flush::ToDisk waits, for a file whose presence says it is complete.
FileWrite WriteBitmapFile(const std::string& path, const Bitmap& bitmap, std::string* reason = nullptr,
                          AtomicFile::Flush flush = AtomicFile::Flush::Complete);

} // namespace platform
