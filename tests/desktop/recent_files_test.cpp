// "最近的文件" in "文件": the records and audio files opened last, kept in
// desktop.conf, each opening its file again in the active window.

#include "DesktopFixture.h"

#include "desktop/HostTexts.h"
#include "host/CommandIds.h"
#include "support/AudioFiles.h"

#include <QMenu>
#include <QMenuBar>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Follows the list of recent files from its empty start through opening, reopening, overflow and a
// missing file. Tests put paths on the list by opening files or by calling RememberRecentFile,
// then read the submenu through Listed and set an entry off through Entry. Once the list has
// changed, Listed has to come before Entry, since it plays the opening of the menu at which the
// entries are read.
class RecentFiles : public Desktop {
protected:
    // A record of 1000 blocks at 40000 Hz, every sample zero.
    std::string WriteRecord(const std::string& baseName)
    {
        const std::filesystem::path folder = dir.Path() / "data";
        std::filesystem::create_directories(folder);
        // Each stream is a temporary that closes at the end of its statement, so the file is
        // complete before a test opens it.
        std::ofstream(folder / (baseName + ".tsp"), std::ios::binary)
            << "40000.000000,668,1000,0,1,1.000000,1,1.000000,\"V\"";
        // 1000 blocks of 1024 bytes make the 1024000 zero bytes.
        std::ofstream(folder / (baseName + ".sts"), std::ios::binary) << std::string(1024000, '\0');
        return (folder / (baseName + ".tsp")).string();
    }
    std::string WriteTone(const std::string& name)
    {
        const std::string path = (dir.Path() / name).string();
        WriteAudioFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 32000, 1, 32000, Tone(1000.0, -6.0, 32000));
        return path;
    }
    // The entries as "文件" shows them when it opens.
    QStringList Listed()
    {
        emit main->menuBar()->actions().at(0)->menu()->aboutToShow();
        QStringList texts;
        for (const QAction* action : main->RecentFilesMenu().actions())
            texts << action->text() + " | " + action->statusTip();
        return texts;
    }
    // Counts from 0, so Entry(1) is the one shown as &2.
    QAction* Entry(int index) { return main->RecentFilesMenu().actions().at(index); }
};

TEST_F(RecentFiles, SitAfterTheModulesSaveAndStartEmptyAndGreyed)
{
    Start();
    const QList<QAction*> items = main->menuBar()->actions().at(0)->menu()->actions();
    ASSERT_GE(items.size(), 3);
    EXPECT_EQ(items[1], main->CommandAction(cmd::kSaveRecord));
    EXPECT_EQ(items[2], main->RecentFilesMenu().menuAction());
    EXPECT_EQ(main->RecentFilesMenu().title(), "最近的文件");
    // Asked before the submenu's state, which is then the one after the menu has opened.
    EXPECT_TRUE(Listed().isEmpty());
    EXPECT_FALSE(main->RecentFilesMenu().menuAction()->isEnabled());
}

TEST_F(RecentFiles, ListRecordsAndAudioFilesNewestFirstOnceEachAndKeepThem)
{
    Start();
    const std::string record = WriteRecord("Fan7#2");
    const std::string tone = WriteTone("tone.wav");
    // The record is opened last and would stand first; opening the tone again puts it back in
    // front.
    main->OpenFiles({tone, record});
    window->OpenAudioFile(tone);   // again: moves to the front, not listed twice
    Settle();

    EXPECT_EQ(Listed(), (QStringList{"&1 tone.wav | " + QString::fromStdString(tone),
                                     "&2 Fan7#2.tsp | " + QString::fromStdString(record)}));
    EXPECT_TRUE(main->RecentFilesMenu().menuAction()->isEnabled());
    EXPECT_EQ(desktop::DesktopSettings()->value("recentFiles/list").toStringList(),
              (QStringList{QString::fromStdString(tone), QString::fromStdString(record)}));
}

TEST_F(RecentFiles, KeepAtMostEight)
{
    Start();
    // Ten names for eight places: take0 and take1 drop off, take9 leads and take2 ends the list.
    // The test writes none of these files, yet they are listed.
    for (int i = 0; i < desktop::kRecentFiles + 2; ++i)
        desktop::RememberRecentFile(QString("/data/take%1.wav").arg(i));
    const QStringList listed = Listed();
    ASSERT_EQ(listed.size(), desktop::kRecentFiles);
    EXPECT_EQ(listed.front(), "&1 take9.wav | /data/take9.wav");
    EXPECT_EQ(listed.back(), "&8 take2.wav | /data/take2.wav");
}

TEST_F(RecentFiles, AnEntryOpensItsFileInTheActiveWindow)
{
    Start();
    const std::string record = WriteRecord("Fan7#2");
    const std::string tone = WriteTone("tone.wav");
    desktop::RememberRecentFile(QString::fromStdString(record));
    // Remembered last, so the tone is entry 0 and the record entry 1.
    desktop::RememberRecentFile(QString::fromStdString(tone));
    Listed();

    Entry(1)->trigger();   // the record
    Settle();
    EXPECT_EQ(StateOf(*window).at("m_dSampleRate"), "40000.000000");
    EXPECT_EQ(StateOf(*window).at("m_strTestName"), "Fan");

    // Opening the record moved it to the front, so the entries are read again and index 1 now
    // means the tone.
    Listed();
    Entry(1)->trigger();   // the audio file, now second
    Settle();
    EXPECT_EQ(StateOf(*window).at("m_dSampleRate"), "32000.000000");
    ASSERT_NE(window->Pages(), nullptr);
    EXPECT_EQ(window->Pages()->Path(), tone);
    EXPECT_EQ(main->AnalysisWindows().size(), 1u);
}

TEST_F(RecentFiles, AFileThatIsGoneIsSaidAndTakenOffTheList)
{
    Start();
    const std::string tone = WriteTone("tone.wav");
    // Never written; remembered after the tone, it is entry 0.
    const QString gone = QString::fromStdString((dir.Path() / "gone.wav").string());
    desktop::RememberRecentFile(QString::fromStdString(tone));
    desktop::RememberRecentFile(gone);
    Listed();
    // Taken before the click, so that a partial load would show as a difference.
    const auto before = StateOf(*window);

    const QString text = TextOfBoxAfter([&] { Entry(0)->trigger(); });
    EXPECT_EQ(text, main->Texts().recentFileGone.arg(gone));
    EXPECT_EQ(Listed(), (QStringList{"&1 tone.wav | " + QString::fromStdString(tone)}));
    EXPECT_EQ(StateOf(*window), before) << "nothing was loaded";
}

} // namespace
