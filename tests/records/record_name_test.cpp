/*
 * Checks how a record's identification becomes its two file paths and how a parameter path is
 * split back into that identification. Both files share the base name, made of test name, test
 * number, # and point number, and differ only in extension. Splitting must give parts that build
 * the same path again.
 */
#include "records/RecordName.h"

#include <gtest/gtest.h>

namespace {

TEST(RecordName, TheDefaultIdentificationNamesABC1Point1)
{
    const TestRecordId id{"/home/u/KOVAOUT", "ABC", "1", "1"};
    EXPECT_EQ(id.ParameterPath(), "/home/u/KOVAOUT/ABC1#1.tsp");
    EXPECT_EQ(id.SamplePath(), "/home/u/KOVAOUT/ABC1#1.sts");
}

// Parts are joined without trimming or tidying: a folder already ending in a slash gets a second
// one, and an empty test number leaves nothing between name and #.
TEST(RecordName, PartsStandAsTheyAre)
{
    EXPECT_EQ((TestRecordId{"d", "ABC", "12", "3"}).BaseName(), "ABC12#3");
    EXPECT_EQ((TestRecordId{"d/", " A", "", "x y"}).SamplePath(), "d// A#x y.sts");
}

struct PathCase {
    const char* name;
    const char* path;
    const char* dataPath;
    const char* testName;
    const char* testNo;
    const char* pointNo;
};

class RecordPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(RecordPath, SplitsIntoTheIdentificationThatNamesItAgain)
{
    const PathCase& c = GetParam();
    const std::optional<TestRecordId> id = RecordIdFromPath(c.path);
    ASSERT_TRUE(id);
    EXPECT_EQ(id->dataPath, c.dataPath);
    EXPECT_EQ(id->testName, c.testName);
    EXPECT_EQ(id->testNo, c.testNo);
    EXPECT_EQ(id->pointNo, c.pointNo);
    const std::string path = c.path;
    // A bare file name gets the folder ".", so it comes back with "./" in front.
    EXPECT_EQ(id->ParameterPath(), path.find('/') == std::string::npos ? "./" + path : path);
}

// The last # starts the point number, and the digits just before it form the test number: A#B1#c
// splits into A#B, 1 and c. A file in the root gets an empty folder, since the joining slash
// supplies the root.
INSTANTIATE_TEST_SUITE_P(
    Names, RecordPath,
    ::testing::Values(PathCase{"Default", "/data/ABC1#1.tsp", "/data", "ABC", "1", "1"},
                      PathCase{"LongNumber", "rec/ABC12#3.tsp", "rec", "ABC", "12", "3"},
                      PathCase{"NoFolder", "Fan7#2.tsp", ".", "Fan", "7", "2"},
                      PathCase{"RootFolder", "/Fan7#2.tsp", "", "Fan", "7", "2"},
                      PathCase{"NoTestNumber", "d/Fan#2.tsp", "d", "Fan", "", "2"},
                      PathCase{"DigitsOnly", "d/123#4.tsp", "d", "", "123", "4"},
                      PathCase{"HashInTheName", "d/A#B1#c.tsp", "d", "A#B", "1", "c"},
                      PathCase{"ChineseName", "数据/语图3#1.tsp", "数据", "语图", "3", "1"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(RecordName, APathThatNamesNoRecordIsRefused)
{
    EXPECT_FALSE(RecordIdFromPath("d/ABC1.tsp"));      // no point number
    EXPECT_FALSE(RecordIdFromPath("d/ABC1#1.sts"));    // not the parameter file
    EXPECT_FALSE(RecordIdFromPath("d/ABC1#1"));
    // The # and extension count only in the last path component, which is x here.
    EXPECT_FALSE(RecordIdFromPath("d#1.tsp/x"));
}

} // namespace
