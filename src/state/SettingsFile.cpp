// The settings file "pel.dat": one line in the current directory. The line
// itself is the settings value's (AnalysisSettings); here are the file's
// place and what happens when it cannot be read or written.

#include "state/SettingsFile.h"

#include "platform/files/Files.h"
#include "platform/files/KeptFile.h"

#include <optional>
#include <string>

namespace {

// A settings line is short; anything longer is not a settings file.
constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

// Nothing when the current directory cannot be told (it was deleted): the
// settings then have no file at all, rather than one in the root folder.
std::optional<std::string> SettingsPath()
{
    const std::string folder = platform::CurrentDirectory();
    if (folder.empty())
        return std::nullopt;
    return folder == "/" ? "/pel.dat" : folder + "/pel.dat";
}

} // namespace

SettingsFileRead ReadSettingsFile()
{
    SettingsFileRead result;
    const std::optional<std::string> path = SettingsPath();
    const platform::KeptRead read = path ? platform::ReadKeptFile(*path, kMaxSettingsBytes)
                                         : platform::KeptRead{};
    if (read.file.state == platform::KeptState::Unreadable) {
        result.origin.unreadPath = *path;
        result.unreadReason = read.file.reason;
    }
    if (read.content) {
        AnalysisSettings::LineRead line = AnalysisSettings::FromLine(*read.content);
        result.settings = std::move(line.settings);
        result.refused = std::move(line.refused);
        if (!line.faults.empty())
            result.faults = "设置文件 " + *path + " 有误：\r\n" + line.faults;
        if (!line.faults.empty() || !result.refused.empty()) {
            result.origin.faultyPath = *path;
            result.origin.faultyContent = *read.content;
        }
    }
    return result;
}

bool WriteSettingsFile(const AnalysisSettings& settings, const SettingsFileOrigin& origin)
{
    const std::optional<std::string> path = SettingsPath();
    if (!path || *path == origin.unreadPath)
        return false;
    // Written whole or not at all: a full disk leaves the old file, and the
    // settings count as not written. So do they when the file is to be
    // kept: the user pinned it read-only, or it could not be read (and the
    // user heard of it when the view opened).
    if (*path == origin.faultyPath) {
        const platform::KeptState state = platform::ExamineKeptFile(*path, kMaxSettingsBytes).state;
        if (state == platform::KeptState::ReadOnly || state == platform::KeptState::Unreadable)
            return false;
        // What the user wrote by hand is not lost to the defaults it gave.
        if (!platform::RewriteKeptFile(*path + ".bad", origin.faultyContent, kMaxSettingsBytes))
            return false;
    }
    return static_cast<bool>(platform::RewriteKeptFile(*path, settings.Line(), kMaxSettingsBytes));
}
