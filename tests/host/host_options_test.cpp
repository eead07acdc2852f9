/*
 * Checks that the lookup accepts each name in the host's flag table and refuses near misses, and
 * that the usage text lists the host's options between the caller's leading and trailing ones.
 */
#include "host/HostOptions.h"

#include <gtest/gtest.h>

namespace {

TEST(HostOptions, EveryFlagIsKnownAndNothingElse)
{
    for (const host::HostFlag& flag : host::kHostFlags)
        EXPECT_TRUE(host::IsHostFlag(flag.name)) << flag.name;
    // The match is exact in case, dashes and length, and --host is refused although the usage text
    // lists it.
    for (const char* other : {"--host", "--seconds", "--size", "--device=1", "device", "", "--DEVICE"})
        EXPECT_FALSE(host::IsHostFlag(other)) << '"' << other << '"';
}

// Lines break before an option that would pass 90 columns, and the next
// line starts under the first option.
TEST(HostOptions, UsageLinesWrapUnderTheFirstOption)
{
    // The first line holds 79 columns; " [--host-dir DIR]" would make it 96, so it wraps.
    EXPECT_EQ(host::UsageLines("p", {"[-a]"}, {"[X]"}),
              "usage: p [-a] [--host FILE] [--device CODE] [--card-status N] [--access-mode N]\n"
              "         [--host-dir DIR] [--language N] [--sound-source NAME] [--sound-sink NAME] [X]\n");
    EXPECT_EQ(host::UsageLines("prog", {}, {"[--a-long-option-of-the-program VALUE]"}),
              "usage: prog [--host FILE] [--device CODE] [--card-status N] [--access-mode N]\n"
              "            [--host-dir DIR] [--language N] [--sound-source NAME] [--sound-sink NAME]\n"
              "            [--a-long-option-of-the-program VALUE]\n");
}

} // namespace
