/*
 * Walks the chunks of a RIFF or RIFX file to its data chunk and sets the announced size beside the
 * bytes left in the file. The first four bytes fix the byte order in which each chunk size is then
 * decoded. The result carries both counts, and IsCutShort compares them later without the file.
 */
#include "platform/media/WaveData.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace platform {

namespace {

constexpr std::uint32_t kOpenSizeZero = 0;
constexpr std::uint32_t kOpenSizeAll = 0xFFFFFFFF;
constexpr int kMaxChunks = 1000;   // a file of more chunks before its data is not a WAV

std::uint32_t ReadU32(const unsigned char* p, bool bigEndian)
{
    if (bigEndian)
        return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16
            | static_cast<std::uint32_t>(p[2]) << 8 | p[3];
    return static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[2]) << 16
        | static_cast<std::uint32_t>(p[1]) << 8 | p[0];
}

bool ReadAt(int fd, std::uint64_t offset, unsigned char* out, std::size_t size)
{
    // A short read counts as failure, so a header running past the end of the file ends the
    // search.
    return pread(fd, out, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
}

} // namespace

bool WaveData::IsCutShort() const
{
    if (declaredBytes == kOpenSizeZero || declaredBytes == kOpenSizeAll)
        return false;
    return declaredBytes > presentBytes;
}

std::optional<WaveData> FindWaveData(int fd)
{
    struct stat info {};
    if (fstat(fd, &info) != 0)
        return std::nullopt;
    const auto fileSize = static_cast<std::uint64_t>(info.st_size);

    unsigned char header[12];
    if (!ReadAt(fd, 0, header, sizeof header) || std::memcmp(header + 8, "WAVE", 4) != 0)
        return std::nullopt;
    const bool bigEndian = std::memcmp(header, "RIFX", 4) == 0;
    if (!bigEndian && std::memcmp(header, "RIFF", 4) != 0)
        return std::nullopt;

    // Chunks of id and size, each padded to an even length, until "data".
    std::uint64_t at = sizeof header;
    for (int i = 0; i < kMaxChunks; ++i) {
        unsigned char chunk[8];
        if (!ReadAt(fd, at, chunk, sizeof chunk))
            return std::nullopt;
        const std::uint32_t size = ReadU32(chunk + 4, bigEndian);
        at += sizeof chunk;
        // Present bytes run to the end of the file, later chunks included: data starting at 44 of
        // 1000 bytes gives 956.
        if (std::memcmp(chunk, "data", 4) == 0)
            return WaveData{size, fileSize > at ? fileSize - at : 0};
        // An odd size skips its pad byte: a 5-byte chunk at 12 puts the next at 26.
        at += size + (size & 1u);
    }
    return std::nullopt;
}

} // namespace platform
