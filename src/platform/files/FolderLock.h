#pragma once

#include "platform/files/FileAccess.h"

#include <string>

namespace platform {

// An advisory lock on a folder, between processes and between the threads
// of one process alike (flock on a descriptor of its own): writers of files
// that belong together take it exclusively while they replace them, readers
// shared while they read them. Released when the object goes.
class FolderLock {
public:
    enum class Mode { Shared, Exclusive };

    // Waits until the lock is granted. A folder that cannot be opened is not
    // locked: the object then holds nothing and says so.
    FolderLock(const std::string& folder, Mode mode);

    bool Held() const { return m_fd.IsOpen(); }
    // From shared to exclusive. Not atomic: another writer may go first, so
    // whatever was seen under the shared lock is to be looked at again.
    void MakeExclusive();

private:
    FileDescriptor m_fd;
};

} // namespace platform
