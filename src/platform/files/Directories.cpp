#include "platform/files/Directories.h"

#include <cerrno>
#include <sys/stat.h>

namespace platform {

DirectoryMade MakeDirectory(const std::string& path)
{
    if (path.empty())
        return DirectoryMade::Failed;
    if (mkdir(path.c_str(), 0777) == 0)
        return DirectoryMade::Created;
    // A file of that name also answers "exists": only a directory will do
    // for the record files.
    struct stat info {};
    if (errno == EEXIST && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return DirectoryMade::AlreadyThere;
    return DirectoryMade::Failed;
}

} // namespace platform
