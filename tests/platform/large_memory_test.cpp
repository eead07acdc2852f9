#include "platform/speed/LargeMemory.h"

#include <gtest/gtest.h>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include <cstdint>
#include <cstring>
#include <fstream>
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
    if (kLargeBuffersFromSystem && c.onHugePageBoundary) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(memory) % kHugePage, 0u);
    }
    FreeLarge(memory, c.bytes);
}

// Zeroed memory reads as zeros throughout, in every size, and can be written.
TEST_P(LargeMemoryTest, ZeroedGivesZerosThroughout)
{
    const SizeCase& c = GetParam();
    auto* memory = static_cast<unsigned char*>(AllocateLargeZeroed(c.bytes));
    ASSERT_NE(memory, nullptr);
    const std::vector<unsigned char> zeros(c.bytes, 0);
    EXPECT_EQ(std::memcmp(memory, zeros.data(), c.bytes), 0);
    memory[c.bytes - 1] = 0xA5;
    EXPECT_EQ(memory[c.bytes - 1], 0xA5);
    FreeLarge(memory, c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LargeMemoryTest,
                         ::testing::Values(SizeCase{"OneByte", 1, false},
                                           SizeCase{"JustBelowAHugePage", kHugePage - 1, false},
                                           SizeCase{"OneHugePage", kHugePage, true},
                                           SizeCase{"AnalysisStateSized", 6'400'000, true},
                                           // its last huge page mostly used, and mapped whole
                                           SizeCase{"LoadedSignalSized", 6'144'056, true},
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

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer a big buffer is checked like any other: the byte
// past its end and the whole of it once given back are out of bounds.
TEST_P(LargeMemoryTest, IsCheckedByAddressSanitizer)
{
    const SizeCase& c = GetParam();
    auto* memory = static_cast<unsigned char*>(AllocateLarge(c.bytes));
    EXPECT_FALSE(__asan_address_is_poisoned(memory + c.bytes - 1));
    EXPECT_TRUE(__asan_address_is_poisoned(memory + c.bytes));
    FreeLarge(memory, c.bytes);
    EXPECT_TRUE(__asan_address_is_poisoned(memory));
}
#endif

// The process's mapped memory in bytes.
std::size_t MappedBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// A batch makes the same buffers record after record: one given back serves
// the next request of its length, as it is, without a new mapping.
TEST(LargeMemoryReuse, ABufferGivenBackServesTheNextRequestOfItsLength)
{
    if (!kLargeBuffersFromSystem)
        GTEST_SKIP() << "the sanitizers' heap serves every buffer";
    constexpr std::size_t kBytes = 6'400'000;
    auto* first = static_cast<unsigned char*>(AllocateLarge(kBytes));
    first[kBytes - 1] = 0x5A;
    FreeLarge(first, kBytes);
    void* other = AllocateLarge(3 * kHugePage);   // another length takes another buffer
    auto* again = static_cast<unsigned char*>(AllocateLarge(kBytes));
    EXPECT_EQ(again, first);
    EXPECT_NE(other, static_cast<void*>(first));
    again[0] = 1;   // writable throughout
    EXPECT_EQ(again[kBytes - 1], 0x5A);
    FreeLarge(again, kBytes);
    FreeLarge(other, 3 * kHugePage);
}

// A kept buffer that served a picture is cleared before it serves as zeroed
// memory: the next picture starts from zeros, as one from fresh pages does.
TEST(LargeMemoryReuse, AKeptBufferIsClearedWhenZeroedMemoryIsAsked)
{
    if (!kLargeBuffersFromSystem)
        GTEST_SKIP() << "the sanitizers' heap serves every buffer";
    constexpr std::size_t kBytes = 5 * kHugePage + 12'345;   // a length no other test keeps
    auto* first = static_cast<unsigned char*>(AllocateLarge(kBytes));
    std::memset(first, 0x5A, kBytes);
    FreeLarge(first, kBytes);
    auto* again = static_cast<unsigned char*>(AllocateLargeZeroed(kBytes));
    EXPECT_EQ(again, first);
    const std::vector<unsigned char> zeros(kBytes, 0);
    EXPECT_EQ(std::memcmp(again, zeros.data(), kBytes), 0);
    FreeLarge(again, kBytes);
}

// What is kept has a bound: most of a large amount given back goes back to
// the system.
TEST(LargeMemoryReuse, KeepsAtMostABoundedAmount)
{
    if (!kLargeBuffersFromSystem)
        GTEST_SKIP() << "the sanitizers' heap serves every buffer";
    constexpr std::size_t kBytes = 4 * kHugePage;
    std::vector<void*> buffers;
    for (int i = 0; i < 40; ++i)   // 320 MiB
        buffers.push_back(AllocateLarge(kBytes));
    const std::size_t whileHeld = MappedBytes();
    for (void* buffer : buffers)
        FreeLarge(buffer, kBytes);
    EXPECT_LT(MappedBytes(), whileHeld - (std::size_t{200} << 20));
}

} // namespace
} // namespace platform
