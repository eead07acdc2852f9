#include "platform/files/PlantedLink.h"

#include "platform/files/Files.h"
#include "platform/text/PathParts.h"

#include <climits>
#include <deque>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// As many links as the system follows in one path.
constexpr int kMaxLinks = 40;

// Appends the names of path to parts, in order.
void Split(std::string_view path, std::deque<std::string>& parts, bool atFront)
{
    std::deque<std::string> names;
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > start)
            names.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    if (atFront)
        parts.insert(parts.begin(), names.begin(), names.end());
    else
        parts.insert(parts.end(), names.begin(), names.end());
}

// folder: "" for the root.
bool Refused(const std::string& folder, const struct stat& link)
{
    struct stat info {};
    if (stat(folder.empty() ? "/" : folder.c_str(), &info) != 0)
        return false;
    return !IsOwnedByUs(info, link.st_uid);
}

} // namespace

bool IsOwnedByUs(const struct stat& folder, uid_t owner)
{
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return !shared || owner == geteuid() || owner == folder.st_uid;
}

// Walks the path name by name as the system resolves it, with each link
// replaced by what it names; the folder reached so far never holds a link.
std::optional<std::string> PlantedLink(const std::string& path)
{
    std::string at;
    if (path.empty() || path.front() != '/') {
        at = CurrentDirectory();
        if (at == "/")
            at.clear();
    }
    std::deque<std::string> parts;
    Split(path, parts, false);
    int links = 0;
    while (!parts.empty()) {
        const std::string name = std::move(parts.front());
        parts.pop_front();
        if (name == ".")
            continue;
        if (name == "..") {
            at.resize(FolderPart(at).size());
            continue;
        }
        const std::string next = at + "/" + name;
        struct stat info {};
        if (lstat(next.c_str(), &info) != 0)
            return std::nullopt;   // nothing beyond a missing name can be a link
        if (!S_ISLNK(info.st_mode)) {
            at = next;
            continue;
        }
        if (Refused(at, info))
            return next;
        char target[PATH_MAX];
        const ssize_t length = readlink(next.c_str(), target, sizeof target);
        if (length < 0 || ++links > kMaxLinks)
            return std::nullopt;   // the system gives up on this path as well
        const std::string_view named(target, static_cast<std::size_t>(length));
        if (!named.empty() && named.front() == '/')
            at.clear();
        Split(named, parts, true);
    }
    return std::nullopt;
}

std::string PlantedLinkText(const std::string& link)
{
    return link + " 是别的用户在共用文件夹里建的符号链接";
}

std::string PlantedLinkOwnerText(const std::string& link)
{
    struct stat info {};
    const std::string owner = lstat(link.c_str(), &info) == 0 ? UserText(info.st_uid) : "不明";
    return PlantedLinkText(link) + "，属于 " + owner;
}

} // namespace platform
