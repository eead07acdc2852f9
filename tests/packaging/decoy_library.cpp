// A library that stands in for any other, under that one's name: when a
// program loads it, its constructor leaves a mark in the file that
// PEL_DECOY_MARK names, so that the test sees it was loaded.

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace {

__attribute__((constructor)) void LeaveMark()
{
    const char* mark = std::getenv("PEL_DECOY_MARK");
    if (!mark)
        return;
    const int fd = open(mark, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0)
        close(fd);
}

} // namespace
