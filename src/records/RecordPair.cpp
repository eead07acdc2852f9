#include "records/RecordPair.h"

#include "platform/files/FileAccess.h"
#include "platform/text/PathParts.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

// Four paths of at most PATH_MAX and their line ends.
constexpr std::size_t kMaxIntentBytes = 4 * (PATH_MAX + 1);

struct Replacement {
    std::string temporary;
    std::string target;
};

std::string IntentPath(const TestRecordId& id)
{
    return id.dataPath + "/." + id.BaseName() + ".saving";
}

// Renames reach the disk with a flush of the folder that holds them.
bool FlushFolder(const std::string& folder)
{
    const platform::FileDescriptor fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.IsOpen() && fsync(fd.Get()) == 0;
}

// Each folder once; the two targets share one unless a link leads elsewhere.
bool FlushFolders(const std::vector<Replacement>& replacements, std::string* failed)
{
    std::vector<std::string> folders;
    for (const Replacement& r : replacements) {
        const std::string folder = platform::FolderOf(r.target);
        if (std::find(folders.begin(), folders.end(), folder) != folders.end())
            continue;
        folders.push_back(folder);
        if (!FlushFolder(folder)) {
            *failed = folder;
            return false;
        }
    }
    return true;
}

// What a save names as the target of a record file: the path, or the file
// that its symbolic link names.
bool IsTargetOf(const std::string& target, const std::string& recordPath)
{
    if (target == recordPath)
        return true;
    char real[PATH_MAX];
    return realpath(recordPath.c_str(), real) && target == real;
}

// A temporary of the target: beside it and named after it.
bool IsTemporaryOf(std::string_view temporary, const std::string& target)
{
    const std::string prefix = platform::FolderOf(target) + "/." + std::string(platform::NamePart(target)) + ".";
    return temporary.starts_with(prefix) && temporary.size() == prefix.size() + 6
        && temporary.substr(prefix.size()).find('/') == std::string_view::npos;
}

std::string IntentText(const std::vector<Replacement>& replacements)
{
    std::string text;
    for (const Replacement& r : replacements)
        text += r.temporary + '\n' + r.target + '\n';
    return text;
}

// The intent's replacements, the sample file first; nothing for an intent
// cut short or one that names other files than this record's.
std::vector<Replacement> ParseIntent(std::string_view text, const TestRecordId& id)
{
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos)
            return {};
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    if (lines.size() != 4)
        return {};
    std::vector<Replacement> replacements{{lines[0], lines[1]}, {lines[2], lines[3]}};
    const std::string paths[] = {id.SamplePath(), id.ParameterPath()};
    for (int i = 0; i < 2; ++i) {
        if (!IsTargetOf(replacements[i].target, paths[i])
            || !IsTemporaryOf(replacements[i].temporary, replacements[i].target))
            return {};
    }
    return replacements;
}

bool WriteIntent(const std::string& path, const std::string& text, std::string* reason)
{
    platform::FileDescriptor fd(
        open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
    const bool written = fd.IsOpen() && write(fd.Get(), text.data(), text.size()) == static_cast<ssize_t>(text.size())
        && fsync(fd.Get()) == 0 && fd.Close() && FlushFolder(platform::FolderOf(path));
    if (!written) {
        *reason = platform::SystemErrorText(errno == 0 ? EIO : errno);
        unlink(path.c_str());
    }
    return written;
}

bool Exists(const std::string& path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

} // namespace

bool HasInterruptedSave(const TestRecordId& id)
{
    return Exists(IntentPath(id));
}

bool CompleteInterruptedSave(const TestRecordId& id, std::string* reason)
{
    const std::string intent = IntentPath(id);
    if (!Exists(intent))
        return true;
    const platform::ReadResult read = platform::ReadRegularFile(intent, kMaxIntentBytes);
    // An intent is written whole before the first rename: a part of one
    // means nothing was replaced yet.
    const std::vector<Replacement> replacements =
        read.content ? ParseIntent(*read.content, id) : std::vector<Replacement>{};
    for (const Replacement& r : replacements) {
        // A temporary that is gone was renamed already.
        if (Exists(r.temporary) && rename(r.temporary.c_str(), r.target.c_str()) != 0) {
            *reason = platform::SystemErrorText(errno);
            return false;
        }
    }
    std::string folder;
    if (!FlushFolders(replacements, &folder)) {
        *reason = platform::SystemErrorText(errno);
        return false;
    }
    if (unlink(intent.c_str()) != 0 && errno != ENOENT) {
        *reason = platform::SystemErrorText(errno);
        return false;
    }
    return true;
}

PairCommit CommitRecordPair(const TestRecordId& id, platform::AtomicFile& samples,
                            platform::AtomicFile& parameters)
{
    using Outcome = PairCommit::Outcome;
    for (platform::AtomicFile* file : {&samples, &parameters}) {
        if (!file->Finish())
            return {Outcome::NothingReplaced, file->Error(), file->Target()};
    }
    const std::vector<Replacement> replacements{{samples.ReleaseTemporary(), samples.Target()},
                                                {parameters.ReleaseTemporary(), parameters.Target()}};
    const auto discard = [&] {
        for (const Replacement& r : replacements)
            unlink(r.temporary.c_str());
    };

    const std::string intent = IntentPath(id);
    std::string reason;
    if (!WriteIntent(intent, IntentText(replacements), &reason)) {
        discard();
        return {Outcome::NothingReplaced, reason, intent};
    }
    if (rename(replacements[0].temporary.c_str(), replacements[0].target.c_str()) != 0) {
        const int error = errno;
        discard();
        unlink(intent.c_str());
        return {Outcome::NothingReplaced, platform::SystemErrorText(error), replacements[0].target};
    }
    // From here on the intent stays until the pair is whole.
    if (rename(replacements[1].temporary.c_str(), replacements[1].target.c_str()) != 0)
        return {Outcome::SamplesOnly, platform::SystemErrorText(errno), replacements[1].target};
    std::string folder;
    const bool flushed = FlushFolders(replacements, &folder);
    const int error = errno;
    unlink(intent.c_str());
    if (!flushed)
        return {Outcome::NotFlushed, platform::SystemErrorText(error), folder};
    return {};
}
