/*
 * Checks how the host object gathers its settings and passes them on. Construction starts from
 * defaults and overlays the [host] section of a configuration file, and flags applied afterwards
 * change single values. The [settings] section is a separate store of integers, which the colour
 * dialog edits and saves back to the same file. Much of the rest is about files that cannot be
 * read or written: the host then works with what it has, leaves the file as it is and, in most of
 * these cases, tells the user once a Ui is attached.
 */
#include "host/HostApp.h"
#include "platform/audio/SoundDevices.h"

#include "cli/headless/HeadlessUi.h"
#include "platform/files/Files.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

namespace fs = std::filesystem;

class HostAppTest : public ::testing::Test {
protected:
    std::string WriteConfig(const std::string& text)
    {
        const std::string path = m_dir + "/host.ini";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a HostApp opens the file.
        std::ofstream(path) << text;
        return path;
    }

    // Has to stay above m_dir, which is a reference to the path inside it.
    TempDir m_temp;
    const std::string& m_dir = m_temp.Path();
};

// Sets $HOME for one test so that the default host folder is known.
class ScopedHome {
public:
    explicit ScopedHome(const std::string& home)
    {
        // Copies the old value into a string, because the pointer from getenv may no longer hold
        // after setenv. The optional keeps an unset HOME apart from an empty one, and the
        // destructor restores whichever it was.
        if (const char* old = std::getenv("HOME"))
            m_old = old;
        setenv("HOME", home.c_str(), 1);
    }
    ~ScopedHome()
    {
        if (m_old)
            setenv("HOME", m_old->c_str(), 1);
        else
            unsetenv("HOME");
    }

private:
    std::optional<std::string> m_old;
};

void ExpectDefaultContext(const host::HostApp& app)
{
    const host::HostAppContext& c = app.Context();
    EXPECT_EQ(c.deviceCode, 123);
    EXPECT_EQ(c.cardStatus, 1);
    EXPECT_EQ(c.accessMode, 1);
    EXPECT_EQ(c.docTemplate, nullptr);
    // In the order of the host keys clrBk, clrWaveBk, clrWaveLine, clrGrid, clrText and clrCursor.
    const platform::ColorRef colors[6] = {0x000000, 0x000000, 0x00FF00, 0x808080, 0xFFFFFF, 0x0000FF};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(c.colors[i], colors[i]) << "colour " << i;
    EXPECT_EQ(app.InterfaceLanguage(), 0);
}

TEST_F(HostAppTest, WithoutConfigurationTakesDefaultsAndTheHomeFolder)
{
    // Needed before app is built, since the constructor is where the default folder is taken from
    // HOME.
    ScopedHome home(m_dir);
    host::HostApp app;
    ExpectDefaultContext(app);
    EXPECT_EQ(app.Context().hostDir, m_dir);
    EXPECT_EQ(app.ConfigPath(), "");
    EXPECT_EQ(app.ConfigDirectory(), platform::CurrentDirectory());
    EXPECT_EQ(app.GetProfileInt("settings", "clrBk", 77), 77);
    // There is no path to write to, so saving reports false.
    EXPECT_FALSE(app.SaveProfile());
}

TEST_F(HostAppTest, MissingFileTakesDefaultsAndKeepsItsFolder)
{
    ScopedHome home(m_dir);
    host::HostApp app(m_dir + "/absent.ini");
    ExpectDefaultContext(app);
    EXPECT_EQ(app.Context().hostDir, m_dir);
    // The folder comes from the path given, whether or not the file in it exists.
    EXPECT_EQ(app.ConfigDirectory(), m_dir);
}

// Numbers may be written in hexadecimal or decimal: 65280 is 0x00FF00 and 255 is 0x0000FF. Each
// value differs from its default except for the wave line and the cursor colour, so most keys are
// proven to be read.
TEST_F(HostAppTest, ReadsEveryHostKeyAndTheProfile)
{
    host::HostApp app(WriteConfig("[host]\n"
                                  "access_mode=0\n"
                                  "device_code=653\n"
                                  "card_status=0\n"
                                  "host_dir=/data/out\n"
                                  "language=1\n"
                                  "clrBk=0x102030\n"
                                  "clrWaveBk=0x405060\n"
                                  "clrWaveLine=65280\n"
                                  "clrGrid=0xC0C0C0\n"
                                  "clrText=0x00FFFF\n"
                                  "clrCursor=255\n"
                                  "[settings]\n"
                                  "clrBk=0xABCDEF\n"
                                  "clrAxis=12\n"));
    const host::HostAppContext& c = app.Context();
    EXPECT_EQ(c.accessMode, 0);
    EXPECT_EQ(c.deviceCode, 653);
    EXPECT_EQ(c.cardStatus, 0);
    EXPECT_EQ(c.hostDir, "/data/out");
    EXPECT_EQ(app.InterfaceLanguage(), 1);
    const platform::ColorRef colors[6] = {0x102030, 0x405060, 0x00FF00, 0xC0C0C0, 0x00FFFF, 0x0000FF};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(c.colors[i], colors[i]) << "colour " << i;
    // The profile is its own section: [host] colours are not profile keys.
    EXPECT_EQ(app.GetProfileInt("settings", "clrBk", 0), 0xABCDEF);
    EXPECT_EQ(app.GetProfileInt("settings", "clrAxis", 0), 12);
    // A key missing from the section gives back the caller's default, here -1.
    EXPECT_EQ(app.GetProfileInt("settings", "clrGrid", -1), -1);
    EXPECT_EQ(app.ConfigDirectory(), m_dir);
}

TEST_F(HostAppTest, BadValuesKeepTheirDefaults)
{
    ScopedHome home(m_dir);
    host::HostApp app(WriteConfig("[host]\n"
                                  "device_code=abc\n"
                                  "card_status=0.5\n"
                                  "access_mode=0q\n"
                                  "clrGrid=0xZZ\n"
                                  "clrText=white\n"));
    const host::HostAppContext& c = app.Context();
    EXPECT_EQ(c.deviceCode, 123);
    EXPECT_EQ(c.cardStatus, 1);
    EXPECT_EQ(c.accessMode, 1);
    EXPECT_EQ(c.colors[3], 0x808080u);
    EXPECT_EQ(c.colors[4], 0xFFFFFFu);
    EXPECT_EQ(c.hostDir, m_dir);   // absent key: the default
}

TEST_F(HostAppTest, SavedProfileIsReadBackWithTheHostSection)
{
    const std::string path = WriteConfig("[host]\ndevice_code=800\n");
    {
        host::HostApp app(path);
        // Changes the profile in memory; the file follows at SaveProfile, which the second HostApp
        // relies on.
        app.WriteProfileInt("settings", "clrText", 0x123456);
        ASSERT_TRUE(app.SaveProfile());
    }
    host::HostApp again(path);
    EXPECT_EQ(again.GetProfileInt("settings", "clrText", 0), 0x123456);
    // Saving rewrites the file but must carry over the section it did not touch, or the device
    // code would fall back to 123.
    EXPECT_EQ(again.Context().deviceCode, 800);
}

TEST_F(HostAppTest, RelativeConfigurationPathIsKeptAbsolute)
{
    const fs::path old = fs::current_path();
    fs::current_path(m_dir);
    // The relative name is resolved during construction, while the folder is still the current
    // one. Resolving it later would look in the wrong place once the old folder is back.
    host::HostApp app("host.ini");
    fs::current_path(old);
    EXPECT_EQ(app.ConfigPath(), m_dir + "/host.ini");
    EXPECT_EQ(app.ConfigDirectory(), m_dir);
}

// One option as given on the command line, and whether it is taken.
struct FlagCase {
    const char* name;
    const char* value;
    bool ok;
    const char* error;   // expected message when not ok
};

class HostFlagTest : public ::testing::TestWithParam<FlagCase> {};

TEST_P(HostFlagTest, AppliesOrRefuses)
{
    const FlagCase& f = GetParam();
    host::HostApp app;
    // A copy and not a reference, so that it keeps the state from before the call.
    const host::HostAppContext before = app.Context();
    std::string error;
    EXPECT_EQ(app.ApplyFlag(f.name, f.value, &error), f.ok);
    if (!f.ok) {
        EXPECT_EQ(error, f.error);
        // A refused flag leaves the settings as they were; half-applied values would show up here.
        EXPECT_EQ(app.Context().deviceCode, before.deviceCode);
        EXPECT_EQ(app.Context().cardStatus, before.cardStatus);
        EXPECT_EQ(app.Context().accessMode, before.accessMode);
        EXPECT_EQ(app.InterfaceLanguage(), 0);
    }
}

// Integers may be hexadecimal, as 0x0 shows, but have to be complete and fit an int, so 12x, a
// lone minus sign and 99999999999 are turned down. The language is checked in two steps: en fails
// as a number, while 7 and -1 are numbers outside the range 0 to 1 and get another message. An
// unknown option name has a message of its own.
INSTANTIATE_TEST_SUITE_P(
    Flags, HostFlagTest,
    ::testing::Values(FlagCase{"--device", "653", true, ""},
                      FlagCase{"--device", "abc", false, "--device: 不是整数：abc"},
                      FlagCase{"--device", "", false, "--device: 不是整数："},
                      FlagCase{"--device", "12x", false, "--device: 不是整数：12x"},
                      FlagCase{"--device", "99999999999", false,
                               "--device: 不是整数：99999999999"},
                      FlagCase{"--card-status", "0", true, ""},
                      FlagCase{"--card-status", "-", false, "--card-status: 不是整数：-"},
                      FlagCase{"--access-mode", "0x0", true, ""},
                      FlagCase{"--language", "1", true, ""},
                      FlagCase{"--language", "en", false, "--language: 不是整数：en"},
                      FlagCase{"--language", "0", true, ""},
                      FlagCase{"--language", "7", false,
                               "--language: 只能是 0（中文）或 1（英文）; expected 0 (Chinese) or 1 (English): 7"},
                      FlagCase{"--language", "-1", false,
                               "--language: 只能是 0（中文）或 1（英文）; expected 0 (Chinese) or 1 (English): -1"},
                      FlagCase{"--host-dir", "/tmp/x", true, ""},
                      FlagCase{"--colour", "1", false, "--colour: 不是主机选项"}));

TEST(HostFlags, ValuesReachTheContext)
{
    host::HostApp app;
    std::string error;
    ASSERT_TRUE(app.ApplyFlag("--device", "653", &error));
    ASSERT_TRUE(app.ApplyFlag("--card-status", "0", &error));
    ASSERT_TRUE(app.ApplyFlag("--access-mode", "0x0", &error));
    ASSERT_TRUE(app.ApplyFlag("--language", "1", &error));
    ASSERT_TRUE(app.ApplyFlag("--host-dir", "/srv/pel", &error));
    EXPECT_EQ(app.Context().deviceCode, 653);
    EXPECT_EQ(app.Context().cardStatus, 0);
    EXPECT_EQ(app.Context().accessMode, 0);
    EXPECT_EQ(app.InterfaceLanguage(), 1);
    EXPECT_EQ(app.Context().hostDir, "/srv/pel");
    // Flags that are accepted leave the error text alone.
    EXPECT_TRUE(error.empty());
}

TEST(HostStatusBar, PaneTextGoesToTheUiWhenThereIsOne)
{
    host::HostApp app;
    // Text set before a Ui is attached is dropped and must not crash; the pane gets its text from
    // the calls made after SetUi.
    app.SetStatusPaneText(1, "ignored");   // no Ui yet: nothing happens
    cli::HeadlessUi ui;
    app.SetUi(&ui);
    app.SetStatusPaneText(1, "语图分析");
    app.SetStatusPaneText(0, "示波");
    EXPECT_EQ(ui.StatusPaneText(0), "示波");
    EXPECT_EQ(ui.StatusPaneText(1), "语图分析");
}

// A configuration path that names no regular file: the defaults, at once.
TEST_F(HostAppTest, AFifoOrAFolderAsConfigurationGivesTheDefaults)
{
    const std::string fifo = m_dir + "/fifo.ini";
    // Opening a FIFO for reading normally blocks until someone opens it for writing. Nobody does
    // here, so a host that just opened the path would hang in its constructor.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The second path is the folder itself, which exists but has no text to read.
    for (const std::string& path : {fifo, m_dir}) {
        host::HostApp app(path);
        EXPECT_EQ(app.Context().deviceCode, 123) << path;
        EXPECT_EQ(app.GetProfileInt("settings", "clrBk", -5), -5) << path;
    }
}

} // namespace

namespace {

// A colour dialog that remembers what it was shown and answers as told.
class ColourDialog : public cli::HeadlessUi {
public:
    bool accept = true;
    std::vector<platform::ColourSetting> shown;
    std::vector<std::pair<std::size_t, platform::ColorRef>> picks;   // setting index, colour

    // Records the settings before changing them, so shown holds what the host passed in. The picks
    // are written even when the answer is no, which lets a test see that the host ignores a
    // cancelled edit.
    bool EditColours(std::vector<platform::ColourSetting>& settings) override
    {
        shown = settings;
        for (const auto& [index, colour] : picks)
            settings[index].colour = colour;
        return accept;
    }
};

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(HostAppTest, ColourDialogShowsTheEightKeysWithStoredValuesOrDefaults)
{
    host::HostApp app(WriteConfig("[settings]\nclrGrid=0x00FF00\nclrText=255\n"));
    ColourDialog ui;
    app.SetUi(&ui);
    app.RunColourSettings();

    // clrGrid and clrText come from the file, 255 being 0x0000FF; the other six keys are absent
    // and show their defaults.
    const std::vector<std::pair<std::string, platform::ColorRef>> expected = {
        {"clrBk", 0x000000},    {"clrWaveBk", 0x000000}, {"clrWaveLine", 0x00FF00},
        {"clrWaveFill", 0xC0FFC0}, {"clrAxis", 0x808080}, {"clrGrid", 0x00FF00},
        {"clrText", 0x0000FF},  {"clrCursor", 0x0000FF}};
    // Guards the loop below, which indexes shown by the expected count.
    ASSERT_EQ(ui.shown.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(ui.shown[i].key, expected[i].first);
        EXPECT_EQ(ui.shown[i].colour, expected[i].second) << expected[i].first;
    }
    EXPECT_EQ(ui.shown[0].label, "背景");
    app.SetInterfaceLanguage(1);
    app.RunColourSettings();
    // The labels are made for each run of the dialog, so a language change takes effect without a
    // new HostApp.
    EXPECT_EQ(ui.shown[0].label, "Background");
}

TEST_F(HostAppTest, AcceptedColoursReachTheProfileAndTheFile)
{
    const std::string path = WriteConfig("[host]\ndevice_code=800\n[settings]\nclrGrid=0x00FF00\n");
    host::HostApp app(path);
    ColourDialog ui;
    // Three picks for three cases: clrBk changes, clrGrid gets the colour it already has, and
    // clrCursor carries a top byte that has to be masked off, 0xFF123456 becoming 0x123456.
    ui.picks = {{0, 0x102030}, {5, 0x00FF00}, {7, 0xFF123456}};
    app.SetUi(&ui);
    app.RunColourSettings();

    EXPECT_EQ(app.GetProfileInt("settings", "clrBk", -1), 0x102030);
    EXPECT_EQ(app.GetProfileInt("settings", "clrCursor", -1), 0x123456);   // only 24 bits are a colour
    EXPECT_EQ(app.GetProfileInt("settings", "clrText", -1), -1);          // unchanged keys stay absent
    // A second host reads the file from disk, which shows that running the dialog also saved it
    // and that the [host] section survived.
    const host::HostApp reread(path);
    EXPECT_EQ(reread.GetProfileInt("settings", "clrBk", -1), 0x102030);
    EXPECT_EQ(reread.GetProfileInt("settings", "clrGrid", -1), 0x00FF00);
    EXPECT_EQ(reread.Context().deviceCode, 800);
    EXPECT_NE(ReadFile(path).find("clrBk=0x102030"), std::string::npos);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(HostAppTest, CancelledColoursChangeNothing)
{
    const std::string path = WriteConfig("[settings]\nclrBk=0x000001\n");
    host::HostApp app(path);
    ColourDialog ui;
    ui.accept = false;
    ui.picks = {{0, 0x102030}};
    app.SetUi(&ui);
    app.RunColourSettings();
    EXPECT_EQ(app.GetProfileInt("settings", "clrBk", -1), 1);
    // Compares the whole text, so even a rewrite with the same values in another form would be
    // noticed.
    EXPECT_EQ(ReadFile(path), "[settings]\nclrBk=0x000001\n");
}

TEST_F(HostAppTest, AProfileThatCannotBeWrittenIsReported)
{
    fs::create_directory(m_dir + "/host.ini");   // a directory where the file should be
    host::HostApp app(m_dir + "/host.ini");
    ColourDialog ui;
    ui.picks = {{0, 0x102030}};
    app.SetUi(&ui);
    app.RunColourSettings();
    // The failed save does not take the choice back; the new colour stays in the profile in
    // memory.
    EXPECT_EQ(app.GetProfileInt("settings", "clrBk", -1), 0x102030);   // still in use
    // Once as the file could not be read, once as the colours could not be written.
    ASSERT_EQ(ui.Messages().size(), 2u);
    EXPECT_EQ(ui.Messages()[1].text, "颜色设置未能写入 " + m_dir + "/host.ini（不是普通文件）");
}

// A configuration the user cannot read, or pinned read-only, stays as it is
// whoever runs the program; the colours chosen then last while it runs.
class KeptConfig : public HostAppTest {
protected:
    static constexpr const char* kConfig = "[host]\ndevice_code=800\n[settings]\nclrGrid=0x00FF00\n";
    std::string Path() const { return m_dir + "/host.ini"; }
    mode_t Mode() const
    {
        struct stat info {};
        stat(Path().c_str(), &info);
        // Keeps the permission bits and drops the file type, so the result compares directly with
        // 0444.
        return info.st_mode & 07777;
    }
    std::string Content() const
    {
        const mode_t mode = Mode();
        // Opens the permissions for the moment of reading and then restores them, so a test can
        // read a file of mode 0000 and still find its mode unchanged.
        chmod(Path().c_str(), 0600);
        const std::string text = ReadFile(Path());
        chmod(Path().c_str(), mode);
        return text;
    }
};

TEST_F(KeptConfig, AnUnreadableFileIsReportedAndNeverReplaced)
{
    WriteConfig(kConfig);
    // A privileged user could open a file of mode 0000 all the same. For the outcome to be the
    // same whoever runs this, the host has to go by the mode bits and not by whether an open
    // succeeds.
    ASSERT_EQ(chmod(Path().c_str(), 0000), 0);
    host::HostApp app(Path());
    EXPECT_NE(app.Context().deviceCode, 800);
    ColourDialog ui;
    ui.picks = {{0, 0x102030}};
    app.SetUi(&ui);
    // The trouble arose in the constructor, before there was anyone to tell. It is kept and
    // delivered as soon as the Ui is attached.
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text,
              "主机配置文件 " + Path() + " 不能读取（没有权限），用缺省设置，该文件保持原样。");

    ASSERT_EQ(chmod(Path().c_str(), 0644), 0);   // readable again: still not what was read
    // The host never took in the contents, so saving now would replace them with the new colours
    // alone and lose the device code. The refusal holds even though the file has become readable.
    app.RunColourSettings();
    EXPECT_EQ(app.GetProfileInt("settings", "clrBk", -1), 0x102030);
    ASSERT_EQ(ui.Messages().size(), 2u);
    EXPECT_EQ(ui.Messages()[1].text, "颜色设置未能写入 " + Path() + "（没有权限）");
    EXPECT_EQ(Content(), kConfig);
}

TEST_F(KeptConfig, AReadOnlyFileKeepsItsColoursWithoutAWord)
{
    WriteConfig(kConfig);
    // Readable but not writable, so the values are loaded as usual, and a later save is skipped
    // without a message.
    ASSERT_EQ(chmod(Path().c_str(), 0444), 0);
    host::HostApp app(Path());
    EXPECT_EQ(app.Context().deviceCode, 800);
    ColourDialog ui;
    ui.picks = {{0, 0x102030}};
    app.SetUi(&ui);
    app.RunColourSettings();
    EXPECT_EQ(app.GetProfileInt("settings", "clrBk", -1), 0x102030);
    EXPECT_TRUE(ui.Messages().empty());
    // Replacing the file by a new one could leave the text right and the mode changed, hence both
    // checks.
    EXPECT_EQ(Mode(), 0444);
    EXPECT_EQ(Content(), kConfig);
}

// The card driver's channel table is the host's to report.
TEST_F(KeptConfig, AnUnreadableChannelTableIsReportedThroughTheHost)
{
    const std::string table = m_dir + "/pel-channels.ini";
    std::ofstream(table) << "[coupling]\n0=1\n";
    ASSERT_EQ(chmod(table.c_str(), 0000), 0);
    // The configuration lies in the same folder as the table; that folder is where the card driver
    // looks for pel-channels.ini.
    host::HostApp app(WriteConfig(kConfig));
    cli::HeadlessUi ui;
    app.SetUi(&ui);
    ChannelSetupBlock setup{};
    // The driver meets the unreadable table at this call, and its complaint has to travel through
    // the host to the Ui.
    app.CardDriver().LoadCoupling(&setup);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_NE(ui.Messages()[0].text.find("通道设置表 " + table + " 不能读取"), std::string::npos);
    chmod(table.c_str(), 0600);
}

// A colour save once wrote the new keys alone over a file too big to read.
TEST_F(KeptConfig, AFileOverTheBoundIsNotCutToTheNewColours)
{
    std::string big = kConfig;
    const std::string comment = "; " + std::string(1022, '-') + "\n";
    // Adds comment lines of 1025 bytes until the text is longer than the bound, so it ends over
    // the limit by at most one such line and still begins with valid settings.
    while (big.size() <= platform::IniFile::kMaxFileBytes)
        big += comment;
    WriteConfig(big);
    host::HostApp app(Path());
    ColourDialog ui;
    ui.picks = {{0, 0x102030}};
    app.SetUi(&ui);
    app.RunColourSettings();
    // One message for the reading, which was given up, and one for the save, which was refused.
    ASSERT_EQ(ui.Messages().size(), 2u);
    EXPECT_NE(ui.Messages()[1].text.find("文件太大"), std::string::npos);
    // The length and the opening text together show that the file was neither shortened nor
    // replaced.
    EXPECT_EQ(fs::file_size(Path()), big.size());
    EXPECT_EQ(Content().substr(0, 40), big.substr(0, 40));
}

} // namespace

// Three sources in rising order of weight: the environment variable, the key in the file and the
// flag. Each step sets the next one and expects it to win.
TEST_F(HostAppTest, TheSoundSourceAndSinkComeFromTheSettingOrTheEnvironment)
{
    setenv("PEL_SOUND_SOURCE", "from-environment", 1);
    EXPECT_EQ(platform::audio::SoundSourceName(), "from-environment");
    {
        host::HostApp app(WriteConfig("[host]\nsound_source=mic\nsound_sink=speakers\n"));
        EXPECT_EQ(platform::audio::SoundSourceName(), "mic");
        EXPECT_EQ(platform::audio::SoundSinkName(), "speakers");
        std::string error;
        ASSERT_TRUE(app.ApplyFlag("--sound-source", "line-in", &error)) << error;
        EXPECT_EQ(platform::audio::SoundSourceName(), "line-in");
    }
    // The names are held outside HostApp and outlast it, so leaving the block does not drop them.
    // Clearing them here, and the variable after them, keeps these devices from reaching later
    // tests in the same process.
    platform::audio::SetSoundDevices("", "");
    unsetenv("PEL_SOUND_SOURCE");
    EXPECT_EQ(platform::audio::SoundSourceName(), "");
}
