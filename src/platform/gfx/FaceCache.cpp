/*
 * Keeps a small text file that maps font families to font files, valid only while a recorded stamp
 * still matches the environment and file system. The file holds the stamp lines first (header,
 * variables, watched paths with their state), then one line per face. A lookup reads the file,
 * takes the watched paths out of the stored stamp, builds a fresh stamp from them and compares the
 * two as text. Storing does the same check, then merges the old faces and paths with the new ones
 * and rewrites the whole file. All faces share one stamp, so a change to any watched path drops
 * them all.
 */
#include "platform/gfx/FaceCache.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/Directories.h"
#include "platform/files/FileAccess.h"
#include "platform/text/PathParts.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace platform {

namespace {

// Being the first line of the stamp, this text also takes part in the comparison, so a file
// written with a different header never matches.
constexpr const char* kHeader = "pel faces 1";
constexpr const char* kFaceTag = "face ";
constexpr const char* kWatchTag = "watch ";
constexpr std::size_t kMaxCacheBytes = 64 * 1024;

// What fontconfig reads to find its configuration and the user's folders,
// and the languages it prefers among faces.
constexpr const char* kSteeringVariables[] = {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT",
                                              "HOME",            "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                              "FC_LANG",         "LC_ALL",          "LC_CTYPE",
                                              "LANG"};

// Text that one field of a line holds whole.
bool Storable(const std::string& text) { return text.find_first_of("\t\n") == std::string::npos; }

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// A file or folder that changes, appears or goes changes this.
std::string StateOf(const std::string& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return "none";
    // The parts are joined without a space, because the first space after the state marks where
    // the path begins. The inode number reveals a file replaced by another of equal size and time.
    return std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec) + ":"
        + std::to_string(info.st_size) + ":" + std::to_string(info.st_ino);
}

// The conditions as they are now; none when one cannot be written down.
std::optional<std::string> StampOf(const std::vector<std::string>& watched)
{
    std::string stamp = std::string(kHeader) + "\n";
    for (const char* name : kSteeringVariables) {
        const char* value = std::getenv(name);
        // A tab or line break in a value would upset the line format, so there is no stamp at all:
        // nothing is found and nothing is stored.
        if (value && !Storable(value))
            return std::nullopt;
        // An unset variable gives "env HOME" and an empty one "env HOME=", so the two count as
        // different conditions.
        stamp += "env " + std::string(name) + (value ? "=" + std::string(value) : "") + "\n";
    }
    for (const std::string& path : watched) {
        if (!Storable(path))
            return std::nullopt;
        stamp += kWatchTag + StateOf(path) + " " + path + "\n";
    }
    return stamp;
}

// The paths a stamp watches, in its order.
std::vector<std::string> WatchedIn(const std::string& stamp)
{
    std::vector<std::string> watched;
    std::istringstream lines(stamp);
    for (std::string line; std::getline(lines, line);) {
        if (!StartsWith(line, kWatchTag))
            continue;
        // The search starts behind the tag and stops at the first space, so paths may contain
        // spaces: "watch none /a/b c" yields "/a/b c".
        const std::size_t space = line.find(' ', std::char_traits<char>::length(kWatchTag));
        if (space != std::string::npos)
            watched.push_back(line.substr(space + 1));
    }
    return watched;
}

// "face INDEX PATH<tab>FAMILY"
std::optional<std::pair<std::string, FaceFile>> ParseFace(const std::string& line)
{
    std::istringstream fields(line.substr(std::char_traits<char>::length(kFaceTag)));
    FaceFile face;
    // Exactly one space is consumed after the index; "face 2 /f/a b.ttc", a tab and "Song" give
    // index 2, path "/f/a b.ttc" and family "Song".
    if (!(fields >> face.index) || fields.get() != ' ' || face.index < 0)
        return std::nullopt;
    std::string rest;
    std::getline(fields, rest);
    const std::size_t tab = rest.find('\t');
    if (tab == std::string::npos || tab == 0)
        return std::nullopt;
    face.path = rest.substr(0, tab);
    return std::pair{rest.substr(tab + 1), std::move(face)};
}

} // namespace

FaceCache::FaceCache(std::string file) : m_file(std::move(file)) {}

std::string FaceCache::DefaultFile()
{
    const char* cache = std::getenv("XDG_CACHE_HOME");
    // Relative values are passed over, and with no absolute one the empty result turns the cache
    // off.
    if (cache && cache[0] == '/')
        return std::string(cache) + "/pel/faces";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.cache/pel/faces";
    return {};
}

// A file that is damaged anywhere counts as no cache at all.
std::optional<FaceCache::Contents> FaceCache::Read() const
{
    if (m_file.empty())
        return std::nullopt;
    const ReadResult read = ReadRegularFile(m_file, kMaxCacheBytes);
    if (!read.content || !StartsWith(*read.content, kHeader))
        return std::nullopt;

    Contents contents;
    std::istringstream lines(*read.content);
    for (std::string line; std::getline(lines, line);) {
        if (StartsWith(line, kFaceTag)) {
            std::optional<std::pair<std::string, FaceFile>> face = ParseFace(line);
            if (!face)
                return std::nullopt;
            contents.faces.push_back(std::move(*face));
        } else if (contents.faces.empty()) {
            // getline removed the line break; it is put back so that the stamp can equal the
            // output of StampOf byte for byte.
            contents.stamp += line + "\n";
        } else {
            return std::nullopt;
        }
    }
    return contents;
}

std::optional<FaceFile> FaceCache::Find(const std::string& family) const
{
    const std::optional<Contents> contents = Read();
    // A stamp that cannot be built compares unequal too, and so counts as changed.
    if (!contents || StampOf(WatchedIn(contents->stamp)) != contents->stamp)
        return std::nullopt;
    for (const auto& [name, face] : contents->faces)
        if (name == family)
            return face;
    return std::nullopt;
}

void FaceCache::Remember(const std::string& family, const FaceFile& face, std::vector<std::string> watched) const
{
    if (m_file.empty() || !Storable(family) || family.empty())
        return;

    // Faces remembered under the same conditions stay, and their conditions
    // join the new one's.
    std::optional<Contents> contents = Read();
    if (contents && StampOf(WatchedIn(contents->stamp)) == contents->stamp) {
        const std::vector<std::string> before = WatchedIn(contents->stamp);
        watched.insert(watched.begin(), before.begin(), before.end());
    } else {
        contents = Contents{};
    }
    // Watching the font file itself also puts its path through StampOf's check for tabs and line
    // breaks, which the face line relies on.
    watched.push_back(face.path);
    std::vector<std::string> unique;
    for (std::string& path : watched)
        if (std::find(unique.begin(), unique.end(), path) == unique.end())
            unique.push_back(std::move(path));
    const std::optional<std::string> stamp = StampOf(unique);
    if (!stamp)
        return;

    // Find returns the first match, so an older entry for the family must go before the new one is
    // appended.
    std::erase_if(contents->faces, [&](const auto& entry) { return entry.first == family; });
    contents->faces.emplace_back(family, face);
    std::string text = *stamp;
    for (const auto& [name, file] : contents->faces)
        text += kFaceTag + std::to_string(file.index) + " " + file.path + "\t" + name + "\n";

    // The cache's folder and the one above it (~/.cache) may not exist yet.
    const std::string folder(FolderPart(m_file));
    // The upper folder comes first, since the lower one cannot be made inside a missing folder.
    if (!FolderPart(folder).empty())
        MakeDirectory(std::string(FolderPart(folder)));
    if (!folder.empty())
        MakeDirectory(folder);
    AtomicFile file(m_file, SystemFileSystem(), AtomicFile::Flush::Complete);
    if (file.Open() && file.Write(text))
        file.Commit();
}

} // namespace platform
