// The shares of "pel-cli render --shard": which inputs each shard takes,
// where their files go, and which of them a shard that runs again leaves.

#include "cli/render/RenderPlan.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

using Names = std::vector<std::string>;

RenderOptions Inputs(const Names& records, std::size_t index, std::size_t count)
{
    RenderOptions options;
    options.records = records;
    options.shard = RenderShard{index, count};
    return options;
}

Names KeptRecords(const RenderOptions& options)
{
    RenderPlan plan = PlanRender(options);
    KeepShare(plan, options);
    Names records;
    for (const RenderJob& job : plan.jobs)
        records.push_back(job.record);
    return records;
}

Names Numbered(int count)
{
    Names names;
    for (int i = 0; i < count; ++i)
        names.push_back(std::to_string(i) + ".wav");
    return names;
}

// Share K of N is inputs K * M / N up to (K + 1) * M / N, rounded down.
TEST(RenderShares, AreRunsOfTheInputsInTheirOrder)
{
    const Names ten = Numbered(10);
    EXPECT_EQ(KeptRecords(Inputs(ten, 0, 4)), (Names{"0.wav", "1.wav"}));
    EXPECT_EQ(KeptRecords(Inputs(ten, 1, 4)), (Names{"2.wav", "3.wav", "4.wav"}));
    EXPECT_EQ(KeptRecords(Inputs(ten, 2, 4)), (Names{"5.wav", "6.wav"}));
    EXPECT_EQ(KeptRecords(Inputs(ten, 3, 4)), (Names{"7.wav", "8.wav", "9.wav"}));
    EXPECT_EQ(KeptRecords(Inputs(ten, 0, 1)), ten);
}

TEST(RenderShares, MoreSharesThanInputsLeaveSomeEmpty)
{
    const Names three = Numbered(3);
    EXPECT_EQ(KeptRecords(Inputs(three, 0, 5)), Names{});
    EXPECT_EQ(KeptRecords(Inputs(three, 1, 5)), Names{"0.wav"});
    EXPECT_EQ(KeptRecords(Inputs(three, 2, 5)), Names{});
    EXPECT_EQ(KeptRecords(Inputs(three, 3, 5)), Names{"1.wav"});
    EXPECT_EQ(KeptRecords(Inputs(three, 4, 5)), Names{"2.wav"});
}

// K * M outgrows 32 bits here.
TEST(RenderShares, TheLastOfManySharesIsTheLastInput)
{
    const Names many = Numbered(100000);
    EXPECT_EQ(KeptRecords(Inputs(many, 99999, 100000)), Names{"99999.wav"});
}

// Planned whole: a shard of one input still writes into the folder that -o
// names for several, and an output name that an input of another share
// takes first is refused, as in a run of all of them.
TEST(RenderShares, AreTakenFromThePlanOfTheWholeRun)
{
    RenderOptions options = Inputs({"a/take.wav", "b/take.wav"}, 1, 2);
    options.output = "pictures";
    options.csv = "tables";
    RenderPlan plan = PlanRender(options);
    KeepShare(plan, options);
    ASSERT_EQ(plan.jobs.size(), 1u);
    EXPECT_EQ(plan.jobs[0].record, "b/take.wav");
    EXPECT_EQ(plan.jobs[0].output, "pictures/take.bmp");
    EXPECT_EQ(plan.jobs[0].csv, "tables/take.csv");
    EXPECT_EQ(plan.jobs[0].refusal, "与前面的记录输出到同一个文件：pictures/take.bmp");
    EXPECT_EQ(plan.folders, (Names{"pictures", "tables"}));

    options.shard = RenderShard{0, 2};
    plan = PlanRender(options);
    KeepShare(plan, options);
    ASSERT_EQ(plan.jobs.size(), 1u);
    EXPECT_EQ(plan.jobs[0].record, "a/take.wav");
    EXPECT_EQ(plan.jobs[0].refusal, "");
}

class RenderRerun : public ::testing::Test {
protected:
    TempCurrentDir dir;

    // Whether each input of a shard of all of them is complete already.
    static std::vector<bool> Complete(const RenderOptions& options)
    {
        RenderPlan plan = PlanRender(options);
        KeepShare(plan, options);
        std::vector<bool> complete;
        for (const RenderJob& job : plan.jobs)
            complete.push_back(job.complete);
        return complete;
    }
};

TEST_F(RenderRerun, LeavesAnInputWhoseFilesAreAllThere)
{
    fs::create_directories("out");
    for (const char* file : {"out/a.bmp", "out/a.csv", "out/b.bmp", "out/d.csv"})
        std::ofstream(file) << "made before";
    fs::create_directory("out/c.bmp");   // not a picture
    RenderOptions options = Inputs({"a.wav", "b.wav", "c.wav", "d.wav"}, 0, 1);
    options.output = "out";
    EXPECT_EQ(Complete(options), (std::vector<bool>{true, true, false, false}));
    options.csv = "out";
    EXPECT_EQ(Complete(options), (std::vector<bool>{true, false, false, false}));
    options.force = true;
    EXPECT_EQ(Complete(options), (std::vector<bool>(4, false)));
}

// Without --shard a run writes over what is there, as it always has.
TEST_F(RenderRerun, IsAShardsAlone)
{
    std::ofstream("a.bmp") << "made before";
    RenderOptions options = Inputs({"a.wav"}, 0, 1);
    options.shard.reset();
    EXPECT_EQ(Complete(options), std::vector<bool>{false});
}

// The picture there is the first input's: the second stays refused.
TEST_F(RenderRerun, KeepsTheRefusalOfAnOutputTakenBefore)
{
    fs::create_directories("out");
    std::ofstream("out/take.bmp") << "made before";
    RenderOptions options = Inputs({"a/take.wav", "b/take.wav"}, 0, 1);
    options.output = "out";
    EXPECT_EQ(Complete(options), (std::vector<bool>{true, false}));
    RenderPlan plan = PlanRender(options);
    KeepShare(plan, options);
    EXPECT_FALSE(plan.jobs[1].refusal.empty());
}

} // namespace
