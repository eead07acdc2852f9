/*
 * Checks ParseCliOptions directly, without starting a program. A good command line gives a filled
 * result that tests true, and a bad one gives an empty result with the reason in the error string.
 */
#include "cli/script/Options.h"

#include <gtest/gtest.h>

namespace {

TEST(CliOptions, DefaultsAndAll)
{
    std::string error;
    auto none = ParseCliOptions({}, &error);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->width, 620);
    EXPECT_EQ(none->height, 507);
    EXPECT_TRUE(none->script.empty());

    auto all = ParseCliOptions({"--host", "h.ini", "--device", "653", "--size", "800x600",
                                "--module", "/opt/m.so", "--clipboard-out", "copy.bmp", "run.txt"},
                               &error);
    ASSERT_TRUE(all) << error;
    EXPECT_EQ(all->hostConfig, "h.ini");
    // Host options such as --device are not interpreted here: they are kept as pairs with the
    // value still text.
    ASSERT_EQ(all->hostFlags.size(), 1u);
    EXPECT_EQ(all->hostFlags[0].second, "653");
    EXPECT_EQ(all->width, 800);
    EXPECT_EQ(all->height, 600);
    EXPECT_EQ(all->modulePath, "/opt/m.so");
    EXPECT_EQ(all->clipboardFile, "copy.bmp");
    EXPECT_EQ(all->script, "run.txt");
}

TEST(CliOptions, HelpAndVersionTakeNoValue)
{
    std::string error;
    // --help comes last with nothing after it, and --version is followed by the script: neither
    // may swallow a next word as its value.
    const auto help = ParseCliOptions({"--device", "653", "--help"}, &error);
    ASSERT_TRUE(help) << error;
    EXPECT_TRUE(help->help);
    EXPECT_FALSE(help->version);
    const auto version = ParseCliOptions({"--version", "run.txt"}, &error);
    ASSERT_TRUE(version) << error;
    EXPECT_TRUE(version->version);
    EXPECT_EQ(version->script, "run.txt");
}

TEST(CliOptions, BadCommandLines)
{
    // Sizes with a missing, zero, surplus or non-numeric part, options without their value, an
    // unknown option and a second script.
    const std::vector<std::vector<std::string>> bad = {
        {"--size", "800"}, {"--size", "0x600"}, {"--size", "80x60x"}, {"--size", "axb"},
        {"--device"},      {"--frobnicate", "1"}, {"a.txt", "b.txt"}, {"--clipboard-out"},
    };
    for (const auto& args : bad) {
        std::string error;
        EXPECT_FALSE(ParseCliOptions(args, &error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(CliOptions, NamesAnUnknownOptionWhetherAValueFollowsOrNot)
{
    // The first element spells out its type, from which the type of the whole braced list is
    // deduced. An unknown name must be reported before a missing value is.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--bogus"}, {"--bogus", "1"}, {"--size", "800x600", "--bogus"}}) {
        std::string error;
        EXPECT_FALSE(ParseCliOptions(args, &error)) << args.back();
        EXPECT_EQ(error, "未知选项：--bogus");
    }
}

} // namespace
