#pragma once

#include "platform/files/FileAccess.h"

#include <string>

namespace platform {

// The hidden temporary files that a writer puts beside its target,
// ".NAME.XXXXXX" (and ".NAME.XXXXXX.old" of older versions), stay behind
// when the writer is killed. A writer holds a lock on its temporary for as
// long as the temporary exists, so that the next writer can tell its own
// leftovers from a file that is being written.

// The lock a writer holds on the temporary open as fd, until the returned
// descriptor is closed (after the temporary is renamed or removed).
FileDescriptor HoldTemporary(int fd);

// Removes the temporaries of target's naming pattern that were last changed
// before this process started and that no writer holds.
void RemoveStaleTemporaries(const std::string& target);

} // namespace platform
