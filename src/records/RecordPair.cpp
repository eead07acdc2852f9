#include "records/RecordPair.h"

#include "platform/files/FileAccess.h"
#include "platform/files/Files.h"
#include "platform/files/FileStart.h"
#include "platform/files/PlantedLink.h"
#include "platform/text/PathParts.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>

namespace {

// Four paths of at most PATH_MAX and their line ends: intents of older
// versions named their files by path.
constexpr std::size_t kMaxIntentBytes = 4 * (PATH_MAX + 1);
// As many links as the system follows in one path.
constexpr int kMaxLinks = 40;

std::string IntentName(const TestRecordId& id)
{
    return "." + id.BaseName() + ".saving";
}

// The record's two files in the order they are replaced.
std::string RecordFileName(const TestRecordId& id, int i)
{
    return id.BaseName() + (i == 0 ? ".sts" : ".tsp");
}

// Where a file of the folder really is: the folder and name that its
// symbolic links lead to, or the file itself. A link that another user
// planted in a shared folder is not followed (PlantedLink.h).
struct Place {
    platform::FileDescriptor opened;   // a folder that a link leads to
    int folder = -1;
    std::string folderPath;            // for messages
    std::string name;
};

std::optional<Place> Locate(int folder, const std::string& folderPath, std::string fileName)
{
    Place place{{}, folder, folderPath, std::move(fileName)};
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat info {};
        struct stat folderInfo {};
        if (fstatat(place.folder, place.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(info.st_mode)
            || fstat(place.folder, &folderInfo) != 0 || !platform::IsOwnedByUs(folderInfo, info.st_uid))
            return place;
        char text[PATH_MAX];
        const ssize_t length = readlinkat(place.folder, place.name.c_str(), text, sizeof text);
        if (length <= 0 || static_cast<std::size_t>(length) == sizeof text)
            return std::nullopt;
        const std::string_view named(text, static_cast<std::size_t>(length));
        const std::string_view name = platform::NamePart(named);
        if (name.empty() || name == "." || name == "..")
            return std::nullopt;
        if (named.find('/') != std::string_view::npos) {
            const std::string next = platform::FolderOf(named);
            platform::FileDescriptor opened(openat(place.folder, next.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            if (!opened.IsOpen())
                return std::nullopt;
            place.folderPath = next.front() == '/' ? next : place.folderPath + "/" + next;
            place.opened = std::move(opened);
            place.folder = place.opened.Get();
        }
        place.name = name;
    }
    return std::nullopt;
}

// A temporary of the file: ".NAME.XXXXXX".
bool IsTemporaryOf(std::string_view temporary, std::string_view name)
{
    return temporary.size() == name.size() + 8 && temporary.front() == '.'
        && temporary.substr(1, name.size()) == name && temporary[name.size() + 1] == '.'
        && temporary.find('/') == std::string_view::npos;
}

struct Entry {
    std::string temporary;   // names within the folder
    std::string target;
};

// Intents of older versions named the files by path: their names count.
std::optional<std::vector<Entry>> ParseIntent(std::string_view text)
{
    std::vector<std::string> names;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos)
            return std::nullopt;
        names.emplace_back(platform::NamePart(text.substr(0, end)));
        text.remove_prefix(end + 1);
    }
    if (names.size() != 4)
        return std::nullopt;
    return std::vector<Entry>{{names[0], names[1]}, {names[2], names[3]}};
}

bool IsOwnedByUs(int folder, const struct stat& file)
{
    struct stat folderInfo {};
    return fstat(folder, &folderInfo) == 0 && platform::IsOwnedByUs(folderInfo, file.st_uid);
}

// Another user's file stays where it is, and every load would name it
// again: it is named once a process.
void NameOnce(const std::string& path, const struct stat& file, std::vector<std::string>& notices)
{
    // The same file unchanged: a number of a removed file comes again.
    using Key = std::tuple<dev_t, ino_t, time_t, long>;
    static std::mutex mutex;
    static std::set<Key> named;
    const std::lock_guard lock(mutex);
    if (named.insert({file.st_dev, file.st_ino, file.st_ctim.tv_sec, file.st_ctim.tv_nsec}).second)
        notices.push_back(path + " 是别的用户 " + platform::UserText(file.st_uid)
                          + " 在共用文件夹里放的文件，没有照它补存记录。");
}

// Renames reach the disk with a flush of the folders that hold them, each once.
bool FlushFolders(const std::vector<Place>& places, std::string* failed)
{
    std::set<std::pair<dev_t, ino_t>> flushed;
    for (const Place& place : places) {
        struct stat info {};
        if (fstat(place.folder, &info) == 0 && !flushed.insert({info.st_dev, info.st_ino}).second)
            continue;
        if (fsync(place.folder) != 0) {
            *failed = place.folderPath;
            return false;
        }
    }
    return true;
}

// The intent's content; nothing for one that is not a regular file or too long.
std::optional<std::string> ReadIntent(int folder, const std::string& name)
{
    const platform::FileDescriptor fd(
        openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    if (!fd.IsOpen() || fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)
        || static_cast<std::uint64_t>(info.st_size) > kMaxIntentBytes)
        return std::nullopt;
    std::string text(static_cast<std::size_t>(info.st_size), '\0');
    text.resize(platform::ReadFileStart(fd.Get(), text.data(), text.size()));
    return text;
}

// Where the intent's temporaries are to go; nothing for an intent that is
// cut short or names other files than this record's.
std::optional<std::vector<Place>> PlacesOf(const std::vector<Entry>& entries, int folder, const TestRecordId& id)
{
    std::vector<Place> places;
    for (int i = 0; i < 2; ++i) {
        const std::string name = RecordFileName(id, i);
        std::optional<Place> place = Locate(folder, id.dataPath, name);
        // An older version named a linked file's target as the link leads.
        if (!place || (entries[i].target != name && entries[i].target != place->name)
            || !IsTemporaryOf(entries[i].temporary, place->name))
            return std::nullopt;
        places.push_back(std::move(*place));
    }
    return places;
}

bool WriteIntent(int folder, const std::string& name, const std::string& text, std::string* reason)
{
    platform::FileDescriptor fd(
        openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    const bool written = fd.IsOpen() && write(fd.Get(), text.data(), text.size()) == static_cast<ssize_t>(text.size())
        && fsync(fd.Get()) == 0 && fd.Close() && fsync(folder) == 0;
    if (!written) {
        *reason = platform::SystemErrorText(errno == 0 ? EIO : errno);
        if (errno != EEXIST)
            unlinkat(folder, name.c_str(), 0);
    }
    return written;
}

// Another user's file of that name in a shared folder.
bool IsForeign(int folder, const std::string& name)
{
    struct stat info {};
    return fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && !IsOwnedByUs(folder, info);
}

} // namespace

bool HasInterruptedSave(int folder, const TestRecordId& id)
{
    struct stat info {};
    return fstatat(folder, IntentName(id).c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

SaveCompletion CompleteInterruptedSave(int folder, const TestRecordId& id)
{
    SaveCompletion completion;
    const std::string intent = IntentName(id);
    struct stat info {};
    if (fstatat(folder, intent.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return completion;
    if (!IsOwnedByUs(folder, info)) {
        NameOnce(id.dataPath + "/" + intent, info, completion.notices);
        return completion;
    }
    const auto fail = [&](int error) {
        completion.completed = false;
        completion.reason = platform::SystemErrorText(error);
        return completion;
    };

    // An intent is written whole before the first rename: a part of one
    // means nothing was replaced yet.
    const std::optional<std::string> text = ReadIntent(folder, intent);
    const std::optional<std::vector<Entry>> entries = text ? ParseIntent(*text) : std::nullopt;
    const std::optional<std::vector<Place>> places = entries ? PlacesOf(*entries, folder, id) : std::nullopt;
    if (places) {
        for (int i = 0; i < 2; ++i) {
            const Place& place = (*places)[i];
            const std::string& temporary = (*entries)[i].temporary;
            struct stat file {};
            // A temporary that is gone was renamed already; one of another
            // user came after ours was (ours cannot be replaced there).
            if (fstatat(place.folder, temporary.c_str(), &file, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            if (!IsOwnedByUs(place.folder, file)) {
                NameOnce(place.folderPath + "/" + temporary, file, completion.notices);
                continue;
            }
            if (renameat(place.folder, temporary.c_str(), place.folder, place.name.c_str()) != 0)
                return fail(errno);
        }
        std::string failed;
        if (!FlushFolders(*places, &failed))
            return fail(errno);
    }
    if (unlinkat(folder, intent.c_str(), 0) != 0 && errno != ENOENT)
        return fail(errno);
    return completion;
}

std::string UncompletedSaveText(const SaveCompletion& completion, const TestRecordId& id)
{
    return "记录上次没有存完，现在也补不上（" + completion.reason + "）：" + id.SamplePath();
}

PairCommit CommitRecordPair(int folder, const TestRecordId& id, platform::AtomicFile& samples,
                            platform::AtomicFile& parameters)
{
    using Outcome = PairCommit::Outcome;
    platform::AtomicFile* const files[] = {&samples, &parameters};
    for (platform::AtomicFile* file : files) {
        if (!file->Finish())
            return {Outcome::NothingReplaced, file->Error(), file->Target()};
    }
    std::vector<Entry> entries;
    std::vector<Place> places;
    std::string text;
    for (int i = 0; i < 2; ++i) {
        entries.push_back({std::string(platform::NamePart(files[i]->ReleaseTemporary())), RecordFileName(id, i)});
        std::optional<Place> place = Locate(folder, id.dataPath, entries[i].target);
        if (!place)
            place = Place{{}, folder, id.dataPath, entries[i].target};
        places.push_back(std::move(*place));
        text += entries[i].temporary + '\n' + entries[i].target + '\n';
    }
    const auto discard = [&] {
        for (int i = 0; i < 2; ++i)
            unlinkat(places[i].folder, entries[i].temporary.c_str(), 0);
    };
    const auto rename = [&](int i) {
        return renameat(places[i].folder, entries[i].temporary.c_str(), places[i].folder, places[i].name.c_str())
            == 0;
    };

    const std::string intent = IntentName(id);
    std::string reason;
    // Another user's intent in a shared folder cannot be removed, nor may
    // it keep the record from being saved.
    const bool withIntent = !IsForeign(folder, intent);
    if (withIntent && !WriteIntent(folder, intent, text, &reason)) {
        discard();
        return {Outcome::NothingReplaced, reason, id.dataPath + "/" + intent};
    }
    const auto dropIntent = [&] {
        if (withIntent)
            unlinkat(folder, intent.c_str(), 0);
    };
    if (!rename(0)) {
        const int error = errno;
        discard();
        dropIntent();
        return {Outcome::NothingReplaced, platform::SystemErrorText(error), samples.Target()};
    }
    // From here on the intent stays until the pair is whole.
    if (!rename(1))
        return {Outcome::SamplesOnly, platform::SystemErrorText(errno), parameters.Target()};
    std::string failed;
    const bool flushed = FlushFolders(places, &failed);
    const int error = errno;
    dropIntent();
    if (!flushed)
        return {Outcome::NotFlushed, platform::SystemErrorText(error), failed};
    return {};
}
