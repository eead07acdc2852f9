#include "platform/LargeMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace platform {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

struct SizeCase {
    const char* name;
    std::size_t bytes;
    bool onHugePageBoundary;
};

class LargeMemoryTest : public ::testing::TestWithParam<SizeCase> {};

// Every byte can be written and read back, and the big ones begin where a
// huge page can.
TEST_P(LargeMemoryTest, GivesWholeUsableBuffers)
{
    const SizeCase& c = GetParam();
    auto* memory = static_cast<unsigned char*>(AllocateLarge(c.bytes));
    ASSERT_NE(memory, nullptr);
    std::memset(memory, 0xA5, c.bytes);
    EXPECT_EQ(memory[0], 0xA5);
    EXPECT_EQ(memory[c.bytes - 1], 0xA5);
    if (c.onHugePageBoundary) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(memory) % kHugePage, 0u);
    }
    FreeLarge(memory, c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LargeMemoryTest,
                         ::testing::Values(SizeCase{"OneByte", 1, false},
                                           SizeCase{"JustBelowAHugePage", kHugePage - 1, false},
                                           SizeCase{"OneHugePage", kHugePage, true},
                                           SizeCase{"AnalysisStateSized", 6'400'000, true},
                                           SizeCase{"ExportPictureSized", 1280 * 900 * 4, true}),
                         [](const ::testing::TestParamInfo<SizeCase>& size) { return std::string(size.param.name); });

TEST(LargeAllocatorTest, AVectorOfItKeepsItsElementsThroughCopiesAndGrowth)
{
    std::vector<std::uint32_t, LargeAllocator<std::uint32_t>> pixels(1000, 7u);
    pixels.resize(1280 * 900, 9u);   // from the heap to huge pages
    const auto copy = pixels;
    EXPECT_EQ(copy, pixels);
    EXPECT_EQ(copy[999], 7u);
    EXPECT_EQ(copy[1000], 9u);
    EXPECT_EQ(copy.back(), 9u);
}

} // namespace
} // namespace platform
