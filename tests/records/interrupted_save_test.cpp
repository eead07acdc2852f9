// A save stopped between its renames leaves an intent that the next "调入"
// completes: intents as this version and older ones write them, and in a
// shared folder those of other users, which are left alone.

#include "records/RecordFixture.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kOldLine = "40000.000000,668,1000,0,1,1.000000,1,0.050000,\"V\"";
constexpr const char* kSamplesTemporary = ".ABC1#1.sts.aB3dE5";
constexpr const char* kParametersTemporary = ".ABC1#1.tsp.Xy9Zq1";
constexpr uid_t kOtherUser = 65534;   // nobody

class InterruptedSave : public RecordTest {
protected:
    // The old pair, the new pair in its temporaries and the intent.
    void StopSave(const std::string& intent)
    {
        WriteRecord(kOldLine, std::string(1024000, 'Z'));
        WriteBytes(Folder() / kSamplesTemporary, std::string(1024000, '\0'));
        WriteBytes(Folder() / kParametersTemporary, kExampleLine);
        WriteBytes(Intent(), intent);
    }
    std::filesystem::path Intent() const { return Folder() / ".ABC1#1.saving"; }

    bool HasTheNewPair() const
    {
        return ReadBytes(ParameterFile()) == kExampleLine && ReadBytes(SampleFile()) == std::string(1024000, '\0');
    }
    bool HasTheOldPair() const
    {
        return ReadBytes(ParameterFile()) == kOldLine && ReadBytes(SampleFile()) == std::string(1024000, 'Z');
    }
    std::vector<std::string> ThePair() const { return {"ABC1#1.sts", "ABC1#1.tsp"}; }

    // Another user's, as only the super-user can make it.
    static bool GiveToOtherUser(const std::filesystem::path& path)
    {
        return geteuid() == 0 && lchown(path.c_str(), kOtherUser, kOtherUser) == 0;
    }
    void ShareTheFolder() const { ASSERT_EQ(chmod(Folder().c_str(), 01777), 0); }
    static std::string OtherUsersFile(const std::filesystem::path& path)
    {
        return path.string() + " 是别的用户 nobody（uid 65534） 在共用文件夹里放的文件，没有照它补存记录。";
    }
};

struct IntentCase {
    const char* name;
    const char* intent;     // "{D}" stands for the data folder's absolute path
    const char* dataPath;   // as the loader spells it, under the test's folder
};

void PrintTo(const IntentCase& c, std::ostream* os)
{
    *os << c.name;
}

class IntentForm : public InterruptedSave, public ::testing::WithParamInterface<IntentCase> {};

TEST_P(IntentForm, IsCompletedByTheLoad)
{
    std::string intent = GetParam().intent;
    for (std::size_t at = 0; (at = intent.find("{D}", at)) != std::string::npos; at += Folder().string().size())
        intent.replace(at, 3, Folder().string());
    StopSave(intent);
    std::filesystem::create_directory_symlink("data", dir.Path() / "link");
    view->m_settings.m_strDataPath = GetParam().dataPath;

    view->OnLoadRecord();

    EXPECT_TRUE(ui.Messages().empty()) << ui.Messages().front().text;
    EXPECT_EQ(view->m_dSampleRate, 50000.0);
    EXPECT_EQ(view->m_nDataState, DATA_READY);
    EXPECT_TRUE(HasTheNewPair());
    EXPECT_EQ(FolderEntries(), ThePair());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IntentForm,
    ::testing::Values(
        IntentCase{"NamesWithinTheFolder", ".ABC1#1.sts.aB3dE5\nABC1#1.sts\n.ABC1#1.tsp.Xy9Zq1\nABC1#1.tsp\n", "data"},
        IntentCase{"NamesThroughALinkToTheFolder",
                   ".ABC1#1.sts.aB3dE5\nABC1#1.sts\n.ABC1#1.tsp.Xy9Zq1\nABC1#1.tsp\n", "./link"},
        IntentCase{"OlderRelativePathsLoadedByAnotherSpelling",
                   "data/.ABC1#1.sts.aB3dE5\ndata/ABC1#1.sts\ndata/.ABC1#1.tsp.Xy9Zq1\ndata/ABC1#1.tsp\n", "./data/"},
        IntentCase{"OlderAbsolutePathsLoadedRelatively",
                   "{D}/.ABC1#1.sts.aB3dE5\n{D}/ABC1#1.sts\n{D}/.ABC1#1.tsp.Xy9Zq1\n{D}/ABC1#1.tsp\n",
                   "link/../data"},
        IntentCase{"OlderPathsOfAFolderSinceMoved",
                   "/old/place/.ABC1#1.sts.aB3dE5\n/old/place/ABC1#1.sts\n/old/place/.ABC1#1.tsp.Xy9Zq1\n"
                   "/old/place/ABC1#1.tsp\n",
                   "data"}),
    [](const auto& p) { return std::string(p.param.name); });

// A stop after the first rename: the sample file is new already.
TEST_F(InterruptedSave, ARenamedTemporaryIsTakenAsDone)
{
    StopSave(".ABC1#1.sts.aB3dE5\nABC1#1.sts\n.ABC1#1.tsp.Xy9Zq1\nABC1#1.tsp\n");
    std::filesystem::rename(Folder() / kSamplesTemporary, SampleFile());
    view->m_settings.m_strDataPath = "data";
    view->OnLoadRecord();
    EXPECT_TRUE(HasTheNewPair());
    EXPECT_EQ(FolderEntries(), ThePair());
}

// Another user wrote an intent and temporaries naming this user's record
// into a shared folder: the load takes the pair as it stands, names the
// intent once, and a save goes on and replaces the pair.
TEST_F(InterruptedSave, AnotherUsersIntentInASharedFolderIsLeftAlone)
{
    StopSave(".ABC1#1.sts.aB3dE5\nABC1#1.sts\n.ABC1#1.tsp.Xy9Zq1\nABC1#1.tsp\n");
    if (!GiveToOtherUser(Intent()) || !GiveToOtherUser(Folder() / kSamplesTemporary)
        || !GiveToOtherUser(Folder() / kParametersTemporary))
        GTEST_SKIP() << "giving files to another user needs the super-user";
    ShareTheFolder();

    view->OnLoadRecord();
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, OtherUsersFile(Intent()));
    EXPECT_EQ(view->m_dSampleRate, 40000.0);
    EXPECT_EQ(view->m_nDataState, DATA_READY);
    EXPECT_TRUE(HasTheOldPair());

    view->OnLoadRecord();
    EXPECT_EQ(ui.Messages().size(), 1u) << ui.Messages().back().text;

    view->m_dSampleRate = 50000.0;
    ui.QueueAnswer(platform::MessageAnswer::No);   // go on over the old sample file
    view->OnSaveRecord();
    ASSERT_EQ(ui.Messages().size(), 2u) << ui.Messages().back().text;
    EXPECT_EQ(ui.Messages()[1].caption, "检查同名文件");
    EXPECT_EQ(ReadBytes(ParameterFile()).substr(0, 12), "50000.000000");
    EXPECT_EQ(ReadBytes(Intent()), ".ABC1#1.sts.aB3dE5\nABC1#1.sts\n.ABC1#1.tsp.Xy9Zq1\nABC1#1.tsp\n");
}

// This user's intent, but in place of its renamed sample temporary another
// user's file of that name: the parameter file is put in place, and the
// other file is named and left.
TEST_F(InterruptedSave, AnotherUsersTemporaryInASharedFolderIsNotRenamed)
{
    StopSave(".ABC1#1.sts.aB3dE5\nABC1#1.sts\n.ABC1#1.tsp.Xy9Zq1\nABC1#1.tsp\n");
    std::filesystem::rename(Folder() / kSamplesTemporary, SampleFile());
    WriteBytes(Folder() / kSamplesTemporary, "planted");
    if (!GiveToOtherUser(Folder() / kSamplesTemporary))
        GTEST_SKIP() << "giving a file to another user needs the super-user";
    ShareTheFolder();

    view->OnLoadRecord();
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, OtherUsersFile(Folder() / kSamplesTemporary));
    EXPECT_TRUE(HasTheNewPair());
    EXPECT_FALSE(std::filesystem::exists(Intent()));
    EXPECT_EQ(ReadBytes(Folder() / kSamplesTemporary), "planted");
}

// In a folder that is not shared, whoever may write there may replace the
// record anyway: another user's stopped save is completed.
TEST_F(InterruptedSave, AnotherUsersIntentInAFolderOfItsOwnIsCompleted)
{
    StopSave(".ABC1#1.sts.aB3dE5\nABC1#1.sts\n.ABC1#1.tsp.Xy9Zq1\nABC1#1.tsp\n");
    if (!GiveToOtherUser(Intent()) || !GiveToOtherUser(Folder() / kSamplesTemporary)
        || !GiveToOtherUser(Folder() / kParametersTemporary))
        GTEST_SKIP() << "giving files to another user needs the super-user";
    view->OnLoadRecord();
    EXPECT_TRUE(ui.Messages().empty()) << ui.Messages().front().text;
    EXPECT_TRUE(HasTheNewPair());
    EXPECT_EQ(FolderEntries(), ThePair());
}

// Another user's link in place of the sample file in a shared folder: the
// save names the link and its owner, and the file it leads to stays.
TEST_F(InterruptedSave, ASaveOntoAnotherUsersLinkNamesItAndItsOwner)
{
    std::filesystem::create_directories(Folder());
    WriteBytes(dir.Path() / "victim", "victim's");
    std::filesystem::create_symlink(dir.Path() / "victim", SampleFile());
    if (!GiveToOtherUser(SampleFile()))
        GTEST_SKIP() << "giving a link to another user needs the super-user";
    ShareTheFolder();
    ui.QueueAnswer(platform::MessageAnswer::No);   // go on over the "old sample file"

    view->OnSaveRecord();
    ASSERT_EQ(ui.Messages().size(), 2u);
    EXPECT_EQ(ui.Messages()[1].text, "CFile 建立错误：" + SampleFile().string()
                                         + " 是别的用户在共用文件夹里建的符号链接，属于 nobody（uid 65534）。\r\n"
                                           "请换名存盘或换一个数据路径后再存！");
    EXPECT_EQ(ReadBytes(dir.Path() / "victim"), "victim's");
    EXPECT_FALSE(std::filesystem::exists(ParameterFile()));
}

TEST_F(InterruptedSave, ASaveOntoAnotherUsersLinkInPlaceOfTheParameterFileNamesIt)
{
    std::filesystem::create_directories(Folder());
    WriteBytes(dir.Path() / "victim", "victim's");
    std::filesystem::create_symlink(dir.Path() / "victim", ParameterFile());
    if (!GiveToOtherUser(ParameterFile()))
        GTEST_SKIP() << "giving a link to another user needs the super-user";
    ShareTheFolder();

    view->OnSaveRecord();
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, "不能建立文件" + ParameterFile().string() + "（" + ParameterFile().string()
                                         + " 是别的用户在共用文件夹里建的符号链接，属于 nobody（uid 65534））"
                                           "\r\n记录未保存，原有文件未改动。");
    EXPECT_EQ(ReadBytes(dir.Path() / "victim"), "victim's");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"ABC1#1.tsp"});
}

} // namespace
