#include "drivers/SimulatedKit.h"

#include <gtest/gtest.h>

TEST(SimulatedKit, OpensOnceAskedAndRecordsTheCalls)
{
    drivers::SimulatedKit kit;
    EXPECT_FALSE(kit.IsOpen());
    EXPECT_EQ(kit.Open(), 1);
    EXPECT_EQ(kit.EnableDirectAccess(1), 1);
    EXPECT_TRUE(kit.IsOpen());
    EXPECT_TRUE(kit.DirectAccess());
    EXPECT_EQ(kit.CallLog(), (std::vector<int>{19, 1, 21, 19}));
}
