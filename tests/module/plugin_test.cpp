// The plug-in boundary: what the library exports, what InitPELDLL adds to
// the host, and the document and frame of an analysis window.

#include "host/OwnTexts.h"
#include "LoadedModule.h"

#include "cli/headless/HeadlessWindow.h"
#include "platform/window/Resources.h"
#include "support/AudioFiles.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Runs nm on the library's dynamic table and gathers the name column. The list comes back empty
// when the pipe cannot be opened or nm prints nothing, so a run that fails cannot pass for a
// library with the one expected export.
std::vector<std::string> DynamicSymbols(const std::string& library)
{
    std::vector<std::string> names;
    const std::string command = "nm -D --defined-only " + library;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return names;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe)) {
        std::istringstream fields(line);
        std::string address, type, name;
        // A defined symbol prints as address, type letter and name. A line with fewer than three
        // fields is skipped.
        if (fields >> address >> type >> name)
            names.push_back(name);
    }
    pclose(pipe);
    return names;
}

TEST(Plugin, ExportsInitPELDLLAndNothingElse)
{
    // The whole list is compared, so one extra symbol fails the test just as a missing entry point
    // does.
    EXPECT_EQ(DynamicSymbols(PEL_MODULE_PATH), std::vector<std::string>{"InitPELDLL"});
}

TEST(Plugin, ALibraryThatCannotBeLoadedIsNamedWithTheReason)
{
    host::ModuleLoader loader;
    std::string error;
    EXPECT_FALSE(loader.Load("/nonexistent/libpel.so", host::kEnglish, &error));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The rest of the message is the system's own reason, of which the next check wants just a
    // fragment.
    EXPECT_EQ(error.rfind("cannot load the analysis module /nonexistent/libpel.so: ", 0), 0u) << error;
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

TEST(Plugin, ALibraryWithoutTheExportIsRefused)
{
    host::ModuleLoader loader;
    std::string error;
    // The platform library can be opened, so the load gets as far as looking up the entry point
    // and fails there, not at opening the file as in the test above.
    EXPECT_FALSE(loader.Load(PEL_PLATFORM_PATH, host::kEnglish, &error));
    EXPECT_NE(error.find(std::string(PEL_PLATFORM_PATH) + " has no InitPELDLL: "), std::string::npos)
        << error;
}

// Counts the entries of /proc/self/task, where Linux keeps one directory for each live thread. The
// calling thread is among them, so the count is at least 1.
int ThreadsOfThisProcess()
{
    int count = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

// A picture is computed and painted on helper threads the module keeps; once
// the host unloads the module they must be gone, for their code is no longer
// mapped.
TEST(Plugin, UnloadingItEndsTheThreadsItMade)
{
    // ThreadSanitizer starts a thread of its own with the first one made:
    // that one comes before the count.
    std::thread([] {}).join();
    const int before = ThreadsOfThisProcess();
    int whileLoaded = 0;
    {
        // The order of these declarations matters. They are destroyed from the last to the first:
        // the window goes while the module is still mapped, then the host, then the loader, and
        // the temporary directory goes last.
        TempCurrentDir dir;
        host::ModuleLoader loader;
        host::HostApp host;
        cli::HeadlessUi ui;
        host.SetUi(&ui);
        platform::SetCurrentApp(&host);
        std::string error;
        ASSERT_TRUE(loader.Load(PEL_MODULE_PATH, host::kChinese, &error)) << error;
        cli::HeadlessWindow window(*host.DocTemplates().front(), 620, 507);
        ASSERT_TRUE(window.IsOpen());
        WriteAudioFile("tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 16000,
                       Tone(1000, -20, 8000));
        ASSERT_TRUE(window.View().OnDropFiles({"tone.wav"}));
        // Painting goes on until the window asks for no more, so the work on the picture has been
        // done before the threads are counted.
        while (window.Window().NeedsPaint())
            window.View().OnPaint();
        whileLoaded = ThreadsOfThisProcess();
        // The current application is a global pointer. It is cleared while the host still exists,
        // so it does not dangle once the block ends.
        platform::SetCurrentApp(nullptr);
    }
    // With one processor, or when the number is unknown and reported as 0, helper threads are not
    // demanded. The count after unloading is checked either way.
    if (std::thread::hardware_concurrency() > 1) {
        EXPECT_GT(whileLoaded, before);
    }
    // A joined thread's entry may outlast the join by a moment.
    for (int wait = 0; wait < 200 && ThreadsOfThisProcess() != before; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The wait above gives up after 200 rounds of 10 ms, about two seconds, so a thread that stays
    // alive fails here instead of hanging the test.
    EXPECT_EQ(ThreadsOfThisProcess(), before);
}

// Table cases print under their names.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& c)
{
    // googletest makes this part of the test's name, so each case needs a name unique in its
    // suite, made of letters, digits and underscores.
    return c.param.name;
}

struct LanguageCase {
    const char* name;
    // Set on the host before loading. It is separate from the language handed to the loader, which
    // the fixture fixes at kChinese for all cases.
    int language;
    int templateId;
};

class Language : public LoadedModule, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(Language, ChoosesTheTemplateAndStoresItInTheHostsSlot)
{
    // Must come before Load, because the template is chosen while the module is being loaded. A
    // later change would not be seen by this test.
    host.SetInterfaceLanguage(GetParam().language);
    Load();
    EXPECT_EQ(Template().ResourceId(), GetParam().templateId);
    EXPECT_EQ(host.Context().docTemplate, &Template());
}

// 0 gives template 903. Both 1 and the out-of-range -7 give 904, so English is the fallback and
// not a match on 1 alone.
INSTANTIATE_TEST_SUITE_P(Answers, Language,
                         ::testing::Values(LanguageCase{"Chinese", 0, 903},
                                           LanguageCase{"English", 1, 904},
                                           LanguageCase{"AnyOtherAnswer", -7, 904}),
                         CaseName<LanguageCase>);

struct TitleCase {
    const char* name;
    // Shown in the title divided by 100 with two decimals: 653 becomes 6.53, and 0 still prints as
    // 0.00.
    int device;
    const char* title;
};

class FrameTitle : public LoadedModule, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(FrameTitle, NamesTheDeviceCodeInHundredths)
{
    host.Context().deviceCode = GetParam().device;
    Load();
    cli::HeadlessWindow window(Template(), 620, 507);
    ASSERT_TRUE(window.IsOpen());
    EXPECT_EQ(window.Title(), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(Devices, FrameTitle,
                         ::testing::Values(TitleCase{"SoundCard", 800, "语图分析(睿析8.00)"},
                                           TitleCase{"Other", 718, "语图分析(睿析7.18)"},
                                           TitleCase{"AdCard", 653, "语图分析(睿析6.53)"},
                                           TitleCase{"Generator", 123, "语图分析(睿析1.23)"},
                                           TitleCase{"Zero", 0, "语图分析(睿析0.00)"}),
                         CaseName<TitleCase>);

// A site whose MDI client area is not the frame's size, recording the calls.
class RecordingSite : public platform::FrameSite {
public:
    // The origin is deliberately not 0,0, so a frame that copied the rectangle unchanged would be
    // caught.
    platform::Rect MdiClientRect() const override { return {40, 30, 840, 630}; }
    void MoveWindow(const platform::Rect& r, bool repaint) override
    {
        calls.push_back("move " + std::to_string(r.left) + "," + std::to_string(r.top) + " "
                        + std::to_string(r.Width()) + "x" + std::to_string(r.Height())
                        + (repaint ? " repaint" : ""));
    }
    // Title changes are left out of the record, so the expected list holds moves and activations
    // alone.
    void SetWindowText(const std::string&) override {}
    void Activate(int show) override { calls.push_back("activate " + std::to_string(show)); }
    std::vector<std::string> calls;
};

TEST_F(LoadedModule, ActivatingTheFrameFillsTheClientAreaThenActivates)
{
    Load();
    platform::DocumentWindow document = Template().OpenDocument();
    ASSERT_TRUE(document.frame);
    RecordingSite site;
    document.frame->AttachSite(&site);
    document.frame->ActivateFrame(3);
    // The size is 840 - 40 = 800 by 630 - 30 = 600, placed at 0,0 because the position is relative
    // to the client area. One shared list also proves that the move comes before the activation
    // and that the show value 3 is passed on unchanged.
    EXPECT_EQ(site.calls, (std::vector<std::string>{"move 0,0 800x600 repaint", "activate 3"}));
}

TEST_F(LoadedModule, EachDocumentIsAWindowOfItsOwn)
{
    Load();
    platform::DocumentWindow first = Template().OpenDocument();
    platform::DocumentWindow second = Template().OpenDocument();
    ASSERT_TRUE(first.document && first.frame && first.view);
    ASSERT_TRUE(second.view);
    EXPECT_NE(first.view.get(), second.view.get());
    // The first document is reset while the second window is still open, which must not make it
    // fail.
    EXPECT_TRUE(first.document->OnNewDocument());
}

TEST_F(LoadedModule, ClosingAWindowWritesItsSettings)
{
    Load();
    {
        cli::HeadlessWindow window(Template(), 620, 507);
        ASSERT_TRUE(window.IsOpen());
        // The file must be absent while the window is open. That ties its appearance below to the
        // window's destruction at the end of this block, not to loading or opening.
        EXPECT_FALSE(std::filesystem::exists("pel.dat"));
    }
    EXPECT_TRUE(std::filesystem::exists("pel.dat"));
}

} // namespace
