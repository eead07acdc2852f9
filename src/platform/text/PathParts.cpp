/*
 * Cuts paths as views into the caller's text, which must outlive them; FolderOf alone returns a
 * string of its own.
 */
#include "platform/text/PathParts.h"

namespace platform {

std::string_view FolderPart(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

std::string_view NamePart(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view EndingPart(std::string_view path)
{
    const std::string_view name = NamePart(path);
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

std::string FolderOf(std::string_view path)
{
    // FolderPart gives "" both for "a" and for "/a", so the path without a '/' is told apart
    // first.
    if (path.find('/') == std::string_view::npos)
        return ".";
    const std::string_view folder = FolderPart(path);
    return folder.empty() ? "/" : std::string(folder);
}

} // namespace platform
