// The tables of this system's own texts: every id has its row, in both
// interface languages with the same values in each, and the programs say
// them in the language asked for.

#include "analysis/AnalysisTexts.h"
#include "cli/convert/ConvertTexts.h"
#include "cli/render/RenderTexts.h"
#include "cli/script/ScriptTexts.h"
#include "desktop/DesktopTexts.h"
#include "host/OwnTexts.h"
#include "support/Shell.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// A table row without its own id type, so that tables of different id enums go through one test.
// The texts are views into the table, not copies.
struct Row {
    std::size_t id;
    std::string_view chinese;
    std::string_view english;
};

// Takes the table by reference to an array, so that its length N is part of the type and no row
// can be left out. Each enum id becomes its plain number.
template <typename Id, std::size_t N>
std::vector<Row> RowsOf(const host::TextRow<Id> (&table)[N])
{
    std::vector<Row> rows;
    for (const host::TextRow<Id>& row : table)
        rows.push_back({static_cast<std::size_t>(row.id), row.chinese, row.english});
    return rows;
}

// One table under test. The rows come from a function, called in the test body, which hides the
// table's own id type behind a common signature.
struct Table {
    const char* name;
    std::function<std::vector<Row>()> rows;
    std::size_t ids;   // the last id + 1
};

// gtest finds this by argument lookup and names the table in its messages instead of dumping the
// struct's bytes.
void PrintTo(const Table& t, std::ostream* out) { *out << t.name; }

// Which of up to four values a text shows, as the marks "1234" would be filled in.
std::string ValuesShown(std::string_view text)
{
    // Control characters serve as values because they do not occur in the texts themselves, so
    // each one found afterwards came from a filled place.
    const std::string filled = host::Filled(text, {"\x01", "\x02", "\x03", "\x04"});
    std::string shown;
    // Counted in the order of the values, not of the text: "{} of {}" and "{2}: {1}" both give
    // "\x01\x02", so the two languages may differ in word order. A value shown twice gives its
    // mark twice, and one left out gives none.
    for (char mark : {'\x01', '\x02', '\x03', '\x04'})
        shown += std::string(static_cast<std::size_t>(std::count(filled.begin(), filled.end(), mark)), mark);
    return shown;
}

class TextTable : public testing::TestWithParam<Table> {};

// Equal length and id i in row i together mean that no id is missing, doubled or out of place, so
// a row's index is its id.
TEST_P(TextTable, HasEachIdOnceInItsOrderInBothLanguages)
{
    const std::vector<Row> rows = GetParam().rows();
    // An assertion, since with a wrong count the comparisons by index below would only repeat the
    // same fault row after row.
    ASSERT_EQ(rows.size(), GetParam().ids);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].id, i);
        EXPECT_FALSE(rows[i].english.empty()) << i;
        // A Chinese text has Chinese in it: not an English one copied over.
        EXPECT_TRUE(std::any_of(rows[i].chinese.begin(), rows[i].chinese.end(),
                                [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            << i << ": " << rows[i].chinese;
        // A translation that dropped or doubled a value would tell the user less or something else
        // than the other language does.
        EXPECT_EQ(ValuesShown(rows[i].chinese), ValuesShown(rows[i].english)) << i << ": " << rows[i].english;
    }
}

// The expected count is the last id of each enum plus one, which relies on ids running from 0
// without gaps. When an id is added at the end of an enum, name it here in place of the old last
// one.
INSTANTIATE_TEST_SUITE_P(
    Tables, TextTable,
    testing::Values(Table{"Own", [] { return RowsOf(host::kOwnTexts); },
                          static_cast<std::size_t>(host::OwnText::ModuleWithoutInit) + 1},
                    Table{"Render", [] { return RowsOf(kRenderTexts); },
                          static_cast<std::size_t>(RenderText::BoxesOfOnePicture) + 1},
                    Table{"Analysis", [] { return RowsOf(analysis::kAnalysisTexts); },
                          static_cast<std::size_t>(analysis::AnalysisText::NoPictureToMeasure) + 1},
                    Table{"Desktop", [] { return RowsOf(kDesktopTexts); },
                          static_cast<std::size_t>(DesktopText::SignalNotHandled) + 1},
                    Table{"Convert", [] { return RowsOf(kConvertTexts); },
                          static_cast<std::size_t>(ConvertText::AlreadyThere) + 1},
                    Table{"Script", [] { return RowsOf(kScriptTexts); },
                          static_cast<std::size_t>(ScriptText::FieldZeroOrOne) + 1}),
    [](const testing::TestParamInfo<Table>& p) { return std::string(p.param.name); });

TEST(FilledText, PutsTheValuesInTheirPlaces)
{
    // A bare {} takes the next value in turn.
    EXPECT_EQ(host::Filled("a {} b {} c", {"1", "2"}), "a 1 b 2 c");
    // Numbered places count from 1, so a translation can turn the values round.
    EXPECT_EQ(host::Filled("{2} 的第 {1} 行", {"3", "l.txt"}), "l.txt 的第 3 行");
    // After a numbered place the turn goes on from there: {2} shows "y", and the {} behind it
    // takes the third value, "z".
    EXPECT_EQ(host::Filled("{2}, then {}", {"x", "y", "z"}), "y, then z");
    // A place for which there is no value stays in the text as it is.
    EXPECT_EQ(host::Filled("{} and {}", {"only"}), "only and {}");
    // Neither a name, nor the number 0, nor an unclosed brace is a place: all three are left
    // standing and "v" is not used.
    EXPECT_EQ(host::Filled("{x} {0} {", {"v"}), "{x} {0} {");
    // A value that itself looks like a place is not filled again, so a file name with braces in it
    // comes out unchanged.
    EXPECT_EQ(host::Filled("{}", {"{}"}), "{}");
}

// One way to make a program complain, with what it should say in each language. The expected texts
// are looked for anywhere in standard error, so an entry may hold just the beginning of a longer
// message.
struct Sample {
    const char* name;
    const char* command;   // run in a fresh folder; ARGS stand for the language's arguments
    const char* chinese;   // what standard error holds with no language asked for
    const char* english;   // and with --language 1
};

// Gives gtest the name to print for a failing sample.
void PrintTo(const Sample& s, std::ostream* out) { *out << s.name; }

// Replaces the first ARGS, four characters long, in its own copy of the command. A command without
// the mark makes replace throw std::out_of_range, so each sample has to contain it.
std::string WithLanguage(std::string command, const std::string& arguments)
{
    const std::size_t at = command.find("ARGS");
    return command.replace(at, 4, arguments);
}

// The folder is fresh for each sample, as some commands write a small input file first and others
// count on a named file being absent.
class ProgramLanguage : public testing::TestWithParam<Sample> {
protected:
    TempCurrentDir dir;
};

// The run without a language must speak Chinese, the default. The language may change the words
// only: both runs end with the same status, and not with 0, as each sample is a failure.
TEST_P(ProgramLanguage, SaysItInTheLanguageAskedFor)
{
    const std::string command = GetParam().command;
    const CommandOutcome chinese = RunCommandApart(WithLanguage(command, ""));
    const CommandOutcome english = RunCommandApart(WithLanguage(command, "--language 1"));
    EXPECT_NE(chinese.err.find(GetParam().chinese), std::string::npos) << chinese.err;
    EXPECT_NE(english.err.find(GetParam().english), std::string::npos) << english.err;
    EXPECT_EQ(chinese.status, english.status);
    EXPECT_NE(chinese.status, 0);
}

// The paths are string literal macros joined to their neighbours by the preprocessor's literal
// concatenation. Where an expected text ends in \n it also fixes the end of the line; the others
// leave the rest of the message open. Samples that read the script from standard input pipe it in,
// and those that need a list or table create it with printf before the program starts.
INSTANTIATE_TEST_SUITE_P(
    Programs, ProgramLanguage,
    testing::Values(
        Sample{"CliOption", PEL_CLI_PATH " ARGS --bogus", "pel-cli: 未知选项：--bogus\n",
               "pel-cli: unknown option: --bogus\n"},
        Sample{"CliScript", "echo bogus | " PEL_CLI_PATH " ARGS", "pel-cli: 未知命令：bogus\n",
               "pel-cli: unknown command: bogus\n"},
        Sample{"CliParams", "echo 'params rate=x' | " PEL_CLI_PATH " ARGS", "pel-cli: params：rate：应为数字：x\n",
               "pel-cli: params: rate: expected a number: x\n"},
        Sample{"CliHostFlag", PEL_CLI_PATH " ARGS --device 8x", "pel-cli: --device: 不是整数：8x\n",
               "pel-cli: --device: not an integer: 8x\n"},
        Sample{"RenderOption", PEL_CLI_PATH " render ARGS a.wav --range 5", "pel-cli render: --range：应为两个分贝数",
               "pel-cli render: --range: expected two numbers"},
        Sample{"RenderInput", PEL_CLI_PATH " render ARGS a.txt",
               "pel-cli render: a.txt: 不是记录参数文件的名字",
               "pel-cli render: a.txt: neither a record's parameter file"},
        Sample{"RenderList", PEL_CLI_PATH " render ARGS --from none.txt",
               "pel-cli render: --from：不能打开清单 none.txt", "pel-cli render: --from: cannot open the list none.txt"},
        Sample{"RenderChoice", PEL_CLI_PATH " render ARGS a.wav --fft 1000",
               "pel-cli render: --fft：应为 64 到 65536 之间的 2 的幂：1000\n",
               "pel-cli render: --fft: expected a power of two from 64 to 65536: 1000\n"},
        Sample{"RenderWindow", PEL_CLI_PATH " render ARGS a.wav --window kaiser:51",
               "pel-cli render: --window：kaiser 的参数从 0 到 50，例如 kaiser:8：kaiser:51\n",
               "pel-cli render: --window: kaiser takes a parameter from 0 to 50, e.g. kaiser:8: kaiser:51\n"},
        Sample{"RenderCalibration", "printf '100 1\\n50 2\\n' > c.txt; " PEL_CLI_PATH " render ARGS a.wav --calibration c.txt",
               "pel-cli render: --calibration：c.txt，第 2 行：频率必须逐行升高\n",
               "pel-cli render: --calibration: c.txt, line 2: the frequencies must rise from line to line\n"},
        Sample{"RenderSpan", PEL_CLI_PATH " render ARGS a.wav --span 5,4", "pel-cli render: --span：T1 必须在 T0 之后：5,4\n",
               "pel-cli render: --span: T1 must be after T0: 5,4\n"},
        Sample{"RenderSelections", "printf 'x\\n' > s.txt; " PEL_CLI_PATH " render ARGS a.wav --selections s.txt",
               "pel-cli render: --selections：s.txt，第 1 行：既不是选区表也不是标注",
               "pel-cli render: --selections: s.txt, line 1: neither a selection table nor labels"},
        Sample{"RenderSelect", PEL_CLI_PATH " render ARGS a.wav --select 1,2", "pel-cli render: --select：应为四个数",
               "pel-cli render: --select: expected four numbers"},
        Sample{"Convert", PEL_CLI_PATH " convert ARGS a.wav", "pel-cli convert: 应为 IN 和 OUT",
               "pel-cli convert: expected IN and OUT"},
        Sample{"LiveOption", PEL_LIVE_PATH " ARGS --seconds x", "pel-live: --seconds：应为整秒数",
               "pel-live: --seconds: expected whole seconds"},
        Sample{"DesktopOption", PEL_DESKTOP_PATH " ARGS --bogus", "pel: 未知选项：--bogus\n",
               "pel: unknown option: --bogus\n"}),
    [](const testing::TestParamInfo<Sample>& p) { return std::string(p.param.name); });

// The host configuration's language holds where the command line gives none.
TEST(ProgramLanguageOfTheHost, ComesFromTheConfiguration)
{
    TempCurrentDir dir;
    // The temporary stream is destroyed at the end of the statement, so the file is complete and
    // closed before the program reads it.
    std::ofstream("host.ini") << "[host]\nlanguage=1\n";
    const CommandOutcome run = RunCommandApart(std::string(PEL_CLI_PATH) + " --host host.ini --bogus");
    EXPECT_EQ(run.status, 2);
    // rfind with position 0 can match only at the start, so this asks that standard error begins
    // with the line. A usage text may follow.
    EXPECT_EQ(run.err.rfind("pel-cli: unknown option: --bogus\n", 0), 0u) << run.err;
    // The command line wins over the file: with language=1 still in host.ini, --language 0 brings
    // the Chinese message back.
    const CommandOutcome overruled =
        RunCommandApart(std::string(PEL_CLI_PATH) + " --host host.ini --language 0 --bogus");
    EXPECT_EQ(overruled.err.rfind("pel-cli: 未知选项：--bogus\n", 0), 0u) << overruled.err;
}

// Any language but the two is refused, by each, in both.
TEST(ProgramLanguageRefused, ByEveryCommand)
{
    TempCurrentDir dir;
    // The folder is empty, so a.wav does not exist. The language is still what gets refused, which
    // shows that it is checked before an input is reported missing.
    for (const std::string& command : {std::string(PEL_CLI_PATH) + " render a.wav --language 7",
                                      std::string(PEL_CLI_PATH) + " convert a.wav a#1.tsp --language 7",
                                      std::string(PEL_CLI_PATH) + " --language 7",
                                      std::string(PEL_LIVE_PATH) + " --language 7"}) {
        const CommandOutcome run = RunCommandApart(command);
        EXPECT_EQ(run.status, 2) << command;
        // Both languages stand in the one message, because the value that would have chosen
        // between them is the one refused.
        EXPECT_NE(run.err.find("--language: 只能是 0（中文）或 1（英文）; expected 0 (Chinese) or 1 (English): 7"),
                  std::string::npos)
            << command << ": " << run.err;
    }
}

} // namespace
