#pragma once

#include "platform/speed/PartRunner.h"

#include <cstddef>

namespace platform {

// Data compressed as one zlib stream in strips of kDeflateStripBytes, each
// compressed on its own (so that strips can be compressed side by side)
// and then joined. The strips follow from the data alone: the stream's
// bytes are the same whatever runs the parts, and on how many threads. A
// strip is the most one stored block holds, and about the block libdeflate
// makes at its fastest level.
inline constexpr std::size_t kDeflateStripBytes = 0xFFFF;

// Room enough for the stream of `size` bytes of data.
std::size_t DeflateStripsBound(std::size_t size);

// The stream of data[0, size) into out, which has DeflateStripsBound(size)
// bytes; its length, or 0 when no compressor can be had.
std::size_t DeflateInStrips(const unsigned char* data, std::size_t size, unsigned char* out,
                            const PartRunner& runParts);

} // namespace platform
