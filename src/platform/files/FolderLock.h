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
    // locked: the object then holds nothing and says so. One that may be
    // searched but not read is held open all the same, unlocked, so that
    // its files can still be reached through Descriptor.
    FolderLock(const std::string& folder, Mode mode);

    bool Held() const { return m_locked; }
    // The folder as it was opened, however its path was spelled: what is
    // done in it goes through this (openat, renameat). -1 when it could not
    // be opened.
    int Descriptor() const { return m_fd.Get(); }
    // From shared to exclusive. Not atomic: another writer may go first, so
    // whatever was seen under the shared lock is to be looked at again.
    void MakeExclusive();

private:
    FileDescriptor m_fd;
    bool m_locked = false;
};

} // namespace platform
