#include "platform/FileSystem.h"

#include <cerrno>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform {

namespace {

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
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            if (written == 0) {   // no progress and no reason: call it a full disk
                errno = ENOSPC;
                return false;
            }
            bytes += written;
            size -= static_cast<std::size_t>(written);
        }
        return true;
    }
};

} // namespace

FileSystem& SystemFileSystem()
{
    static RealFileSystem system;
    return system;
}

} // namespace platform
