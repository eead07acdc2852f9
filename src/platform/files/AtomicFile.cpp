#include "platform/files/AtomicFile.h"

#include "platform/files/PlantedLink.h"
#include "platform/files/StaleTemporaries.h"
#include "platform/text/PathParts.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// The permissions a new file gets: what the process's umask leaves of
// rw-rw-rw-. The umask can only be read by setting it, so that is done once.
mode_t NewFileMode()
{
    static const mode_t mask = [] {
        const mode_t current = umask(022);
        umask(current);
        return current;
    }();
    return 0666 & ~mask;
}

// The file a symbolic link names; any other path as it is.
std::string Resolved(const std::string& path)
{
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    char real[PATH_MAX];
    return realpath(path.c_str(), real) ? std::string(real) : path;
}

} // namespace

AtomicFile::AtomicFile(std::string target, FileSystem& fileSystem, Flush flush)
    : m_fileSystem(fileSystem), m_flush(flush)
{
    if (const std::optional<std::string> link = PlantedLink(target))
        m_refusal = PlantedLinkText(*link);
    m_target = Resolved(std::move(target));
}

AtomicFile::~AtomicFile()
{
    Discard();
}

bool AtomicFile::Fail(int error)
{
    return Fail(SystemErrorText(error));
}

bool AtomicFile::Fail(std::string reason)
{
    m_error = std::move(reason);
    Discard();
    return false;
}

void AtomicFile::Discard()
{
    m_fd.Close();
    if (!m_temporary.empty())
        unlink(m_temporary.c_str());
    m_hold.Close();
    m_temporary.clear();
    m_finished = false;
}

bool AtomicFile::Open()
{
    Discard();
    if (!m_refusal.empty())
        return Fail(m_refusal);
    struct stat old {};
    const bool exists = stat(m_target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        return Fail(std::string("不是普通文件"));

    // Hidden, and named after the target so that a leftover is recognised.
    RemoveStaleTemporaries(m_target);
    std::string pattern = FolderOf(m_target) + "/." + std::string(NamePart(m_target)) + ".XXXXXX";
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return Fail(errno);
    m_fd = FileDescriptor(fd);
    m_hold = HoldTemporary(fd);
    m_temporary = pattern;
    // mkostemp makes the file private; a replaced file keeps its permissions.
    if (fchmod(fd, exists ? (old.st_mode & 07777) : NewFileMode()) != 0)
        return Fail(errno);
    return true;
}

bool AtomicFile::Write(const void* data, std::size_t size)
{
    if (!m_fd.IsOpen())
        return Fail(EBADF);
    if (!m_fileSystem.WriteAll(m_fd.Get(), data, size))
        return Fail(errno);
    return true;
}

bool AtomicFile::Write(std::span<const iovec> pieces)
{
    if (!m_fd.IsOpen())
        return Fail(EBADF);
    if (!m_fileSystem.WriteAllGathered(m_fd.Get(), pieces))
        return Fail(errno);
    return true;
}

bool AtomicFile::Finish()
{
    if (m_finished)
        return true;
    if (!m_fd.IsOpen())
        return Fail(EBADF);
    if (m_flush == Flush::ToDisk && fsync(m_fd.Get()) != 0)
        return Fail(errno);
    if (!m_fd.Close())
        return Fail(errno);
    m_finished = true;
    return true;
}

// A rename over an existing file makes some file systems (ext4) write the
// new data out at once. Content that can be made again is swapped with the
// old file instead, which is then removed: the target still always names a
// whole file, without the disk wait.
bool AtomicFile::Replace()
{
    if (m_flush == Flush::Complete
        && renameat2(AT_FDCWD, m_temporary.c_str(), AT_FDCWD, m_target.c_str(), RENAME_EXCHANGE) == 0) {
        unlink(m_temporary.c_str());
        return true;
    }
    // No old file, or a file system that cannot swap.
    return rename(m_temporary.c_str(), m_target.c_str()) == 0;
}

bool AtomicFile::Commit()
{
    if (!Finish())
        return false;
    if (!Replace())
        return Fail(errno);
    m_hold.Close();
    m_temporary.clear();
    m_finished = false;
    return true;
}

std::string AtomicFile::ReleaseTemporary()
{
    m_hold.Close();
    m_finished = false;
    return std::exchange(m_temporary, {});
}

bool WriteFileAtomically(const std::string& path, std::string_view data, FileSystem& fileSystem,
                         std::string* error)
{
    AtomicFile file(path, fileSystem);
    if (file.Open() && file.Write(data) && file.Commit())
        return true;
    if (error)
        *error = file.Error();
    return false;
}

} // namespace platform
