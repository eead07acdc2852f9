#pragma once

#include <sys/uio.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace platform {

// The services of the file system that saving depends on: how much room is
// left, and the writes that use it up. An interface, so that tests can
// simulate a small or full disk; everything else reaches files directly.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Bytes this user may still write on the file system that holds path;
    // nothing when that cannot be told.
    virtual std::optional<std::uint64_t> FreeBytes(const std::string& path) = 0;
    // Writes all of data to the open file fd. False when it cannot, with
    // errno telling why (ENOSPC for a full disk).
    virtual bool WriteAll(int fd, const void* data, std::size_t size) = 0;
    // Writes the pieces one after another, as WriteAll writes each.
    virtual bool WriteAllGathered(int fd, std::span<const iovec> pieces);
};

// The real file system: statvfs, write(2) and writev(2), which hands a
// file's pieces over in one call so that the system can fill whole pages.
FileSystem& SystemFileSystem();

} // namespace platform
