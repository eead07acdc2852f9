// The allowance of a wait counts late wakes as the slice they were asked
// for, plus the lateness of a busy machine: a pause of the process is no
// time its source had to deliver.

#include "acquisition/WaitAllowance.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;

TEST(WaitAllowance, CountsOnTimeSleepsInFullAndLateOnesAsTheirSliceAndAnOrdinaryLateness)
{
    WaitAllowance a(100ms);
    EXPECT_EQ(a.NextSlice(), 20ms);
    a.Count(20ms, 20ms);   // 80 left
    a.Count(20ms, 1s);     // a pause: 20 + 30 counted, 30 left
    EXPECT_FALSE(a.Spent());
    a.Count(20ms, 25ms);   // a busy machine's late wake counts in full: 5 left
    EXPECT_EQ(a.NextSlice(), 5ms);
    EXPECT_FALSE(a.Spent());
    a.Count(5ms, 5ms);
    EXPECT_TRUE(a.Spent());
    EXPECT_EQ(a.NextSlice(), 0ms);
}

TEST(WaitAllowance, AWakeBeforeItsTimeCountsWhatItTook)
{
    WaitAllowance a(30ms);
    a.Count(20ms, 1ms);
    a.Count(20ms, 1ms);
    EXPECT_EQ(a.NextSlice(), 20ms);
    a.Count(20ms, 28ms);
    EXPECT_TRUE(a.Spent());
}
