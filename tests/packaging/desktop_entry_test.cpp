// The desktop's view of the install: the application menu's entry, the
// record type, the AppStream data and the icons, each as its validator or
// the MIME database reads it.

#include "Installed.h"

#include "platform/media/AudioFile.h"
#include "resources/ModuleResources.h"
#include "support/PngTool.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <regex>

#include <fstream>
#include <map>

namespace {

namespace fs = std::filesystem;

const fs::path kEntry = InstalledData("applications/" PEL_APP_ID ".desktop");

// The keys of the entry's group, as written.
std::map<std::string, std::string> EntryKeys()
{
    std::map<std::string, std::string> keys;
    std::ifstream in(kEntry);
    for (std::string line; std::getline(in, line);) {
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos)
            keys[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return keys;
}

std::set<std::string> Split(const std::string& list)
{
    std::set<std::string> items;
    std::size_t start = 0;
    for (std::size_t end; (end = list.find(';', start)) != std::string::npos; start = end + 1)
        items.insert(list.substr(start, end - start));
    return items;
}

TEST(DesktopEntry, PassesTheValidatorWithoutAWord)
{
    const CommandRun run = RunCommand("desktop-file-validate '" + kEntry.string() + "' 2>&1");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
}

TEST(DesktopEntry, StartsTheDesktopWithTheFilesUnderItsNameAndIcon)
{
    const std::map<std::string, std::string> keys = EntryKeys();
    EXPECT_EQ(keys.at("Exec"), "pel %F");
    EXPECT_EQ(keys.at("Name"), "语图分析");
    EXPECT_EQ(keys.at("Name[en]"), "Spectrogram analysis");
    EXPECT_EQ(keys.at("Icon"), PEL_APP_ID);
}

// Every audio file the module reads whose ending the system's MIME database
// knows has one of its audio types in the entry, and the record type is
// there: an ending added to the module later without its type shows here.
TEST(DesktopEntry, OpensRecordsAndEveryAudioFileTheModuleReads)
{
    std::ifstream globs("/usr/share/mime/globs2");
    if (!globs)
        GTEST_SKIP() << "no MIME database (/usr/share/mime/globs2): scripts/setup installs shared-mime-info";
    std::multimap<std::string, std::string> typesOfPattern;
    for (std::string line; std::getline(globs, line);) {
        // weight:type:pattern
        const std::size_t first = line.find(':');
        const std::size_t second = line.find(':', first + 1);
        if (line.empty() || line[0] == '#' || second == std::string::npos)
            continue;
        typesOfPattern.emplace(line.substr(second + 1, line.find(':', second + 1) - second - 1),
                               line.substr(first + 1, second - first - 1));
    }
    const std::set<std::string> declared = Split(EntryKeys().at("MimeType"));
    EXPECT_TRUE(declared.contains(PEL_RECORD_MIME_TYPE));
    for (const std::string_view extension : platform::kAudioFileExtensions) {
        const std::string pattern = "*." + std::string(extension);
        bool known = false;
        bool offered = false;
        for (auto [it, end] = typesOfPattern.equal_range(pattern); it != end; ++it) {
            if (it->second.rfind("audio/", 0) != 0)
                continue;
            known = true;
            offered = offered || declared.contains(it->second);
        }
        EXPECT_TRUE(offered || !known) << pattern;
    }
}

TEST(RecordType, TheMimeDatabaseGivesParameterFilesTheRecordType)
{
    // A database of its own, in a data folder that is searched, so that
    // the tool has nothing to say but what it finds wrong.
    TempDir data;
    const fs::path database = fs::path(data.Path()) / "mime";
    fs::create_directories(database / "packages");
    fs::copy_file(InstalledData("mime/packages/" PEL_APP_ID ".xml"), database / "packages" / PEL_APP_ID ".xml");

    const CommandRun update =
        RunCommand("XDG_DATA_HOME='" + data.Path() + "' update-mime-database '" + database.string() + "' 2>&1");
    ASSERT_EQ(update.status, 0) << update.out;
    EXPECT_EQ(update.out, "");
    EXPECT_NE(ReadText(database / "globs2").find(":" PEL_RECORD_MIME_TYPE ":*.tsp\n"), std::string::npos);
    EXPECT_NE(ReadText(database / (PEL_RECORD_MIME_TYPE ".xml")).find("<comment>Test record</comment>"),
              std::string::npos);
}

TEST(AppStream, PassesTheValidatorAndNamesTheEntry)
{
    const fs::path metainfo = InstalledData("metainfo/" PEL_APP_ID ".metainfo.xml");
    const CommandRun run = RunCommand("appstreamcli validate --no-net '" + metainfo.string() + "' 2>&1");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(ReadText(metainfo).find("<launchable type=\"desktop-id\">" + kEntry.filename().string() + "</launchable>"),
              std::string::npos);
}

// Not a note even at the pedantic level: the licence, the home page, the
// README's screenshot and this release are there.
TEST(AppStream, GivesTheValidatorNothingToNote)
{
    const fs::path metainfo = InstalledData("metainfo/" PEL_APP_ID ".metainfo.xml");
    const CommandRun run =
        RunCommand("appstreamcli validate --pedantic --no-net --no-color '" + metainfo.string() + "' 2>&1");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(std::regex_search(run.out, std::regex("Validation was successful\\.?\n?$"))) << run.out;
    const std::string text = ReadText(metainfo);
    for (const std::string& part : {std::string("<project_license>"), std::string("<url type=\"homepage\">https://"),
                                    std::string("/docs/desktop.png</image>"),
                                    std::string("<release version=\"" PEL_VERSION_TEXT "\" date=\"")})
        EXPECT_NE(text.find(part), std::string::npos) << part;
}

// The theme's icon at each size is the analysis window's own icon, scaled;
// at its own size it is that icon, pixel for pixel.
TEST(Icons, EachSizeOfTheThemeIsTheWindowsIcon)
{
    for (const std::string& size : Words(PEL_ICON_SIZES)) {
        SCOPED_TRACE(size);
        const fs::path file = InstalledData("icons/hicolor/" + size + "x" + size + "/apps/" PEL_APP_ID ".png");
        const std::optional<platform::Bitmap> icon = DecodePngWithImageTool(file.string());
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->Width(), std::stoi(size));
        EXPECT_EQ(icon->Height(), std::stoi(size));
        if (size == "32") {
            EXPECT_TRUE(*icon == resources::ModuleIcons().at(resources::kChineseTemplate));
        }
    }
}

} // namespace
