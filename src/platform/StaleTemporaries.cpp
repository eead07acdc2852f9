/*
 * Clears away temporaries that an earlier process left in a target file's folder. A file goes only
 * when its name fits the target, it last changed before this process loaded the library, and
 * nobody holds its lock. HoldTemporary is the other half: it takes the flock that IsStale probes,
 * so a temporary still held by a living process survives.
 */
#include "platform/StaleTemporaries.h"

#include "platform/PathParts.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <string_view>

namespace platform {

namespace {

// Taken when the library is loaded, that is when the process starts: a
// temporary changed before then belongs to an earlier process.
const timespec kProcessStart = [] {
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return now;
}();

bool Before(const timespec& a, const timespec& b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// mkostemp's six letters and digits.
bool IsTemporarySuffix(std::string_view text)
{
    if (text.size() != 6)
        return false;
    for (const char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// ".NAME.XXXXXX" or ".NAME.XXXXXX.old".
bool IsTemporaryOf(std::string_view entry, std::string_view name)
{
    // For name "a.bmp" and entry ".a.bmp.Ab12Cd", the second dot is at index 6 and the suffix
    // starts at 7.
    if (entry.size() < name.size() + 2 || entry[0] != '.' || entry.substr(1, name.size()) != name
        || entry[name.size() + 1] != '.')
        return false;
    std::string_view rest = entry.substr(name.size() + 2);
    if (rest.ends_with(".old"))
        rest.remove_suffix(4);
    return IsTemporarySuffix(rest);
}

bool IsStale(int folder, const char* entry)
{
    struct stat info {};
    if (fstatat(folder, entry, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)
        || !Before(info.st_mtim, kProcessStart))
        return false;
    // O_NONBLOCK keeps the open from hanging if the entry became a FIFO after the check above.
    const FileDescriptor fd(openat(folder, entry, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    return fd.IsOpen() && flock(fd.Get(), LOCK_EX | LOCK_NB) == 0;
}

} // namespace

// The duplicate shares the open file description, so the lock outlasts the closing of fd itself.
FileDescriptor HoldTemporary(int fd)
{
    FileDescriptor hold(fcntl(fd, F_DUPFD_CLOEXEC, 0));
    if (hold.IsOpen())
        flock(hold.Get(), LOCK_EX | LOCK_NB);
    return hold;
}

void RemoveStaleTemporaries(const std::string& target)
{
    const std::string folder = FolderOf(target);
    const std::string_view name = NamePart(target);
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    // This descriptor belongs to dir, and closedir releases it.
    const int fd = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
        if (IsTemporaryOf(entry->d_name, name) && IsStale(fd, entry->d_name))
            unlinkat(fd, entry->d_name, 0);
    }
    closedir(dir);
}

} // namespace platform
