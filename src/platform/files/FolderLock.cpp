/*
 * Takes an flock on an open folder, whose descriptor stays usable even when the folder could only
 * be opened with O_PATH and so stays unlocked.
 */
#include "platform/files/FolderLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

namespace platform {

namespace {

bool Lock(int fd, int operation)
{
    int result;
    // A signal can interrupt the wait, which is then begun again.
    while ((result = flock(fd, operation)) != 0 && errno == EINTR) {
    }
    return result == 0;
}

} // namespace

FolderLock::FolderLock(const std::string& folder, Mode mode)
    : m_fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    if (!m_fd.IsOpen()) {
        m_fd = FileDescriptor(open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        return;
    }
    m_locked = Lock(m_fd.Get(), mode == Mode::Shared ? LOCK_SH : LOCK_EX);
}

void FolderLock::MakeExclusive()
{
    if (m_locked)
        m_locked = Lock(m_fd.Get(), LOCK_EX);
}

} // namespace platform
