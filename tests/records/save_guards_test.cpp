// The checks before a save, with the free space of a simulated disk.

#include "records/RecordFixture.h"

namespace {

// Bytes a save asks for: 1024000 for the sample file plus 2048 more.
constexpr std::uint64_t kNeeded = 1026048;

class SaveGuards : public RecordTest {};

TEST_F(SaveGuards, WithoutAnOldSampleFileNothingIsAsked)
{
    // Starts nonzero to prove that the check itself writes 0 when there is no old file.
    std::uint32_t existing = 99;
    EXPECT_EQ(view->CheckSameNameFile(&existing), 0);
    EXPECT_EQ(existing, 0u);
    EXPECT_TRUE(ui.Messages().empty());
}

struct SpaceCase {
    const char* name;
    std::uint64_t free;
    // Length of the old sample file, which counts as room because the save replaces it.
    std::uint32_t existing;
    int refused;
};

// SaveGuards already brings in the gtest base class, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class DiskSpace : public SaveGuards, public ::testing::WithParamInterface<SpaceCase> {};

TEST_P(DiskSpace, CountsTheOldFileAsRoom)
{
    disk.freeBytes = GetParam().free;
    EXPECT_EQ(view->CheckDiskSpace(GetParam().existing), GetParam().refused);
    EXPECT_EQ(disk.queriedPath, view->m_settings.m_strDataPath);
    if (GetParam().refused) {
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_EQ(ui.Messages()[0].text, "数据路径所在硬盘空间不够！");
        EXPECT_EQ(ui.Messages()[0].caption, "");
        EXPECT_EQ(ui.Messages()[0].buttons, platform::MessageButtons::Ok);
    } else {
        EXPECT_TRUE(ui.Messages().empty());
    }
}

// A save is allowed when free space plus the old length reaches kNeeded, equality included: 2048 +
// 1024000 is exactly 1026048 and passes, while 2047 falls one byte short.
INSTANTIATE_TEST_SUITE_P(
    Volumes, DiskSpace,
    ::testing::Values(SpaceCase{"JustEnough", kNeeded, 0, 0},
                      SpaceCase{"OneByteShort", kNeeded - 1, 0, 1},
                      SpaceCase{"OldFileMakesRoom", 2048, 1024000, 0},
                      SpaceCase{"OldFileOneByteShort", 2047, 1024000, 1},
                      SpaceCase{"MoreThanFourGigabytes", 5'000'000'000ULL, 0, 0},
                      SpaceCase{"AllTheBytesThereAre", UINT64_MAX, UINT32_MAX, 0},
                      SpaceCase{"Nothing", 0, 0, 1}),
    [](const auto& p) { return std::string(p.param.name); });

// An unknown amount of free space is treated as too little, even though an old file of 1024000
// bytes would supply nearly all of it.
TEST_F(SaveGuards, RoomThatCannotBeToldRefusesTheSave)
{
    disk.freeBytes.reset();
    EXPECT_EQ(view->CheckDiskSpace(1024000), 1);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, "数据路径所在硬盘空间不够！");
}

TEST_F(SaveGuards, AnOldSampleFileIsNamedAndItsLengthCounted)
{
    WriteBytes(SampleFile(), std::string(1024000, '\0'));
    // The box asks whether to stop saving, so No means go on and the check returns 0. The answer
    // must be queued before the call that shows the box.
    ui.QueueAnswer(platform::MessageAnswer::No);
    std::uint32_t existing = 0;
    EXPECT_EQ(view->CheckSameNameFile(&existing), 0);
    EXPECT_EQ(existing, 1024000u);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, "同名文件存在，继续存盘将覆盖以下文件：\r\nABC1#1.sts \r\n停止存盘？");
    EXPECT_EQ(ui.Messages()[0].caption, "检查同名文件");
    EXPECT_EQ(ui.Messages()[0].buttons, platform::MessageButtons::YesNo);
}

// The 2048 free bytes suffice only because the length found by the same-name check is passed on to
// the space check. The single message is the overwrite question.
TEST_F(SaveGuards, AnsweringNoSavesOnAlmostFullDisk)
{
    WriteRecord("old", std::string(1024000, '\0'));
    disk.freeBytes = 2048;
    ui.QueueAnswer(platform::MessageAnswer::No);
    view->OnSaveRecord();
    EXPECT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ReadBytes(ParameterFile()), "50000.000000,668,1000,0,1,1.000000,1,0.050000,\"\xA6\xCCPa\"");
}

TEST_F(SaveGuards, AnsweringYesStopsBeforeTheSpaceCheckAndTouchesNothing)
{
    WriteRecord("old", std::string(1000, '\x11'));
    ui.QueueAnswer(platform::MessageAnswer::Yes);
    view->OnSaveRecord();
    EXPECT_EQ(ui.Messages().size(), 1u);
    // No query of the free space shows that the same-name question comes first and that Yes ends
    // the save there.
    EXPECT_EQ(disk.freeQueries, 0);
    EXPECT_EQ(ReadBytes(ParameterFile()), "old");
    EXPECT_EQ(ReadBytes(SampleFile()), std::string(1000, '\x11'));
}

// Only an old sample file raises the question. The new line is 52 bytes: 46 for the numbers with
// their commas and 6 for the quoted unit, with no line end.
TEST_F(SaveGuards, AParameterFileAloneIsOverwrittenWithoutAQuestion)
{
    WriteBytes(ParameterFile(), "old");
    view->OnSaveRecord();
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(std::filesystem::file_size(ParameterFile()), 52u);
}

TEST_F(SaveGuards, TooLittleRoomTouchesNoFile)
{
    // With no old sample file to count as room, one missing byte is enough to refuse, and the
    // refusal is the only message.
    disk.freeBytes = kNeeded - 1;
    view->OnSaveRecord();
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, "数据路径所在硬盘空间不够！");
    EXPECT_TRUE(FolderEntries().empty());   // the folder is made first, nothing in it
}

// A directory at the sample path neither raises the question nor adds room, so the preset 7 must
// become 0.
TEST_F(SaveGuards, AFolderNamedLikeTheSampleFileIsNoOldFile)
{
    std::filesystem::create_directories(SampleFile());
    std::uint32_t existing = 7;
    EXPECT_EQ(view->CheckSameNameFile(&existing), 0);
    EXPECT_EQ(existing, 0u);
    EXPECT_TRUE(ui.Messages().empty());
}

} // namespace
