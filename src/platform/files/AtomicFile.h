#pragma once

#include "platform/files/FileAccess.h"
#include "platform/files/FileSystem.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// A file replaced whole or not at all. The new content goes to a temporary
// file beside the target (same folder, so the same file system); Commit
// flushes it to the disk (unless asked not to) and puts it in the target's
// place. Until then the target keeps its old content, and a temporary file
// that is not committed is removed; one that a killed writer left is
// removed by the next writer of the target. A target that exists and is not a regular file (a directory,
// a FIFO, a device) is never replaced. A symbolic link is followed: the
// file it names is replaced, unless another user planted the link in a
// shared folder (PlantedLink.h).
class AtomicFile {
public:
    // ToDisk: the content is on the disk before it replaces the target, as
    // data that cannot be made again needs. Complete: only complete, as
    // pictures that can be drawn again need, which then cost no disk wait.
    enum class Flush { ToDisk, Complete };

    explicit AtomicFile(std::string target, FileSystem& fileSystem = SystemFileSystem(),
                        Flush flush = Flush::ToDisk);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file. False when it cannot be made.
    bool Open();
    bool Write(const void* data, std::size_t size);
    bool Write(std::string_view text) { return Write(text.data(), text.size()); }
    bool Write(std::span<const iovec> pieces);
    // Flushes (as asked) and closes the temporary file; it then waits for Commit.
    bool Finish();
    // Finish, then the rename over the target.
    bool Commit();
    // For a caller that puts several files in place together: after Finish,
    // the finished temporary file is handed over, and this object then no
    // longer removes it.
    std::string ReleaseTemporary();

    const std::string& Target() const { return m_target; }
    // Why the last step failed, for a message ("磁盘空间不够").
    const std::string& Error() const { return m_error; }

private:
    bool Replace();
    bool Fail(int error);
    bool Fail(std::string reason);
    void Discard();

    std::string m_target;
    FileSystem& m_fileSystem;
    Flush m_flush;
    std::string m_temporary;
    FileDescriptor m_fd;
    FileDescriptor m_hold;   // marks the temporary as being written
    bool m_finished = false;
    std::string m_error;
    std::string m_refusal;   // why Open may not even try
};

// Replaces the file at path by data, as AtomicFile does, flushed to the disk.
// When it cannot, *error (if given) says why.
bool WriteFileAtomically(const std::string& path, std::string_view data,
                         FileSystem& fileSystem = SystemFileSystem(), std::string* error = nullptr);

} // namespace platform
