/*
 * Decides whether a file may be read or replaced before either is done. Examining yields one of
 * four states; reading goes ahead for a free or read-only file, rewriting for a free or absent
 * one. The state is looked up anew on each call, so a rewrite does not rely on what an earlier
 * read found.
 */
#include "platform/files/KeptFile.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/FileAccess.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// Whether the user means the process to read (R_OK) or write (W_OK) the
// file: for the super-user the owner's bit, for anyone else the system's word.
bool Permits(const std::string& path, const struct stat& info, int access)
{
    if (geteuid() == 0)
        return (info.st_mode & (access == R_OK ? S_IRUSR : S_IWUSR)) != 0;
    // Only EACCES counts as the user's refusal. A read-only file system answers EROFS to a write
    // check: the file still counts as free, and the write itself reports the failure.
    return faccessat(AT_FDCWD, path.c_str(), access, AT_EACCESS) == 0 || errno != EACCES;
}

KeptFile Unreadable(std::string reason)
{
    return {KeptState::Unreadable, std::move(reason)};
}

} // namespace

KeptFile ExamineKeptFile(const std::string& path, std::uint64_t maxBytes)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        // ENOTDIR means that a part of the path before the last is not a folder, so no file can be
        // there either.
        if (errno == ENOENT || errno == ENOTDIR)
            return {};
        return Unreadable(SystemErrorText(errno));
    }
    if (!S_ISREG(info.st_mode))
        return Unreadable("不是普通文件");
    if (!Permits(path, info, R_OK))
        return Unreadable(SystemErrorText(EACCES));
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes)
        return Unreadable("文件太大（超过 " + std::to_string(maxBytes) + " 字节）");
    if (!Permits(path, info, W_OK))
        return {KeptState::ReadOnly, {}};
    return {KeptState::Free, {}};
}

KeptRead ReadKeptFile(const std::string& path, std::size_t maxBytes)
{
    KeptRead read{ExamineKeptFile(path, maxBytes), std::nullopt};
    if (read.file.state == KeptState::Absent || read.file.state == KeptState::Unreadable)
        return read;
    ReadResult whole = ReadRegularFile(path, maxBytes);
    if (whole.content) {
        read.content = std::move(whole.content);
        return read;
    }
    // Changed since it was examined.
    read.file = ExamineKeptFile(path, maxBytes);
    // If the file looks readable again, the failed read still decides, so that missing content
    // always goes with an absent or unreadable state.
    if (read.file.state != KeptState::Absent && read.file.state != KeptState::Unreadable)
        read.file = Unreadable(whole.failure == ReadFailure::TooLarge ? "文件太大" : SystemErrorText(whole.error));
    return read;
}

Rewritten RewriteKeptFile(const std::string& path, std::string_view data, std::uint64_t maxBytes)
{
    const KeptFile file = ExamineKeptFile(path, maxBytes);
    if (file.state == KeptState::ReadOnly)
        return {Rewritten::Outcome::KeptReadOnly, {}};
    if (file.state == KeptState::Unreadable)
        return {Rewritten::Outcome::KeptUnreadable, file.reason};
    std::string reason;
    if (!WriteFileAtomically(path, data, SystemFileSystem(), &reason))
        return {Rewritten::Outcome::Failed, std::move(reason)};
    return {Rewritten::Outcome::Written, {}};
}

} // namespace platform
