#include "platform/speed/CpuQuota.h"

#include "platform/files/FileAccess.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace platform {

namespace {

// Both files are a line or a few; a longer one is not what is looked for.
constexpr std::size_t kMaxFileBytes = 64 * 1024;
constexpr std::string_view kUnifiedLine = "0::";

std::optional<long long> Number(std::string_view text)
{
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The path of the process's cgroup v2 cgroup, from its line "0::/PATH".
std::optional<std::string> UnifiedPath(const std::string& cgroupFile)
{
    const ReadResult read = ReadRegularFile(cgroupFile, kMaxFileBytes);
    if (!read.content)
        return std::nullopt;
    std::string_view text = *read.content;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        if (line.starts_with(kUnifiedLine) && line.size() > kUnifiedLine.size()
            && line[kUnifiedLine.size()] == '/')
            return std::string(line.substr(kUnifiedLine.size()));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return std::nullopt;
}

// "QUOTA PERIOD" in microseconds as CPUs; nothing for "max", for a file
// that is not there and for one that does not read so.
std::optional<int> LimitIn(const std::string& cpuMax)
{
    const ReadResult read = ReadRegularFile(cpuMax, kMaxFileBytes);
    if (!read.content)
        return std::nullopt;
    std::string_view text = *read.content;
    if (text.ends_with('\n'))
        text.remove_suffix(1);
    const std::size_t blank = text.find(' ');
    if (blank == std::string_view::npos)
        return std::nullopt;
    const std::optional<long long> quota = Number(text.substr(0, blank));
    const std::optional<long long> period = Number(text.substr(blank + 1));
    if (!quota || !period || *quota <= 0 || *period <= 0)
        return std::nullopt;
    const long long cpus = *quota / *period + (*quota % *period != 0 ? 1 : 0);
    return static_cast<int>(std::clamp<long long>(cpus, 1, 1 << 20));
}

} // namespace

std::optional<int> CgroupCpuLimit(const std::string& cgroupFile, const std::string& cgroupRoot)
{
    const std::optional<std::string> path = UnifiedPath(cgroupFile);
    if (!path)
        return std::nullopt;
    // A quota of a cgroup above binds every cgroup under it.
    std::optional<int> tightest;
    for (std::string level = *path;;) {
        const std::optional<int> limit = LimitIn(cgroupRoot + (level == "/" ? "" : level) + "/cpu.max");
        if (limit && (!tightest || *limit < *tightest))
            tightest = limit;
        if (level == "/")
            break;
        const std::size_t slash = level.rfind('/');
        level = slash == 0 ? "/" : level.substr(0, slash);
    }
    return tightest;
}

std::optional<int> ProcessCpuLimit()
{
    return CgroupCpuLimit("/proc/self/cgroup", "/sys/fs/cgroup");
}

} // namespace platform
