#include "platform/files/FileSystem.h"

#include <climits>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace platform {

namespace {

// Whether a write may go on after a call that answered `written`: it wrote
// something, or was interrupted before it could (then written < 0). False,
// with errno telling why, when the write has failed.
bool WriteGoesOn(ssize_t written)
{
    if (written > 0 || (written < 0 && errno == EINTR))
        return true;
    if (written == 0)
        errno = ENOSPC;   // no progress and no reason: call it a full disk
    return false;
}

class RealFileSystem : public FileSystem {
public:
    std::optional<std::uint64_t> FreeBytes(const std::string& path) override
    {
        struct statvfs info {};
        if (path.empty() || statvfs(path.c_str(), &info) != 0)
            return std::nullopt;
        // What an ordinary user may use, in 64 bits: no product overflows
        // for any volume there is.
        return static_cast<std::uint64_t>(info.f_bavail) * static_cast<std::uint64_t>(info.f_frsize);
    }

    bool WriteAll(int fd, const void* data, std::size_t size) override
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        while (size > 0) {
            const ssize_t written = write(fd, bytes, size);
            if (!WriteGoesOn(written))
                return false;
            if (written < 0)
                continue;
            bytes += written;
            size -= static_cast<std::size_t>(written);
        }
        return true;
    }

    bool WriteAllGathered(int fd, std::span<const iovec> pieces) override
    {
        std::vector<iovec> left(pieces.begin(), pieces.end());
        std::size_t first = 0;
        while (first < left.size()) {
            const int count = static_cast<int>(std::min<std::size_t>(left.size() - first, IOV_MAX));
            const ssize_t written = writev(fd, left.data() + first, count);
            if (!WriteGoesOn(written))
                return false;
            if (written < 0)
                continue;
            // Past the pieces written whole, into the one written in part.
            auto done = static_cast<std::size_t>(written);
            while (first < left.size() && done >= left[first].iov_len)
                done -= left[first++].iov_len;
            if (done > 0) {
                left[first].iov_base = static_cast<unsigned char*>(left[first].iov_base) + done;
                left[first].iov_len -= done;
            }
        }
        return true;
    }
};

} // namespace

bool FileSystem::WriteAllGathered(int fd, std::span<const iovec> pieces)
{
    for (const iovec& piece : pieces)
        if (!WriteAll(fd, piece.iov_base, piece.iov_len))
            return false;
    return true;
}

FileSystem& SystemFileSystem()
{
    static RealFileSystem system;
    return system;
}

} // namespace platform
