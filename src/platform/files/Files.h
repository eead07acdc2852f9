#pragma once

#include <string>
#include <sys/types.h>

namespace platform {

std::string CurrentDirectory();   // as the system reports it, no trailing '/'
std::string HomeDirectory();      // $HOME, or the password entry's home
// A user as a message names one: "nobody（uid 65534）", or "uid 1234" for a
// number that the password database does not know.
std::string UserText(uid_t uid);

} // namespace platform
