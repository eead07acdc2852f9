// Records and audio files named on the desktop's command line (pel FILE...,
// as a file manager starts it): each loads into an analysis window of its
// own, the first into the window the desktop opened with.

#include "DesktopFixture.h"

#include "support/AudioFiles.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class CommandLineFiles : public Desktop {
protected:
    // A record of 1000 blocks at 40000 Hz, every sample zero.
    std::string WriteRecord(const std::string& folder, const std::string& baseName)
    {
        const std::filesystem::path path = dir.Path() / folder;
        std::filesystem::create_directories(path);
        std::ofstream(path / (baseName + ".tsp"), std::ios::binary)
            << "40000.000000,668,1000,0,1,1.000000,1,1.000000,\"V\"";
        std::ofstream(path / (baseName + ".sts"), std::ios::binary) << std::string(1024000, '\0');
        return (path / (baseName + ".tsp")).string();
    }
};

TEST_F(CommandLineFiles, EachLoadsIntoAWindowOfItsOwnTheFirstIntoTheOpenOne)
{
    Start();
    const std::string record = WriteRecord("data", "Fan7#2");
    const std::string tone = (dir.Path() / "tone.wav").string();
    WriteAudioFile(tone, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 32000, 1, 32000, Tone(1000.0, -6.0, 32000));

    main->OpenFiles({record, tone});
    Settle();

    const std::vector<desktop::AnalysisWindow*> windows = main->AnalysisWindows();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0], window);
    const auto first = StateOf(*windows[0]);
    EXPECT_EQ(first.at("m_nDataState"), "141");
    EXPECT_EQ(first.at("m_dSampleRate"), "40000.000000");
    EXPECT_EQ(first.at("m_strDataPath"), (dir.Path() / "data").string());
    EXPECT_EQ(first.at("m_strTestName"), "Fan");
    EXPECT_EQ(first.at("m_strTestNo"), "7");
    EXPECT_EQ(first.at("m_strPointNo"), "2");
    const auto second = StateOf(*windows[1]);
    EXPECT_EQ(second.at("m_nDataState"), "141");
    EXPECT_EQ(second.at("m_dSampleRate"), "32000.000000");
    EXPECT_EQ(second.at("m_szUnit"), "mV");
}

TEST_F(CommandLineFiles, AFileThatCannotBeLoadedSaysWhyAndTheWindowStays)
{
    Start();
    const std::string path = (dir.Path() / "notes.txt").string();
    std::ofstream(path) << "words, not sound\n";

    const QString text = TextOfBoxAfter([&] { main->OpenFiles({path}); });

    EXPECT_TRUE(text.contains("Format not recognised")) << text.toStdString();
    ASSERT_EQ(main->AnalysisWindows().size(), 1u);
    EXPECT_EQ(StateOf(*window).at("m_nDataState"), "140");
}

} // namespace
