#pragma once

#include <string>

namespace platform {

// The outcome of making one directory.
enum class DirectoryMade {
    Created,       // it did not exist and now does
    AlreadyThere,  // a directory of that name exists already
    Failed,        // missing parent, empty or bad name, a file of that name, no permission
};

// Makes the last level of path only, as the runtime's one-level directory
// creation does; a relative path is relative to the current directory.
DirectoryMade MakeDirectory(const std::string& path);

} // namespace platform
