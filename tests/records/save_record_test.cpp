// "保存": the files a save writes, and what a failed save leaves.

#include "records/RecordFixture.h"
#include "support/MatrixCells.h"
#include "support/SmallTmpfs.h"

#include "display/Layout.h"
#include "display/Raster.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <ostream>
#include <cstring>
#include <numbers>

namespace {

class SaveRecord : public RecordTest {
protected:
    // An old record that a save may replace.
    void WriteOldRecord()
    {
        WriteRecord("old parameters", std::string(1024000, '\x5A'));
    }
    void ExpectOldRecordIntact()
    {
        EXPECT_EQ(ReadBytes(ParameterFile()), "old parameters");
        EXPECT_EQ(ReadBytes(SampleFile()), std::string(1024000, '\x5A'));
        EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"ABC1#1.sts", "ABC1#1.tsp"}));
    }
    // The message of a save that failed while writing the named file.
    void ExpectWriteFailureNaming(const std::filesystem::path& file)
    {
        ASSERT_FALSE(ui.Messages().empty());
        const std::string& text = ui.Messages().back().text;
        EXPECT_NE(text.find("写文件出错"), std::string::npos) << text;
        EXPECT_NE(text.find(file.string()), std::string::npos) << text;
        EXPECT_NE(text.find("原有文件未改动"), std::string::npos) << text;
    }
};

TEST_F(SaveRecord, WritesTheExampleLineAndAThousandBlocks)
{
    Open(drivers::kDeviceAdCard);   // gain 1 at index 0, 50000 Hz as the card makes it
    view->OnCommand(57603);
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(ReadBytes(ParameterFile()), kExampleLine);
    EXPECT_EQ(std::filesystem::file_size(SampleFile()), 1024000u);
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"ABC1#1.sts", "ABC1#1.tsp"}));
}

TEST_F(SaveRecord, TheNameFollowsTheIdentification)
{
    view->m_settings.m_strTestNo = "12";
    view->m_settings.m_strPointNo = "3";
    view->OnSaveRecord();
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"ABC12#3.sts", "ABC12#3.tsp"}));
}

struct DeviceCase {
    int device;
    const char* formatField;
    int plusOneMv;
};

class SavedDevice : public SaveRecord, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(SavedDevice, SetsTheFormatCodeAndTheScale)
{
    Open(GetParam().device);
    view->m_dSamples.All()[0] = 1.0;
    view->m_dSamples.All()[1] = -1.0;
    view->OnSaveRecord();
    const std::string line = ReadBytes(ParameterFile());
    EXPECT_EQ(line.substr(line.find(',') + 1, 4), std::string(GetParam().formatField) + ",") << line;
    const std::vector<std::int16_t> counts = ReadCounts(SampleFile());
    EXPECT_EQ(counts[0], GetParam().plusOneMv);
    EXPECT_EQ(counts[1], -GetParam().plusOneMv);
}

INSTANTIATE_TEST_SUITE_P(Devices, SavedDevice,
                         ::testing::Values(DeviceCase{718, "718", 3}, DeviceCase{802, "718", 6},
                                           DeviceCase{803, "718", 6}, DeviceCase{653, "668", 6},
                                           DeviceCase{123, "668", 6}));

TEST_F(SaveRecord, FramesStartWithTheOldestSlotOfTheRing)
{
    // Each frame's first sample tells its slot: slot s holds s mV.
    for (int slot = 0; slot < 500; ++slot)
        view->m_dSamples.All()[slot * 1024] = slot;
    view->m_nBlockIndex = 37;
    view->OnSaveRecord();
    const std::vector<std::int16_t> counts = ReadCounts(SampleFile());
    const auto slotOfFrame = [&](int frame) { return static_cast<int>(std::lround(counts[frame * 1024] / 6.5536)); };
    EXPECT_EQ(slotOfFrame(0), 37);
    EXPECT_EQ(slotOfFrame(462), 499);
    EXPECT_EQ(slotOfFrame(463), 0);
    EXPECT_EQ(slotOfFrame(499), 36);
}

TEST_F(SaveRecord, SamplesBeyondSixteenBitsAreHeldNotWrapped)
{
    view->m_dSamples.All()[0] = 6000.0;    // 39321.6 counts
    view->m_dSamples.All()[1] = -1e9;
    view->OnSaveRecord();
    const std::vector<std::int16_t> counts = ReadCounts(SampleFile());
    EXPECT_EQ(counts[0], 32767);
    EXPECT_EQ(counts[1], -32768);
}

// A record saved and loaded again: the same samples within the 16-bit
// steps, the same rate and unit, and the same picture.
TEST_F(SaveRecord, ARecordLoadsBackAsItWasSaved)
{
    // Tones on lines 100 and 300 (49.5 and 34.0 dB): the 16-bit steps only
    // add levels far below the display range.
    for (int i = 0; i < kSampleCapacity; ++i)
        view->m_dSamples.All()[i] = 300.0 * std::sin(2.0 * std::numbers::pi * 100 * i / 1024.0)
            + 50.0 * std::cos(2.0 * std::numbers::pi * 300 * i / 1024.0);
    const std::vector<double> saved(view->m_dSamples.All().begin(), view->m_dSamples.All().end());
    view->m_dSampleRate = 40000.0;
    view->RecomputeSpectrogram(kSampleCapacity, 1.0);
    const std::span<const double> cells = MatrixCells(view->m_dSpectrogram);
    const std::vector<double> picture(cells.begin(), cells.end());
    view->OnSaveRecord();

    std::fill(view->m_dSamples.All().begin(), view->m_dSamples.All().end(), 0.0);
    view->m_dSampleRate = 1.0;
    std::strcpy(view->m_szUnit, "V");
    view->OnLoadRecord();
    ASSERT_TRUE(ui.Messages().empty());
    EXPECT_EQ(view->m_dSampleRate, 40000.0);
    EXPECT_STREQ(view->m_szUnit, "\xA6\xCCPa");
    for (int i = 0; i < kSampleCapacity; ++i)
        ASSERT_LT(std::abs(view->m_dSamples.All()[i] - saved[i]), 1.0 / 6.5536) << i;

    // The strong lines agree to a hundredth of a dB, and every cell shows the same colour.
    const display::DisplayRange range{view->m_settings.m_dDbLow, view->m_settings.m_dDbHigh, view->m_settings.m_nColorMode};
    for (int e = 0; e < kColumns * kLines; ++e) {
        if (picture[e] > 20.0) {
            ASSERT_NEAR(cells[e], picture[e], 0.01) << e;
        }
        ASSERT_EQ(display::CellColor(cells[e], range), display::CellColor(picture[e], range)) << e;
    }
}

TEST_F(SaveRecord, StatusLinesStayOnTheWindowWhenThereIsNoPictureYet)
{
    window.Surface().Fill(0);
    view->m_clrText = 0x00FFFF;   // yellow
    view->OnSaveRecord();
    // Both lines start 60 pixels in, 20 apart, in the text colour.
    const auto hasTextIn = [&](int top) {
        for (int y = top; y < top + 16; ++y)
            for (int x = 60; x < 600; ++x)
                if (window.Surface().At(x, y) == platform::PixelFromColor(0x00FFFF))
                    return true;
        return false;
    };
    EXPECT_TRUE(hasTextIn(0));
    EXPECT_TRUE(hasTextIn(20));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(window.Surface().At(x, y), 0u);
}

TEST_F(SaveRecord, WithAPictureTheReadoutWipesTheStatusLines)
{
    view->m_nDataState = DATA_READY;
    view->OnPaint();
    view->DrawCursor(view->m_nCursorCol, view->m_nCursorLine, view->m_nCursorCol, view->m_nCursorLine);
    const platform::Bitmap redrawn = window.Surface();
    view->OnSaveRecord();
    EXPECT_TRUE(window.Surface() == redrawn);
}

TEST_F(SaveRecord, AFolderThatCannotBeMadeIsReported)
{
    view->m_settings.m_strDataPath = (dir.Path() / "missing" / "data").string();
    view->OnSaveRecord();
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, "数据路径设置不对!");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "missing"));
}

TEST_F(SaveRecord, ASamplePathOfMoreThan99CharactersIsRefusedBeforeAnythingIsMade)
{
    // "/ABC1#1.sts" is 11 characters; a folder of 89 makes 100.
    const std::string folder = dir.Path().string() + "/";
    view->m_settings.m_strDataPath = folder + std::string(89 - folder.size(), 'f');
    view->OnSaveRecord();
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_NE(ui.Messages()[0].text.find("路径太长（100 个字符，最多 99 个）"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(view->m_settings.m_strDataPath));

    view->m_settings.m_strDataPath.pop_back();   // 99 characters: saved
    view->OnSaveRecord();
    EXPECT_EQ(ui.Messages().size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(view->m_settings.m_strDataPath + "/ABC1#1.sts"));
}

TEST_F(SaveRecord, CharactersNotBytesCountTowardsThePathLimit)
{
    const std::string folder = dir.Path().string() + "/";
    std::string name;
    while (folder.size() + name.size() / 3 < 88)
        name += "语";   // three bytes, one character
    view->m_settings.m_strDataPath = folder + name;   // 88 characters, 11 more make 99
    view->OnSaveRecord();
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(SaveRecord, AFileInPlaceOfTheFolderIsAWrongDataPath)
{
    WriteBytes(Folder(), "a file where the folder should be");
    view->OnSaveRecord();
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, "数据路径设置不对!");
    EXPECT_EQ(ReadBytes(Folder()), "a file where the folder should be");
}

// A folder that takes no files, even from root.
TEST_F(SaveRecord, ASampleFileThatCannotBeCreatedIsReported)
{
    view->m_settings.m_strDataPath = "/proc";
    view->OnSaveRecord();
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text,
              "CFile 建立错误，有其它应用程序正在使用该文件。\r\n"
              "请换名存盘或结束使用该文件的应用程序后再存！");
}

// The sample file is written but not yet in place: the old record stays whole.
TEST_F(SaveRecord, AParameterFileThatCannotBeCreatedLeavesTheOldSampleFile)
{
    WriteBytes(SampleFile(), std::string(1024000, '\x5A'));
    std::filesystem::create_directories(ParameterFile());
    ui.QueueAnswer(platform::MessageAnswer::No);   // go on over the old sample file
    view->OnSaveRecord();
    ASSERT_EQ(ui.Messages().size(), 2u);
    EXPECT_EQ(ui.Messages()[1].text, "不能建立文件" + ParameterFile().string());
    EXPECT_EQ(ReadBytes(SampleFile()), std::string(1024000, '\x5A'));
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"ABC1#1.sts", "ABC1#1.tsp"}));
}

// The disk fills up at different points of a save: the old record stays as
// it was and no temporary file is left.
struct FullCase {
    const char* name;
    std::uint64_t room;
    bool failsOnTheSampleFile;
};

class FullDisk : public SaveRecord, public ::testing::WithParamInterface<FullCase> {};

TEST_P(FullDisk, LeavesTheOldRecord)
{
    WriteOldRecord();
    disk.writeRoom = GetParam().room;
    ui.QueueAnswer(platform::MessageAnswer::No);
    view->OnSaveRecord();
    ASSERT_EQ(ui.Messages().size(), 2u);
    ExpectWriteFailureNaming(GetParam().failsOnTheSampleFile ? SampleFile() : ParameterFile());
    EXPECT_NE(ui.Messages()[1].text.find("磁盘空间不够"), std::string::npos);
    ExpectOldRecordIntact();
}

INSTANTIATE_TEST_SUITE_P(Points, FullDisk,
                         ::testing::Values(FullCase{"NoRoomAtAll", 0, true},
                                           FullCase{"HalfTheSamples", 512000, true},
                                           FullCase{"AllButTheLastByte", 1023999, true},
                                           FullCase{"SamplesButNoParameters", 1024000, false},
                                           FullCase{"PartOfTheParameters", 1024010, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(SaveRecord, ANewRecordThatFailsLeavesNoFiles)
{
    disk.writeRoom = 1024000;
    view->OnSaveRecord();
    ExpectWriteFailureNaming(ParameterFile());
    EXPECT_TRUE(FolderEntries().empty());
}

// The same on a real file system that is full, where one can be mounted.
TEST_F(SaveRecord, AReallyFullFileSystemLeavesTheOldRecord)
{
    SmallTmpfs tmpfs(3 * 1024 * 1024);
    if (!tmpfs.Mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here (needs root in a container that allows it)";
    view->SetFileSystem(platform::SystemFileSystem());
    view->m_settings.m_strDataPath = (tmpfs.Path() / "data").string();
    WriteBytes(tmpfs.Path() / "data" / "ABC1#1.tsp", "old parameters");
    WriteBytes(tmpfs.Path() / "data" / "ABC1#1.sts", std::string(1024000, '\x5A'));
    tmpfs.Fill(100 * 1024);   // room for the guard with the old file's length, not for a new file

    ui.QueueAnswer(platform::MessageAnswer::No);
    view->OnSaveRecord();
    ASSERT_EQ(ui.Messages().size(), 2u);
    EXPECT_NE(ui.Messages()[1].text.find("写文件出错（磁盘空间不够）：" + (tmpfs.Path() / "data" / "ABC1#1.sts").string()),
              std::string::npos) << ui.Messages()[1].text;
    EXPECT_EQ(ReadBytes(tmpfs.Path() / "data" / "ABC1#1.tsp"), "old parameters");
    EXPECT_EQ(ReadBytes(tmpfs.Path() / "data" / "ABC1#1.sts"), std::string(1024000, '\x5A'));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmpfs.Path() / "data"),
                            std::filesystem::directory_iterator()), 2);
}

TEST_F(SaveRecord, AnOutOfRangeGainIndexSavesUnitGain)
{
    view->m_settings.m_nGainIndex = 99;   // the settings file is not checked
    view->OnSaveRecord();
    EXPECT_EQ(ReadBytes(ParameterFile()), "50000.000000,668,1000,0,1,1.000000,1,0.050000,\"\xA6\xCCPa\"");
}

// Files the user has marked read-only are kept: the save says that it
// cannot write the file, as for one that cannot be created.
struct ProtectedCase {
    const char* name;
    bool samples;   // the sample file is protected, else the parameter file
    mode_t mode;
    friend std::ostream& operator<<(std::ostream& out, const ProtectedCase& c) { return out << c.name; }
};

class ProtectedFile : public SaveRecord, public ::testing::WithParamInterface<ProtectedCase> {};

TEST_P(ProtectedFile, IsNotReplaced)
{
    WriteOldRecord();
    const std::filesystem::path file = GetParam().samples ? SampleFile() : ParameterFile();
    ASSERT_EQ(chmod(file.c_str(), GetParam().mode), 0);
    ui.QueueAnswer(platform::MessageAnswer::No);
    view->OnSaveRecord();
    ASSERT_EQ(ui.Messages().size(), 2u);
    EXPECT_EQ(ui.Messages()[1].text,
              GetParam().samples ? std::string("CFile 建立错误，有其它应用程序正在使用该文件。\r\n"
                                               "请换名存盘或结束使用该文件的应用程序后再存！")
                                 : "不能建立文件" + ParameterFile().string());
    ExpectOldRecordIntact();
    EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms(GetParam().mode));
}

INSTANTIATE_TEST_SUITE_P(Files, ProtectedFile,
                         ::testing::Values(ProtectedCase{"SampleFileReadOnly", true, 0444},
                                           ProtectedCase{"SampleFileOwnerReadOnly", true, 0400},
                                           ProtectedCase{"ParameterFileReadOnly", false, 0444}),
                         [](const auto& p) { return std::string(p.param.name); });

// Temporaries and links that a save killed long ago left beside the record.
TEST_F(SaveRecord, LeftoversOfAnEarlierSaveAreRemoved)
{
    WriteOldRecord();
    const std::vector<std::string> leftovers{".ABC1#1.sts.a1B2c3", ".ABC1#1.sts.d4E5f6.old", ".ABC1#1.tsp.g7H8i9"};
    for (const std::string& name : leftovers) {
        WriteBytes(Folder() / name, "left over");
        const timespec times[2] = {{1000000000, 0}, {1000000000, 0}};   // 2001
        ASSERT_EQ(utimensat(AT_FDCWD, (Folder() / name).c_str(), times, 0), 0);
    }
    ui.QueueAnswer(platform::MessageAnswer::No);
    view->OnSaveRecord();
    EXPECT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"ABC1#1.sts", "ABC1#1.tsp"}));
}

// A name that would lead the record out of its folder, or cut its file
// name short, is refused before anything is made.
struct NameCase {
    const char* name;
    std::string testName, testNo, pointNo;
    const char* field;
    friend std::ostream& operator<<(std::ostream& out, const NameCase& c) { return out << c.name; }
};

class UnusableNames : public SaveRecord, public ::testing::WithParamInterface<NameCase> {};

TEST_P(UnusableNames, AreRefusedNamingTheField)
{
    view->m_settings.m_strTestName = GetParam().testName;
    view->m_settings.m_strTestNo = GetParam().testNo;
    view->m_settings.m_strPointNo = GetParam().pointNo;
    view->OnSaveRecord();
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, std::string(GetParam().field) + "不能含有“/”或空字符。\r\n记录未保存。");
    EXPECT_FALSE(std::filesystem::exists(Folder()));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "victim"));
}

INSTANTIATE_TEST_SUITE_P(Fields, UnusableNames,
                         ::testing::Values(NameCase{"TestNameLeavingTheFolder", "../victim/planted", "1", "1", "文件名"},
                                           NameCase{"TestNameWithAZeroByte", std::string("AB\0C", 4), "1", "1", "文件名"},
                                           NameCase{"TestNumberWithASlash", "ABC", "1/2", "1", "试验号"},
                                           NameCase{"PointNumberWithAZeroByte", "ABC", "1", std::string("\0", 1), "测点号"}),
                         [](const auto& p) { return std::string(p.param.name); });

// A message box of a save may stay open for long; other programs may save
// and load in the folder meanwhile.
class LockProbingUi : public cli::HeadlessUi {
public:
    explicit LockProbingUi(std::filesystem::path folder) : m_folder(std::move(folder)) {}
    platform::MessageAnswer MessageBox(std::string_view text, std::string_view caption,
                                       platform::MessageButtons buttons) override
    {
        const int fd = open(m_folder.c_str(), O_RDONLY | O_DIRECTORY);
        folderFree.push_back(fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0);
        close(fd);
        return HeadlessUi::MessageBox(text, caption, buttons);
    }
    std::vector<bool> folderFree;

private:
    std::filesystem::path m_folder;
};

TEST_F(SaveRecord, TheFolderIsNotLockedWhileAMessageShows)
{
    WriteOldRecord();
    ASSERT_EQ(chmod(SampleFile().c_str(), 0444), 0);
    LockProbingUi probe(Folder());
    probe.QueueAnswer(platform::MessageAnswer::No);
    host.SetUi(&probe);
    view->OnSaveRecord();
    ASSERT_EQ(probe.Messages().size(), 2u);
    EXPECT_EQ(probe.Messages()[1].text.substr(0, 5), "CFile");
    EXPECT_EQ(probe.folderFree, (std::vector<bool>{true, true}));
    host.SetUi(&ui);
}

} // namespace
