#pragma once

#include <optional>
#include <string>
#include <sys/stat.h>

namespace platform {

// In a sticky folder that anyone may write to (/tmp), another user can plant
// a symbolic link where a program is about to write, and so have it replace
// a file of the program's user. The system can refuse to follow such links
// (fs.protected_symlinks); a file about to be replaced is held to the same
// rule whether that is on or not: a link in such a folder is followed only
// when the process or the folder's owner owns it.
//
// Whether a file that owner owns, in the folder of that status, is one to
// act on: any is, unless the folder is shared (sticky and world-writable)
// and the file is neither the process's user's nor the folder owner's.
bool IsOwnedByUs(const struct stat& folder, uid_t owner);

// The first link on the way to path that the rule refuses, as a path;
// nothing when there is none.
std::optional<std::string> PlantedLink(const std::string& path);
// Why a write is refused for such a link, for a message.
std::string PlantedLinkText(const std::string& link);
// The same, with who owns the link ("…，属于 nobody（uid 65534）").
std::string PlantedLinkOwnerText(const std::string& link);

} // namespace platform
