/*
 * Drives whole views against a real pel.dat to check what they read, what they write back and when
 * they leave the file alone. A view reads the file from the current directory when it is made and
 * writes it when it is destroyed, so a test puts bytes in place, makes a view, resets it and
 * compares the bytes. The fixtures build on one another: Settings handles the text,
 * HostileSettings watches the card for a stored channel table, KeptSettings collects messages and
 * file modes, and FaultySettings looks at the copy named pel.dat.bad. Resetting the view before
 * looking at the file matters, because nothing is written while it is open.
 */
#include "view/PELView.h"

#include "cli/headless/HeadlessUi.h"

#include "support/HostedView.h"
#include "support/ScopedEnv.h"
#include "support/SmallTmpfs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>

namespace {

// Runs with HOME pointing into the temporary directory, so that the default
// data path is known.
class Settings : public ::testing::Test, protected HostedView<> {
protected:
    // Binary mode keeps line ends and GBK bytes as given. The stream is a temporary, so the file
    // is closed and complete when the function returns.
    void WriteSettings(const std::string& text)
    {
        std::ofstream(dir.Path() / "pel.dat", std::ios::binary) << text;
    }
    // A missing file reads as an empty string, which differs from any line a view writes.
    std::string ReadSettings()
    {
        std::ifstream in(dir.Path() / "pel.dat", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Loads the text and writes it straight back.
    std::string RoundTrip(const std::string& text)
    {
        WriteSettings(text);
        // Making the view reads the file, and resetting it at once writes the settings out again.
        MakeView().reset();
        return ReadSettings();
    }

private:
    // The tests need just the text of this path, which ends the expected default lines as
    // /home/tester/KOVAOUT.
    ScopedEnv m_home{"HOME", "/home/tester"};
};

TEST_F(Settings, MissingFileWritesTheDefaultLine)
{
    MakeView().reset();
    EXPECT_EQ(ReadSettings(), "0.050000 20.000000 80.000000 0 0 0 0 0 ABC 1 1 /home/tester/KOVAOUT");
}

TEST_F(Settings, EveryFieldIsRead)
{
    // The path takes the rest of the line, blanks included. Rate index 3 stands for 20000, which
    // must reach both rates of the view.
    WriteSettings("0.125 -3.5 91.25 7 2 3 1 5 Pump 12 4b /data/my tests/run 2");
    auto view = MakeView();
    EXPECT_DOUBLE_EQ(view->m_settings.m_dCalibration, 0.125);
    EXPECT_DOUBLE_EQ(view->m_settings.m_dDbLow, -3.5);
    EXPECT_DOUBLE_EQ(view->m_settings.m_dDbHigh, 91.25);
    EXPECT_EQ(view->m_settings.m_nChannel, 7);
    EXPECT_EQ(view->m_settings.m_nGainIndex, 2);
    EXPECT_EQ(view->m_settings.m_nRateIndex, 3);
    EXPECT_DOUBLE_EQ(view->m_dRequestedRate, 20000.0);
    EXPECT_DOUBLE_EQ(view->m_dSampleRate, 20000.0);
    EXPECT_EQ(view->m_settings.m_bShowTimeDomain, 1);
    EXPECT_EQ(view->m_settings.m_nColorMode, 5);
    EXPECT_EQ(view->m_settings.m_strTestName, "Pump");
    EXPECT_EQ(view->m_settings.m_strTestNo, "12");
    EXPECT_EQ(view->m_settings.m_strPointNo, "4b");
    EXPECT_EQ(view->m_settings.m_strDataPath, "/data/my tests/run 2");
    view.reset();
    EXPECT_EQ(ReadSettings(), "0.125000 -3.500000 91.250000 7 2 3 1 5 Pump 12 4b /data/my tests/run 2");
}

TEST_F(Settings, WrittenValuesReadBackRoundedToSixDecimals)
{
    auto view = MakeView();
    view->m_settings.m_dCalibration = 1.0 / 3.0;
    view->m_settings.m_dDbLow = 12.0000004;
    view->m_settings.m_strTestName = "语图";
    view->m_settings.m_strDataPath = "/数据/a b";
    // The first view must be gone before the second is made. Assigning MakeView() straight away
    // would read the file before the old view had written it.
    view.reset();
    view = MakeView();
    EXPECT_DOUBLE_EQ(view->m_settings.m_dCalibration, 0.333333);
    EXPECT_DOUBLE_EQ(view->m_settings.m_dDbLow, 12.0);
    EXPECT_EQ(view->m_settings.m_strTestName, "语图");
    EXPECT_EQ(view->m_settings.m_strDataPath, "/数据/a b");
}

TEST_F(Settings, TheFileIsGbkText)
{
    auto view = MakeView();
    view->m_settings.m_strTestName = "语图";
    view.reset();
    // The default test and point numbers follow the name, so the match also shows that the name
    // ends after its four bytes.
    EXPECT_NE(ReadSettings().find("\xD3\xEF\xCD\xBC 1 1 "), std::string::npos);
}

// Files that are damaged or were edited by hand: a field whose word is no
// number keeps its default and the words after it are still read; the
// fields after the end of a line that ends early keep their defaults.
struct DamagedCase {
    const char* name;
    const char* text;
    // The line the view writes after reading the text. It pins reading and writing together: a
    // field read wrongly shows up here as a wrong word.
    const char* written;
};

class DamagedSettings : public Settings, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedSettings, KeepsTheDefaultsOfTheFieldsNotRead)
{
    EXPECT_EQ(RoundTrip(GetParam().text), GetParam().written);
}

// A number must use up its whole word, so 2x counts as no number, and 99999999999 does not fit an
// int. Names are cut to 49 bytes without halving a character: of one letter and 25 two-byte
// characters, 1 + 24 * 2 = 49 bytes stay, while 48 letters and one such character leave 48, as its
// first byte alone would be half a character. In the case with the blank, the path becomes "1
// /data", so the written text looks unchanged although the fields have shifted.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedSettings,
    ::testing::Values(
        DamagedCase{"Empty", "", "0.050000 20.000000 80.000000 0 0 0 0 0 ABC 1 1 /home/tester/KOVAOUT"},
        DamagedCase{"EndsAfterThreeFields", "0.1 30 90",
                    "0.100000 30.000000 90.000000 0 0 0 0 0 ABC 1 1 /home/tester/KOVAOUT"},
        DamagedCase{"EndsBeforeThePath", "0.1 30 90 1 1 1 1 1 T N P",
                    "0.100000 30.000000 90.000000 1 1 1 1 1 T N P /home/tester/KOVAOUT"},
        DamagedCase{"WordForANumber", "0.1 thirty 90 1 1 1 1 1 T N P /x",
                    "0.100000 20.000000 90.000000 1 1 1 1 1 T N P /x"},
        DamagedCase{"NumberWithTrailingText", "0.1 30 90 2x 1 1 1 1 T N P /x",
                    "0.100000 30.000000 90.000000 0 1 1 1 1 T N P /x"},
        DamagedCase{"IntegerTooLarge", "0.1 30 90 99999999999 1 1 1 1 T N P /x",
                    "0.100000 30.000000 90.000000 0 1 1 1 1 T N P /x"},
        DamagedCase{"DoubleTooLarge", "1e309 30 90 1 1 1 1 1 T N P /x",
                    "0.050000 30.000000 90.000000 1 1 1 1 1 T N P /x"},
        DamagedCase{"InfiniteLimit", "0.1 -inf inf 1 1 1 1 1 T N P /x",
                    "0.100000 20.000000 80.000000 1 1 1 1 1 T N P /x"},
        DamagedCase{"CalibrationNotANumber", "nan 30 90 1 1 1 1 1 T N P /x",
                    "0.050000 30.000000 90.000000 1 1 1 1 1 T N P /x"},
        DamagedCase{"ZeroCalibration", "0 30 90 1 1 1 1 1 T N P /x",
                    "0.050000 30.000000 90.000000 1 1 1 1 1 T N P /x"},
        DamagedCase{"CalibrationWithInfiniteLevels", "1e-320 30 90 1 1 1 1 1 T N P /x",
                    "0.050000 30.000000 90.000000 1 1 1 1 1 T N P /x"},
        DamagedCase{"OutOfRangeValuesAreKept", "0.1 30 90 40 9 2 3 17 T N P /x",
                    "0.100000 30.000000 90.000000 40 9 2 3 17 T N P /x"},
        DamagedCase{"LineEndsAreNotPartOfThePath", "0.1 30 90 1 1 1 1 1 T N P /x y\r\nmore",
                    "0.100000 30.000000 90.000000 1 1 1 1 1 T N P /x y"},
        DamagedCase{"CarriageReturnsAtTheEndOfTheFileAreData", "0.1 30 90 1 1 1 1 1 T N P /x \r\r",
                    "0.100000 30.000000 90.000000 1 1 1 1 1 T N P /x \r\r"},
        DamagedCase{"FieldsOnSeveralLines", "0.1\n30\n90\n1 1 1 1 1\nT\nN\nP\n/x",
                    "0.100000 30.000000 90.000000 1 1 1 1 1 T N P /x"},
        DamagedCase{"NameOfFiftyCharactersIsCut",
                    "0.1 30 90 1 1 1 1 1 ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwx N P /x",
                    "0.100000 30.000000 90.000000 1 1 1 1 1 ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvw N P /x"},
        DamagedCase{"CutDoesNotSplitACharacter",
                    "0.1 30 90 1 1 1 1 1 A\xD3\xEF\xD3\xEF\xD3\xEF\xD3\xEF\xD3\xEF\xD3\xEF\xD3\xEF\xD3\xEF"
                    "\xD3\xEF\xD3\xEF\xD3\xEF\xD3\xEF\xD3\xEF\xD3\xEF\xD3\xEF\xD3\xEF\xD3\xEF\xD3\xEF"
                    "\xD3\xEF\xD3\xEF\xD3\xEF\xD3\xEF\xD3\xEF\xD3\xEF\xD3\xEF N P /x",
                    "0.100000 30.000000 90.000000 1 1 1 1 1 A\xD3\xEF\xD3\xEF\xD3\xEF\xD3\xEF\xD3\xEF\xD3\xEF"
                    "\xD3\xEF\xD3\xEF\xD3\xEF\xD3\xEF\xD3\xEF\xD3\xEF\xD3\xEF\xD3\xEF\xD3\xEF\xD3\xEF"
                    "\xD3\xEF\xD3\xEF\xD3\xEF\xD3\xEF\xD3\xEF\xD3\xEF\xD3\xEF\xD3\xEF N P /x"},
        DamagedCase{"BlankInATestNameShiftsTheFields", "0.05 20 80 0 0 0 0 0 My Test 1 1 /data",
                    "0.050000 20.000000 80.000000 0 0 0 0 0 My Test 1 1 /data"},
        // A lone lead byte stays a name (one that does not convert, '?'), so
        // that no field goes missing on the next save.
        DamagedCase{"LoneLeadByteIsKept", "0.1 30 90 1 1 1 1 1 \xD3 N \xA6 /x",
                    "0.100000 30.000000 90.000000 1 1 1 1 1 ? N ? /x"},
        DamagedCase{"LeadByteAtTheCutIsDropped",
                    "0.1 30 90 1 1 1 1 1 ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuv\xD3\xEF N P /x",
                    "0.100000 30.000000 90.000000 1 1 1 1 1 ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuv N P /x"}),
    [](const auto& p) { return std::string(p.param.name); });

struct RateCase {
    int index;
    double rate;
};

class RateIndex : public Settings, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RateIndex, MapsToTheRateTable)
{
    // The index is the sixth word of the line.
    WriteSettings("0.05 20 80 0 0 " + std::to_string(GetParam().index) + " 0 0 A 1 1 /x");
    auto view = MakeView();
    EXPECT_EQ(view->m_settings.m_nRateIndex, GetParam().index);
    EXPECT_DOUBLE_EQ(view->m_dRequestedRate, GetParam().rate);
    EXPECT_DOUBLE_EQ(view->m_dSampleRate, GetParam().rate);
}

// Indexes 5 and -1 lie outside the table. The view keeps them in its settings but runs at 50000,
// the rate of index 0.
INSTANTIATE_TEST_SUITE_P(Table, RateIndex,
                         ::testing::Values(RateCase{0, 50000.0}, RateCase{1, 40000.0},
                                           RateCase{2, 25000.0}, RateCase{3, 20000.0},
                                           RateCase{4, 10000.0}, RateCase{5, 50000.0},
                                           RateCase{-1, 50000.0}));

TEST_F(Settings, BlankInATestNameBecomesTheNextFieldOnReading)
{
    // The line has exactly twelve words, so the shift caused by the blank leaves no field missing
    // and cannot be noticed as a fault.
    WriteSettings("0.05 20 80 0 0 0 0 0 My Test 7 /data");
    auto view = MakeView();
    EXPECT_EQ(view->m_settings.m_strTestName, "My");
    EXPECT_EQ(view->m_settings.m_strTestNo, "Test");
    EXPECT_EQ(view->m_settings.m_strPointNo, "7");
    EXPECT_EQ(view->m_settings.m_strDataPath, "/data");
}

TEST_F(Settings, FollowsTheCurrentDirectoryOfTheMoment)
{
    auto view = MakeView();
    // The view was made in the first directory and closes in this one. The file has to turn up
    // here, so its place is worked out again at writing and not remembered from reading.
    TempCurrentDir other;
    view.reset();
    EXPECT_TRUE(std::filesystem::exists(other.Path() / "pel.dat"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "pel.dat"));
}

// Files a hostile user puts in the settings file's place. Each one gives the
// defaults without blocking; the view then cannot write its settings, so it
// stores no channel table either.
class HostileSettings : public Settings {
protected:
    void SetUp() override
    {
        Settings::SetUp();
        // Without a table to store, a missing StoreCoupling call would prove nothing.
        card.caps = 200 * 4;   // coupling per channel: a table to store
    }
    bool StoredTheChannelTable() const
    {
        // The card keeps a list of the operations asked of it, and one StoreCoupling anywhere in
        // it counts.
        return std::find(card.calls.begin(), card.calls.end(), drivers::CardOp::StoreCoupling)
            != card.calls.end();
    }
    // Four fields stand for the whole line. The lines the tests plant differ from the defaults in
    // all four, so a file that was read after all would show.
    void ExpectDefaults(const CPELView& view)
    {
        EXPECT_DOUBLE_EQ(view.m_settings.m_dCalibration, 0.05);
        EXPECT_DOUBLE_EQ(view.m_settings.m_dDbHigh, 80.0);
        EXPECT_EQ(view.m_settings.m_strTestName, "ABC");
        EXPECT_EQ(view.m_settings.m_strDataPath, "/home/tester/KOVAOUT");
    }
};

TEST_F(HostileSettings, AFolderGivesTheDefaultsAndIsNotReplaced)
{
    // A folder can be opened for reading on Linux, but reading from it fails. It must also survive
    // the closing of the view.
    std::filesystem::create_directory(dir.Path() / "pel.dat");
    auto view = MakeView();
    ExpectDefaults(*view);
    view.reset();
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "pel.dat"));
    EXPECT_FALSE(StoredTheChannelTable());
}

TEST_F(HostileSettings, AFifoDoesNotWaitForAWriter)
{
    // Opening a fifo for reading normally blocks until some process opens it for writing. None
    // does here, so a view that waited would hang the test instead of failing it.
    ASSERT_EQ(mkfifo((dir.Path() / "pel.dat").c_str(), 0600), 0);
    auto view = MakeView();
    ExpectDefaults(*view);
    view.reset();
    EXPECT_TRUE(std::filesystem::is_fifo(dir.Path() / "pel.dat"));
    EXPECT_FALSE(StoredTheChannelTable());
}

TEST_F(HostileSettings, AnEndlessDeviceIsNotRead)
{
    // Reading /dev/zero gives zero bytes without end, so a view that read up to the end of the
    // file would never finish.
    std::filesystem::create_symlink("/dev/zero", dir.Path() / "pel.dat");
    auto view = MakeView();
    ExpectDefaults(*view);
    view.reset();
    EXPECT_FALSE(StoredTheChannelTable());
}

TEST_F(HostileSettings, AFileFarLongerThanALineIsNotRead)
{
    // The text starts with a good line. The defaults therefore come from the length of the file
    // and not from a fault in its fields.
    WriteSettings("0.1 30 90 1 1 1 1 1 T N P /x" + std::string(70000, ' '));
    ExpectDefaults(*MakeView());
}

TEST_F(HostileSettings, AFullDeviceKeepsNothingAndStoresNoChannelTable)
{
    // Every write to /dev/full fails for want of space. The link must still be a link afterwards,
    // which rules out a new file moved into its place.
    std::filesystem::create_symlink("/dev/full", dir.Path() / "pel.dat");
    MakeView().reset();
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / "pel.dat"));
    EXPECT_FALSE(StoredTheChannelTable());
}

// Needs a mounted file system of its own, so that running out of room is real and touches nothing
// else. The skip comes before the current directory changes.
TEST_F(HostileSettings, AFullFileSystemLeavesTheOldFile)
{
    SmallTmpfs tmpfs(64 * 1024);
    if (!tmpfs.Mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here (needs root in a container that allows it)";
    std::filesystem::current_path(tmpfs.Path());
    const std::string old = "0.1 30 90 1 1 1 1 1 T N P /x";
    std::ofstream("pel.dat", std::ios::binary) << old;
    // The room is taken up after the old file is written and before the view is made, so the old
    // line is complete and the new one meets a full file system.
    tmpfs.Fill(0);
    auto view = MakeView();
    view->m_settings.m_strDataPath = std::string(5000, 'd');   // more than any room left
    view.reset();
    // Steps out of the mount before it goes out of scope, since a file system that holds a current
    // directory counts as busy.
    std::filesystem::current_path(dir.Path());
    std::ifstream in(tmpfs.Path() / "pel.dat", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), old);
    EXPECT_FALSE(StoredTheChannelTable());
    // Two entries are pel.dat and one other. A third would be a partly written file left behind by
    // the failed save.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmpfs.Path()), std::filesystem::directory_iterator()), 2);
}

// With the current directory gone there is no settings file at all: not
// one in the root folder.
TEST_F(HostileSettings, ADeletedCurrentDirectoryReadsAndWritesNothing)
{
    // The machine may have such a file already, so the test compares before and after instead of
    // expecting none.
    const bool rootFileBefore = std::filesystem::exists("/pel.dat");
    std::filesystem::create_directory(dir.Path() / "gone");
    std::filesystem::current_path(dir.Path() / "gone");
    // Linux lets a process remove its own current directory, after which asking for its path
    // fails. A file name joined to an empty folder name would give /pel.dat.
    std::filesystem::remove(dir.Path() / "gone");
    auto view = MakeView();
    ExpectDefaults(*view);
    view.reset();
    // Goes back to a folder that exists, so that later code has a current directory again.
    std::filesystem::current_path(dir.Path());
    EXPECT_EQ(std::filesystem::exists("/pel.dat"), rootFileBefore);
    EXPECT_FALSE(StoredTheChannelTable());
}

// A view made with settings starts from them and leaves the file alone,
// and the channel table with it.
TEST_F(HostileSettings, AViewGivenSettingsNeitherReadsNorWritesTheFile)
{
    WriteSettings("0.1 30 90 1 1 1 1 1 T N P /x");
    AnalysisSettings given;
    given.m_dDbLow = 40.0;
    given.m_nColorMode = 5;
    given.m_nRateIndex = 2;
    // The view is built by hand here because MakeView() takes no settings, so the devices have to
    // be set first.
    host.SetDevices(&card, &kit);
    auto view = std::make_unique<CPELView>(host, given);
    EXPECT_EQ(view->m_settings, given);
    EXPECT_DOUBLE_EQ(view->m_dSampleRate, 25000.0);
    // A change after the start would reach the file if closing wrote it. The file's own line also
    // differs from the given settings, so either mistake would show.
    view->m_settings.m_strTestName = "Changed";
    view.reset();
    EXPECT_EQ(ReadSettings(), "0.1 30 90 1 1 1 1 1 T N P /x");
    EXPECT_FALSE(StoredTheChannelTable());
}

// A settings file that is there but cannot be read, or that its user marked
// read-only to pin the settings, stays as it is, whoever runs the program
// (the super-user could read and write both).
class KeptSettings : public HostileSettings {
protected:
    // Differs from the default line in all twelve fields. It is also not in the form a view
    // writes, 0.1 instead of 0.100000, so even unchanged settings written back would alter the
    // bytes.
    static constexpr const char* kPinned = "0.1 30 90 1 1 1 1 1 T N P /x";

    void SetUp() override
    {
        HostileSettings::SetUp();
        host.SetUi(&ui);
    }
    std::string Path() const { return (dir.Path() / "pel.dat").string(); }
    mode_t Mode() const
    {
        struct stat info {};
        stat(Path().c_str(), &info);
        // The mask keeps the permission bits and drops the file type, so that the result compares
        // with a plain octal mode.
        return info.st_mode & 07777;
    }
    // The content as it is now, whatever its mode.
    std::string Content()
    {
        // Opens the mode just for the reading and puts it back, so a test may look at the content
        // of a file with mode 0000 and the file is left as the view left it.
        const mode_t mode = Mode();
        chmod(Path().c_str(), 0600);
        const std::string text = ReadSettings();
        chmod(Path().c_str(), mode);
        return text;
    }
    // Collects the messages a view shows. The views are locals of the tests and close while this
    // still exists.
    cli::HeadlessUi ui;
};

TEST_F(KeptSettings, AnUnreadableFileGivesTheDefaultsSaysSoAndIsNotReplaced)
{
    WriteSettings(kPinned);
    // The super-user can open a file whatever its mode, so the view has to go by the mode bits for
    // this test to pass under both kinds of user.
    ASSERT_EQ(chmod(Path().c_str(), 0000), 0);
    auto view = MakeView();
    ExpectDefaults(*view);
    // The message is there before the view closes: the user is told on opening that the settings
    // will not be kept.
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text,
              "设置文件 " + Path() + " 不能读取（没有权限），本窗口用缺省设置，该文件保持原样。");
    view.reset();
    EXPECT_EQ(Mode(), 0000);
    EXPECT_EQ(Content(), kPinned);
    EXPECT_FALSE(StoredTheChannelTable());
}

// What the view never read it cannot write back, even when the file can be
// read again by the time the view closes.
TEST_F(KeptSettings, AFileMadeReadableWhileTheViewIsOpenIsStillNotReplaced)
{
    WriteSettings(kPinned);
    ASSERT_EQ(chmod(Path().c_str(), 0000), 0);
    auto view = MakeView();
    // With 0644 nothing about the file itself stops a write any more. The view must remember from
    // its start that it failed to read it.
    ASSERT_EQ(chmod(Path().c_str(), 0644), 0);
    view.reset();
    EXPECT_EQ(Content(), kPinned);
}

TEST_F(KeptSettings, AReadOnlyFileIsReadAndKeptWithoutAWord)
{
    WriteSettings(kPinned);
    // The mode lacks the write bits, so the values are taken in but the change made below is
    // dropped on closing, and no message says so.
    ASSERT_EQ(chmod(Path().c_str(), 0444), 0);
    auto view = MakeView();
    EXPECT_DOUBLE_EQ(view->m_settings.m_dCalibration, 0.1);
    EXPECT_EQ(view->m_settings.m_strTestName, "T");
    view->m_settings.m_dDbLow = 5.0;   // as the dialog would change it
    view.reset();
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(Mode(), 0444);
    EXPECT_EQ(Content(), kPinned);
    EXPECT_FALSE(StoredTheChannelTable());
}

TEST_F(KeptSettings, AFileTooLongToBeReadIsNotCutToTheDefaultLine)
{
    const std::string longFile = kPinned + std::string(70000, ' ');
    WriteSettings(longFile);
    ExpectDefaults(*MakeView());
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_NE(ui.Messages()[0].text.find("文件太大"), std::string::npos);
    // The view has closed by the end of the ExpectDefaults statement, so this looks at the file
    // after the moment of writing.
    EXPECT_EQ(Content(), longFile);
}

// Run in a shared folder, a view must not write its settings through another
// user's link planted as pel.dat.
TEST_F(KeptSettings, AnotherUsersLinkInASharedFolderIsNotWrittenThrough)
{
    std::filesystem::create_directory(dir.Path() / "own");
    const std::filesystem::path victim = dir.Path() / "own" / "victim";
    std::ofstream(victim) << kPinned;
    std::filesystem::create_symlink(victim, Path());
    // World-writable with the sticky bit, the mode of a shared folder such as /tmp.
    ASSERT_EQ(chmod(dir.Path().c_str(), 01777), 0);
    // lchown changes the owner of the link and not of its target. The target stays a file the
    // running user may write, so the link's owner is what has to hold the view back.
    if (geteuid() != 0 || lchown(Path().c_str(), 65534, 65534) != 0)
        GTEST_SKIP() << "giving a link to another user needs the super-user";
    auto view = MakeView();
    view->m_settings.m_dDbLow = 5.0;
    view.reset();
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kPinned);
    EXPECT_TRUE(std::filesystem::is_symlink(Path()));
    EXPECT_FALSE(StoredTheChannelTable());
}

// A name that cannot be part of a record's file name keeps its default, and
// a message names the field; the data path is free.
struct UnusableNameCase {
    const char* name;
    // A std::string and not a C string, since one of the cases holds a zero byte that would end a
    // C string early.
    std::string names;   // fields 9 to 11 of the line
    const char* testName;
    const char* testNo;
    const char* pointNo;
    const char* message;
    // Failed cases are printed by their name instead of as a dump of the object's bytes.
    friend std::ostream& operator<<(std::ostream& out, const UnusableNameCase& c) { return out << c.name; }
};

class UnusableName : public Settings, public ::testing::WithParamInterface<UnusableNameCase> {};

TEST_P(UnusableName, KeepsTheDefaultAndIsReported)
{
    const UnusableNameCase& c = GetParam();
    cli::HeadlessUi ui;
    host.SetUi(&ui);
    // The path climbs with .. on purpose: the rule for names must not reach the last field, which
    // is expected back letter for letter.
    WriteSettings("0.05 20 80 0 0 0 0 0 " + c.names + " /data/../elsewhere/run");
    auto view = MakeView();
    EXPECT_EQ(view->m_settings.m_strTestName, c.testName);
    EXPECT_EQ(view->m_settings.m_strTestNo, c.testNo);
    EXPECT_EQ(view->m_settings.m_strPointNo, c.pointNo);
    EXPECT_EQ(view->m_settings.m_strDataPath, "/data/../elsewhere/run");
    // One message even when two names are refused. Their sentences are joined by a line end, as in
    // the case TwoFields.
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, c.message);
}

// The length 9 counts the seven characters of "Fan 7 9", the zero byte and the x. Without it the
// string would end before the zero byte and the name would be a good one. In each case the names
// that are not refused keep their own text.
INSTANTIATE_TEST_SUITE_P(
    Fields, UnusableName,
    ::testing::Values(
        UnusableNameCase{"TestNameLeavingTheFolder", "../victim/planted 7 9", "ABC", "7", "9",
                         "pel.dat 中的文件名不能含有“/”或空字符，改用“ABC”。"},
        UnusableNameCase{"TestNumberWithASlash", "Fan 7/8 9", "Fan", "1", "9",
                         "pel.dat 中的试验号不能含有“/”或空字符，改用“1”。"},
        UnusableNameCase{"PointNumberWithAZeroByte", std::string("Fan 7 9\0x", 9), "Fan", "7", "1",
                         "pel.dat 中的测点号不能含有“/”或空字符，改用“1”。"},
        UnusableNameCase{"TwoFields", "a/b c/d 9", "ABC", "1", "9",
                         "pel.dat 中的文件名不能含有“/”或空字符，改用“ABC”。\r\n"
                         "pel.dat 中的试验号不能含有“/”或空字符，改用“1”。"}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace

namespace {

// A file read with a fault: the user hears which field and what was kept,
// and before the file is replaced its bytes stay beside it.
class FaultySettings : public KeptSettings {
protected:
    // One fault alone: the fourth field, the channel, is too large for an int. The other eleven
    // can be read and differ from the defaults, so a field lost with it would be seen.
    static constexpr const char* kFaulty = "0.1 30 90 99999999999 2 1 1 3 Fan 7 9 /data/my runs";
    std::string BadPath() const { return Path() + ".bad"; }
    // Gives an empty string when there is no copy, so a comparison with the expected bytes fails
    // instead of throwing.
    std::string BadContent() const
    {
        std::ifstream in(BadPath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(FaultySettings, NamesTheFieldKeepsTheOthersAndKeepsTheFileBesideItself)
{
    WriteSettings(kFaulty);
    // An older copy is in the way from the start. It has to last while the view is open and is
    // replaced when the view closes.
    std::ofstream(BadPath()) << "an older copy";
    auto view = MakeView();
    EXPECT_EQ(view->m_settings.m_nChannel, 0);
    EXPECT_EQ(view->m_settings.m_nGainIndex, 2);
    EXPECT_EQ(view->m_settings.m_strDataPath, "/data/my runs");
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text,
              "设置文件 " + Path() + " 有误：\r\n"
              "通道“99999999999”不是可用的数，用缺省值 0。\r\n"
              "照文件读入的有：标定值、显示下限、显示上限、程控倍数序号、采样频率序号、时域显示、颜色方式、"
              "文件名、试验号、测点号、数据路径。\r\n"
              "关闭窗口写回设置之前，原文件留作 " + Path() + ".bad。");
    EXPECT_EQ(BadContent(), "an older copy");   // nothing is written while the view is open
    view.reset();
    EXPECT_EQ(BadContent(), kFaulty);
    // The copy holds the faulty line as it was, and pel.dat the mended one, with channel 0 and the
    // doubles in six decimals.
    EXPECT_EQ(Content(), "0.100000 30.000000 90.000000 0 2 1 1 3 Fan 7 9 /data/my runs");
}

TEST_F(FaultySettings, AWholeFileLeavesNoCopy)
{
    // The file is writable and does get rewritten on closing, so it is the absence of a fault that
    // saves making a copy.
    WriteSettings(kPinned);
    MakeView().reset();
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_FALSE(std::filesystem::exists(BadPath()));
}

// A name refused is a fault of the file too.
TEST_F(FaultySettings, ARefusedNameKeepsTheFileBesideItself)
{
    WriteSettings("0.1 30 90 1 1 1 1 1 a/b 7 9 /x");
    MakeView().reset();
    // The copy has the refused a/b, not the ABC that the view used in its place.
    EXPECT_EQ(BadContent(), "0.1 30 90 1 1 1 1 1 a/b 7 9 /x");
}

// The bytes read are what is kept, also when the file went meanwhile.
TEST_F(FaultySettings, AFileRemovedWhileTheViewIsOpenIsStillKept)
{
    WriteSettings(kFaulty);
    auto view = MakeView();
    // Nothing is left on the disk to copy when the view closes. Both files must come from what the
    // view holds in memory: the bytes it read and its settings.
    std::filesystem::remove(Path());
    view.reset();
    EXPECT_EQ(BadContent(), kFaulty);
    EXPECT_EQ(Content(), "0.100000 30.000000 90.000000 0 2 1 1 3 Fan 7 9 /data/my runs");
}

// A file pinned read-only is not replaced, so there is nothing to keep.
TEST_F(FaultySettings, AReadOnlyFileIsNotCopied)
{
    WriteSettings(kFaulty);
    // The read-only rule goes before the fault: the file is neither rewritten nor copied, although
    // its line has one.
    ASSERT_EQ(chmod(Path().c_str(), 0444), 0);
    MakeView().reset();
    EXPECT_EQ(Content(), kFaulty);
    EXPECT_FALSE(std::filesystem::exists(BadPath()));
}

// Where the copy cannot be made, the file stays as it is.
TEST_F(FaultySettings, NoCopyNoReplacement)
{
    WriteSettings(kFaulty);
    // A folder under the copy's name stops the copy from being made. The copy has to succeed
    // before pel.dat is touched, or the only record of the user's text would be lost.
    std::filesystem::create_directory(BadPath());
    MakeView().reset();
    EXPECT_EQ(Content(), kFaulty);
    EXPECT_TRUE(std::filesystem::is_directory(BadPath()));
}

} // namespace
