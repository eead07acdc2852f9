/*
 * Finds the current and home folders and words a user id for messages. The system calls behind it
 * fill a buffer, which is doubled until the answer fits. Without an answer the folder functions
 * return an empty string, and the user text falls back to the bare number.
 */
#include "platform/files/Files.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// "/" stays as it is; any other path loses its trailing slashes.
std::string WithoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The password entry of uid, in buffer; null when there is none.
passwd* PasswordEntry(uid_t uid, passwd& entry, std::vector<char>& buffer)
{
    const long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    buffer.resize(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd* found = nullptr;
    // The call returns ERANGE itself rather than through errno; 16384 bytes then become 32768. The
    // strings of entry point into buffer, so callers must keep both while they use the result.
    while (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == ERANGE)
        buffer.resize(buffer.size() * 2);
    return found;
}

} // namespace

std::string CurrentDirectory()
{
    std::vector<char> buffer(256);
    // Only ERANGE means the path did not fit; other errors would not go away with more room.
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE)
            return {};
        buffer.resize(buffer.size() * 2);
    }
    return WithoutTrailingSlash(buffer.data());
}

std::string HomeDirectory()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return WithoutTrailingSlash(home);

    passwd entry{};
    std::vector<char> buffer;
    const passwd* found = PasswordEntry(getuid(), entry, buffer);
    if (!found || !found->pw_dir)
        return {};
    return WithoutTrailingSlash(found->pw_dir);
}

std::string UserText(uid_t uid)
{
    passwd entry{};
    std::vector<char> buffer;
    const passwd* found = PasswordEntry(uid, entry, buffer);
    const std::string number = "uid " + std::to_string(uid);
    if (!found || !found->pw_name || !*found->pw_name)
        return number;
    return std::string(found->pw_name) + "（" + number + "）";
}

} // namespace platform
