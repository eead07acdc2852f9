/*
 * Reads from offset 0 without moving the descriptor's own file position.
 */
#include "platform/files/FileStart.h"

#include <cerrno>
#include <unistd.h>

namespace platform {

std::size_t ReadFileStart(int fd, void* out, std::size_t size)
{
    auto* bytes = static_cast<unsigned char*>(out);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = pread(fd, bytes + done, size - done, static_cast<off_t>(done));
        // Only an interrupted read is retried; end of file or another error keeps the bytes
        // already copied.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

} // namespace platform
