#pragma once

#include <cstddef>

namespace platform {

// Copies the first size bytes of the open file fd into out with pread, so
// that a file cut short or rewritten meanwhile gives fewer bytes instead of
// the signal a mapping would raise. Returns how many bytes were copied:
// size, or fewer when the file ends sooner or the system fails.
std::size_t ReadFileStart(int fd, void* out, std::size_t size);

} // namespace platform
