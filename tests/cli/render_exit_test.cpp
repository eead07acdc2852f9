// "pel-cli render" ends through exit like any other program, so that under
// AddressSanitizer its whole path is checked for leaks at the end.

#include "support/Shell.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer prints its exit statistics, on request, from the same exit
// handler that runs the leak check: they show only when the process ended
// through exit and not around it.
TEST(RenderExit, RunsTheLeakCheckAtTheEnd)
{
    TempCurrentDir dir;
    const CommandOutcome tone = RunCommandApart("python3 " + std::string(PEL_TONE_RECORD_SCRIPT) + " . T#1 64 3277");
    ASSERT_EQ(tone.status, 0) << tone.err;

    const CommandOutcome run = RunCommandApart("ASAN_OPTIONS=atexit=1:detect_leaks=1 " + std::string(PEL_CLI_PATH)
                                               + " render 'T#1.tsp'");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "T#1.tsp -> T#1.bmp\n");
    EXPECT_NE(run.err.find("AddressSanitizer exit stats"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("LeakSanitizer"), std::string::npos) << run.err;
}
#endif

} // namespace
