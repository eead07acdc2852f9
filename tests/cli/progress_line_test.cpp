/*
 * Checks the progress text as a pure function of counts and seconds, in English and Chinese, then
 * the object that writes it to a stream. The object is driven through ItemDone and Finish, and the
 * captured stream shows what a terminal would receive.
 */
#include "cli/render/ProgressLine.h"
#include "host/OwnTexts.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>
#include <vector>

namespace {

struct TextCase {
    std::size_t done, total;
    // In seconds: 3700.0 for 1 of 4 items reads 1:01:40, and the three left take 11100 s, or
    // 3:05:00.
    double elapsed;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup and names a failing case by its counts
// instead of dumping raw bytes.
void PrintTo(const TextCase& c, std::ostream* out) { *out << c.done << " of " << c.total; }

class ProgressTexts : public testing::TestWithParam<TextCase> {};

TEST_P(ProgressTexts, CountTimeSoFarAndTimeLeft)
{
    const TextCase& c = GetParam();
    EXPECT_EQ(ProgressText(c.done, c.total, c.elapsed, host::kEnglish), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressTexts,
    testing::Values(
        TextCase{0, 100, 0.0, "0 of 100 done, 0:00 elapsed, about --:-- left"},
        // 3 s for 12: 0.25 s each for the 88 to come.
        TextCase{12, 100, 3.0, "12 of 100 done, 0:03 elapsed, about 0:22 left"},
        TextCase{100, 100, 125.4, "100 of 100 done, 2:05 elapsed, about 0:00 left"},
        TextCase{1, 4, 3700.0, "1 of 4 done, 1:01:40 elapsed, about 3:05:00 left"}));

TEST(ProgressTexts, SayTheSameInChinese)
{
    EXPECT_EQ(ProgressText(12, 100, 3.0, host::kChinese), "已完成 12/100，已用 0:03，约剩 0:22");
    EXPECT_EQ(ProgressText(0, 5, 0.0, host::kChinese), "已完成 0/5，已用 0:00，约剩 --:--");
}

TEST(ProgressLine, StaysSilentOffATerminal)
{
    std::ostringstream out;
    ProgressLine progress(out, 3, false, host::kChinese);
    progress.ItemDone();
    progress.Finish();
    EXPECT_EQ(out.str(), "");
}

TEST(ProgressLine, RewritesOneLineAndEndsItOnATerminal)
{
    std::ostringstream out;
    ProgressLine progress(out, 8, true, host::kEnglish);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] { progress.ItemDone(); });
    // The threads hold progress by reference, so all must end before Finish and before the stream
    // is read.
    for (std::thread& t : threads)
        t.join();
    progress.Finish();

    const std::string text = out.str();
    EXPECT_EQ(text.front(), '\r');
    // The first newline is also the last character, so Finish alone ends the line.
    EXPECT_EQ(text.find('\n'), text.size() - 1);
    const std::size_t last = text.rfind('\r');
    // The 19 characters stop after the elapsed time, which must still be under one second.
    EXPECT_EQ(text.compare(last, 19, "\r8 of 8 done, 0:00 "), 0) << text.substr(last);
    // Only the line before the first item is done has no estimate.
    EXPECT_EQ(text.find("--:--"), text.rfind("--:--"));
    EXPECT_EQ(text.find("0 of 8 done"), 1u);
}

} // namespace
