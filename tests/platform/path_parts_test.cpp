/*
 * Checks that a path is split at its last slash into folder and name, and that the ending runs
 * from the name's last dot.
 */
#include "platform/text/PathParts.h"

#include <gtest/gtest.h>

namespace {

struct PathCase {
    const char* path;
    const char* folderPart;
    const char* namePart;
    const char* ending;
    // Same as folderPart unless that is empty: then "/" if the path starts with the slash,
    // otherwise ".".
    const char* folderOf;
};

// A dot in the folder, as in "take.d/take", makes no ending. "a//b" is cut at the second slash,
// which leaves "a/".
const PathCase kPathCases[] = {
    {"data/r1#2.tsp", "data", "r1#2.tsp", ".tsp", "data"},
    {"/srv/pel/r1#2.tsp", "/srv/pel", "r1#2.tsp", ".tsp", "/srv/pel"},
    {"r1#2.tsp", "", "r1#2.tsp", ".tsp", "."},
    {"/a.wav", "", "a.wav", ".wav", "/"},
    {"/", "", "", "", "/"},
    {"", "", "", "", "."},
    {"a/", "a", "", "", "a"},
    {"take.d/take", "take.d", "take", "", "take.d"},
    {"a/b.tar.gz", "a", "b.tar.gz", ".gz", "a"},
    {"a/.hidden", "a", ".hidden", ".hidden", "a"},
    {"a/name.", "a", "name.", ".", "a"},
    {"a//b", "a/", "b", "", "a/"},
};

TEST(PathParts, SplitAtTheLastSlash)
{
    for (const PathCase& c : kPathCases) {
        EXPECT_EQ(platform::FolderPart(c.path), c.folderPart) << '"' << c.path << '"';
        EXPECT_EQ(platform::NamePart(c.path), c.namePart) << '"' << c.path << '"';
        EXPECT_EQ(platform::EndingPart(c.path), c.ending) << '"' << c.path << '"';
        EXPECT_EQ(platform::FolderOf(c.path), c.folderOf) << '"' << c.path << '"';
    }
}

} // namespace
