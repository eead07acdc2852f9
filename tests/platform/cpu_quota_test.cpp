// The CPU quota of a cgroup, read from folders laid out as /proc/self/cgroup
// and /sys/fs/cgroup are.

#include "platform/speed/CpuQuota.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// One folder of the cgroup tree to create, with the cpu.max to put in it.
struct Level {
    const char* path;     // under the cgroup root, "" for the root itself
    const char* cpuMax;   // the file's text
};

struct QuotaCase {
    const char* name;
    const char* cgroupFile;   // /proc/self/cgroup's text
    std::vector<Level> levels;
    // The expected limit in whole CPUs, or nullopt where no quota applies.
    std::optional<int> cpus;
};

// GoogleTest finds this by argument lookup and shows the case's name in failure messages instead
// of its raw bytes.
void PrintTo(const QuotaCase& c, std::ostream* os) { *os << c.name; }

// The fixture has the name of the function under test, which is why the calls below are written
// with platform::.
class CgroupCpuLimit : public ::testing::TestWithParam<QuotaCase> {};

TEST_P(CgroupCpuLimit, IsTheTightestQuotaRoundedUp)
{
    const QuotaCase& c = GetParam();
    const TempDir dir;
    const fs::path cgroupFile = fs::path(dir.Path()) / "cgroup";
    const fs::path root = fs::path(dir.Path()) / "sys-fs-cgroup";
    std::ofstream(cgroupFile) << c.cgroupFile;
    for (const Level& level : c.levels) {
        // Parents come into being without a cpu.max of their own unless another level gives them
        // one. For the path "" the file lands directly in the root.
        fs::create_directories(root / level.path);
        std::ofstream(root / level.path / "cpu.max") << level.cpuMax;
    }
    // Matters when a case lists no levels: the root then exists but is empty, so the case is about
    // missing files and not a missing root.
    fs::create_directories(root);
    EXPECT_EQ(platform::CgroupCpuLimit(cgroupFile.string(), root.string()), c.cpus);
}

// The "0::" line is the cgroup version 2 entry; the path after it is taken below the cgroup root.
constexpr char kPod[] = "0::/kubepods/pod1/ctr\n";

// The limit is quota divided by period, rounded up: 150000 / 100000 is 1.5 and gives 2, 250000 /
// 50000 gives 5. With several levels the smallest wins, so 4, 2 and 8 CPUs give 2, and "max" sets
// no bound at its level. Text without a usable quota and period gives no limit instead of an
// error.
INSTANTIATE_TEST_SUITE_P(
    Folders, CgroupCpuLimit,
    ::testing::Values(
        QuotaCase{"TwoCpus", kPod, {{"kubepods/pod1/ctr", "200000 100000\n"}}, 2},
        QuotaCase{"AFractionRoundsUp", kPod, {{"kubepods/pod1/ctr", "150000 100000\n"}}, 2},
        QuotaCase{"ATenthIsOne", kPod, {{"kubepods/pod1/ctr", "10000 100000\n"}}, 1},
        QuotaCase{"ExactlyOne", kPod, {{"kubepods/pod1/ctr", "100000 100000\n"}}, 1},
        QuotaCase{"AnotherPeriod", kPod, {{"kubepods/pod1/ctr", "250000 50000\n"}}, 5},
        QuotaCase{"MaxIsNone", kPod, {{"kubepods/pod1/ctr", "max 100000\n"}}, std::nullopt},
        QuotaCase{"AParentBinds", kPod,
                  {{"kubepods/pod1/ctr", "max 100000\n"}, {"kubepods/pod1", "300000 100000\n"}}, 3},
        QuotaCase{"TheTightestOfAll", kPod,
                  {{"kubepods/pod1/ctr", "400000 100000\n"},
                   {"kubepods/pod1", "200000 100000\n"},
                   {"kubepods", "800000 100000\n"}},
                  2},
        QuotaCase{"LevelsWithoutTheFile", kPod, {{"kubepods", "300000 100000\n"}}, 3},
        // In its own cgroup namespace a container is at the root.
        QuotaCase{"ANamespaceRoot", "0::/\n", {{"", "200000 100000\n"}}, 2},
        QuotaCase{"AmongVersion1Lines", "12:cpu,cpuacct:/x\n1:name=systemd:/x\n0::/x\n",
                  {{"x", "200000 100000\n"}}, 2},
        QuotaCase{"OnlyVersion1", "12:cpu,cpuacct:/x\n", {{"x", "200000 100000\n"}}, std::nullopt},
        QuotaCase{"NoFileAnywhere", kPod, {}, std::nullopt},
        QuotaCase{"NoPeriod", kPod, {{"kubepods/pod1/ctr", "200000\n"}}, std::nullopt},
        QuotaCase{"ZeroPeriod", kPod, {{"kubepods/pod1/ctr", "200000 0\n"}}, std::nullopt},
        QuotaCase{"Words", kPod, {{"kubepods/pod1/ctr", "two cpus\n"}}, std::nullopt}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(CgroupCpuLimit, NoCgroupFileIsNoLimit)
{
    const TempDir dir;
    // The root folder exists here, so it is the absent cgroup file alone that leads to no limit.
    EXPECT_EQ(platform::CgroupCpuLimit(dir.Path() + "/absent", dir.Path()), std::nullopt);
}

} // namespace
