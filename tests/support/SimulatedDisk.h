#pragma once

#include "platform/files/FileSystem.h"

#include <cerrno>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

// A disk with as much room as a test says. FreeBytes answers freeBytes
// (nothing: the room cannot be told); writes go to the real files but use
// up writeRoom, and the write that does not fit writes what fits and fails
// with ENOSPC, as on a full disk.
class SimulatedDisk : public platform::FileSystem {
public:
    std::optional<std::uint64_t> freeBytes = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t writeRoom = std::numeric_limits<std::uint64_t>::max();
    int freeQueries = 0;
    std::string queriedPath;

    std::optional<std::uint64_t> FreeBytes(const std::string& path) override
    {
        ++freeQueries;
        queriedPath = path;
        return freeBytes;
    }

    bool WriteAll(int fd, const void* data, std::size_t size) override
    {
        if (size <= writeRoom) {
            writeRoom -= size;
            return platform::SystemFileSystem().WriteAll(fd, data, size);
        }
        const auto fits = static_cast<std::size_t>(writeRoom);
        writeRoom = 0;
        platform::SystemFileSystem().WriteAll(fd, data, fits);
        errno = ENOSPC;
        return false;
    }
};
