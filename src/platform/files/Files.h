#pragma once

#include <string>

namespace platform {

std::string CurrentDirectory();   // as the system reports it, no trailing '/'
std::string HomeDirectory();      // $HOME, or the password entry's home

} // namespace platform
