#pragma once

#include <string>

namespace desktop {

// The host configuration the desktop uses when the command line names none,
// so that accepted colours and the like last from one start to the next:
// pel/host.ini in the user's configuration folder ($XDG_CONFIG_HOME when it
// is an absolute path, else ~/.config). Empty when neither is known. Null
// means unset.
std::string DefaultHostConfigPath(const char* xdgConfigHome, const char* home);

// Makes the file, and its folder, when it is not there yet: a few comment
// lines and the two empty sections, which the host then fills. False with
// the reason when it could not be made; a file that is there is left as is.
bool MakeHostConfig(const std::string& path, int language, std::string* error);

} // namespace desktop
