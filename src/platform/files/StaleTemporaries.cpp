#include "platform/files/StaleTemporaries.h"

#include "platform/text/PathParts.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>
#include <string_view>
#include <vector>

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

std::string_view WithoutOld(std::string_view entry)
{
    return entry.ends_with(".old") ? entry.substr(0, entry.size() - 4) : entry;
}

// ".NAME.XXXXXX" or ".NAME.XXXXXX.old", for some NAME.
bool LooksTemporary(std::string_view entry)
{
    const std::string_view rest = WithoutOld(entry);
    return rest.size() > 8 && rest[0] == '.' && rest[rest.size() - 7] == '.'
        && IsTemporarySuffix(rest.substr(rest.size() - 6));
}

// ".NAME.XXXXXX" or ".NAME.XXXXXX.old" for this NAME.
bool IsTemporaryOf(std::string_view entry, std::string_view name)
{
    return LooksTemporary(entry) && WithoutOld(entry).size() == name.size() + 8
        && entry.substr(1, name.size()) == name;
}

bool IsStale(int folder, const char* entry)
{
    struct stat info {};
    if (fstatat(folder, entry, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)
        || !Before(info.st_mtim, kProcessStart))
        return false;
    const FileDescriptor fd(openat(folder, entry, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    return fd.IsOpen() && flock(fd.Get(), LOCK_EX | LOCK_NB) == 0;
}

// A folder (by its resolved path) is read once a process, at its first
// write: what may be an earlier process's temporary then waits in this list
// for the write of its target; what comes into the folder later is this
// process's or newer. Reading the folder at every write would make a batch of N
// pictures into one folder read N folders of up to N entries.
struct Candidates {
    std::mutex mutex;
    std::map<std::string, std::vector<std::string>> byFolder;
};

Candidates& KnownCandidates()
{
    static Candidates* candidates = new Candidates;   // kept to the end: a cache may be written as statics go
    return *candidates;
}

std::vector<std::string> ListCandidates(const std::string& folder)
{
    std::vector<std::string> found;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return found;
    const int fd = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
        struct stat info {};
        if (LooksTemporary(entry->d_name) && fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(info.st_mode) && Before(info.st_mtim, kProcessStart))
            found.emplace_back(entry->d_name);
    }
    closedir(dir);
    return found;
}

} // namespace

FileDescriptor HoldTemporary(int fd)
{
    FileDescriptor hold(fcntl(fd, F_DUPFD_CLOEXEC, 0));
    if (hold.IsOpen())
        flock(hold.Get(), LOCK_EX | LOCK_NB);
    return hold;
}

void RemoveStaleTemporaries(const std::string& target)
{
    char* resolved = realpath(FolderOf(target).c_str(), nullptr);
    if (!resolved)
        return;
    const std::string folder = resolved;
    std::free(resolved);
    const std::string_view name = NamePart(target);
    Candidates& known = KnownCandidates();
    const std::lock_guard lock(known.mutex);
    auto [place, first] = known.byFolder.try_emplace(folder);
    if (first)
        place->second = ListCandidates(folder);
    std::vector<std::string>& candidates = place->second;
    if (candidates.empty())
        return;
    const FileDescriptor dir(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.IsOpen())
        return;
    std::erase_if(candidates, [&](const std::string& entry) {
        if (!IsTemporaryOf(entry, name) || !IsStale(dir.Get(), entry.c_str()))
            return false;
        unlinkat(dir.Get(), entry.c_str(), 0);
        return true;
    });
}

} // namespace platform
