#pragma once

#include <optional>
#include <string>

namespace platform {

// The CPUs that the cgroup v2 CPU quota of the process allows (a container's
// CPU limit is such a quota, not a CPU mask): the tightest "cpu.max" of its
// cgroup and the cgroups above it, ceil(quota / period), at least 1.
// Nothing where no level sets one ("max"), or without a cgroup v2 line in
// cgroupFile (/proc/self/cgroup) or cpu.max files under cgroupRoot
// (/sys/fs/cgroup), where the cgroup's path is taken from.
std::optional<int> CgroupCpuLimit(const std::string& cgroupFile, const std::string& cgroupRoot);

// The same for this process.
std::optional<int> ProcessCpuLimit();

} // namespace platform
