/*
 * Checks how one number per channel is kept in a text file with named sections: Store writes a
 * section and tells failure by its result, while Load gives zeros for what it cannot read. The
 * tables come from Store or are written by hand, and are checked as values or as raw text. The
 * last group changes the file's permission bits and checks that a locked table keeps its content.
 */
#include "drivers/ChannelTableFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using drivers::ChannelTableFile;
constexpr int kN = ChannelTableFile::kChannels;

TEST(ChannelTableFile, MissingFileReadsZeros)
{
    TempDir dir;
    ChannelTableFile file(dir.Path() + "/none.ini");
    double values[kN];
    // Filled with 7 so that a zero can only come from Load, which must write the whole array even
    // without a file.
    std::fill(values, values + kN, 7.0);
    file.Load("coupling", values);
    for (double v : values)
        EXPECT_EQ(v, 0.0);
}

TEST(ChannelTableFile, SectionsRoundTripIndependentlyAndReadAsText)
{
    TempDir dir;
    ChannelTableFile file(dir.Path() + "/t.ini");
    double coupling[kN] = {};
    double types[kN] = {};
    coupling[5] = 1.0;
    coupling[255] = 1.0;
    types[0] = 4.0;
    types[31] = 0.1;   // not a type the card knows; still kept exactly
    ASSERT_TRUE(file.Store("coupling", coupling));
    // The second Store has to keep the section the first one wrote, or the coupling values below
    // would read back as zeros.
    ASSERT_TRUE(file.Store("input_type", types));

    double readCoupling[kN], readTypes[kN];
    file.Load("coupling", readCoupling);
    file.Load("input_type", readTypes);
    for (int i = 0; i < kN; ++i) {
        EXPECT_EQ(readCoupling[i], coupling[i]) << i;
        EXPECT_EQ(readTypes[i], types[i]) << i;
    }

    std::stringstream text;
    text << std::ifstream(file.Path()).rdbuf();
    EXPECT_NE(text.str().find("[coupling]"), std::string::npos);
    EXPECT_NE(text.str().find("5=1"), std::string::npos);
    EXPECT_NE(text.str().find("31=0.1"), std::string::npos);
}

TEST(ChannelTableFile, BadOrMissingEntriesReadZero)
{
    TempDir dir;
    const std::string path = dir.Path() + "/hand.ini";
    // A value counts only if all of it is a number: 1.5x gives 0, not 1.5. The unnamed stream
    // closes at the end of this statement, so Load finds the full text.
    std::ofstream(path) << "[input_type]\n0=2\n1=charge\n2=1.5x\n";
    double values[kN];
    std::fill(values, values + kN, 9.0);
    ChannelTableFile(path).Load("input_type", values);
    EXPECT_EQ(values[0], 2.0);
    EXPECT_EQ(values[1], 0.0);
    EXPECT_EQ(values[2], 0.0);
    EXPECT_EQ(values[3], 0.0);
}

TEST(ChannelTableFile, UnwritableFileIsReported)
{
    TempDir dir;
    const double values[kN] = {};
    EXPECT_FALSE(ChannelTableFile(dir.Path() + "/no/such/dir/t.ini").Store("coupling", values));
}

TEST(ChannelTableFile, AnEmptyPathKeepsNoTable)
{
    ChannelTableFile file("");
    double values[kN];
    std::fill(values, values + kN, 1.0);
    EXPECT_FALSE(file.Store("coupling", values));
    file.Load("coupling", values);
    EXPECT_EQ(values[0], 0.0);
}

// The table the driver keeps for the user: one they cannot read, or marked
// read-only, stays as it is, whoever runs the program.
class KeptTable : public ::testing::Test {
protected:
    // Channel 3 is set in both sections, so its value tells a table that was read from the default
    // zeros.
    static constexpr const char* kTable = "[coupling]\n3=1\n[input_type]\n3=2\n";
    void SetUp() override
    {
        std::ofstream(m_path) << kTable;
        m_file.SetNoticeHandler([this](const std::string& text) { m_notices.push_back(text); });
    }
    std::string Content() const
    {
        struct stat info {};
        stat(m_path.c_str(), &info);
        // The owner's rights are lent for the read, then the old mode returns without its file
        // type bits: 0100444 & 07777 is 0444.
        chmod(m_path.c_str(), 0600);
        std::stringstream text;
        text << std::ifstream(m_path).rdbuf();
        chmod(m_path.c_str(), info.st_mode & 07777);
        return text.str();
    }
    TempDir m_dir;
    std::string m_path = m_dir.Path() + "/pel-channels.ini";
    ChannelTableFile m_file{m_path};
    std::vector<std::string> m_notices;
};

TEST_F(KeptTable, AnUnreadableTableReadsZerosIsNamedOnceAndNeverReplaced)
{
    // Root can open a file of mode 0000, so under root this test passes only if the mode bits
    // themselves are heeded, not just the outcome of an open.
    ASSERT_EQ(chmod(m_path.c_str(), 0000), 0);
    double values[kN];
    std::fill(values, values + kN, 7.0);
    m_file.Load("coupling", values);
    EXPECT_EQ(values[3], 0.0);
    m_file.Load("input_type", values);
    values[3] = 1.0;
    EXPECT_FALSE(m_file.Store("coupling", values));
    ASSERT_EQ(m_notices.size(), 1u);
    EXPECT_EQ(m_notices[0], "通道设置表 " + m_path + " 不能读取（没有权限），各通道用缺省设置，该文件保持原样。");
    EXPECT_EQ(Content(), kTable);
}

TEST_F(KeptTable, AReadOnlyTableIsReadAndKeptWithoutAWord)
{
    ASSERT_EQ(chmod(m_path.c_str(), 0444), 0);
    double values[kN];
    m_file.Load("input_type", values);
    EXPECT_EQ(values[3], 2.0);
    values[3] = 4.0;
    EXPECT_FALSE(m_file.Store("input_type", values));
    EXPECT_TRUE(m_notices.empty());
    EXPECT_EQ(Content(), kTable);
}

} // namespace
