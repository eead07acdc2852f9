/*
 * Tests a regular file's write bits besides access(), which root passes on read-only files.
 */
#include "records/ProtectedFile.h"

#include <sys/stat.h>
#include <unistd.h>

bool IsProtectedFile(const std::string& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    return (info.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0;
}
