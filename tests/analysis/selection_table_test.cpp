// Selection tables and label lines: written and read back, read as other
// tools write them, and refused by line for what is neither.

#include "analysis/SelectionTable.h"
#include "platform/text/LanguageText.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using analysis::SelectionBox;

const std::vector<SelectionBox> kBoxes = {
    {1.0, 1.5, 1800.0, 2200.0, "burst"},
    {0.1 + 0.2, 2.0 / 3.0, 12.345678901234567, 19054.6875, "鸟鸣 two words"},
    {3.0, 4.0, 0.0, 100.0, ""},
};

// A refusal is recorded as a failure with its message, and the caller gets an empty list, so its
// own comparison still runs without touching an empty optional.
std::vector<SelectionBox> Read(const std::string& text)
{
    std::string error;
    const auto boxes = analysis::ReadSelections(text, platform::kEnglish, &error);
    EXPECT_TRUE(boxes) << error;
    return boxes.value_or(std::vector<SelectionBox>{});
}

// The counterpart of Read: acceptance is the failure here, and the message is returned for
// comparison.
std::string Problem(const std::string& text)
{
    std::string error;
    EXPECT_FALSE(analysis::ReadSelections(text, platform::kEnglish, &error)) << text;
    return error;
}

// The boxes are compared with ==, so the writer must give enough digits to restore each double.
// The measurements are left empty, one per box, because reading returns boxes alone.
TEST(SelectionTable, ATableWrittenAndReadAgainGivesTheSameBoxesAndAnnotations)
{
    const std::vector<std::optional<analysis::SelectionMeasures>> measures(kBoxes.size());
    EXPECT_EQ(Read(analysis::SelectionTableText(kBoxes, measures)), kBoxes);
}

// The frequencies have to survive as well, so the label text must carry the frequency line that a
// label may otherwise go without.
TEST(SelectionTable, LabelsWrittenAndReadAgainGiveTheSameBoxesAndAnnotations)
{
    EXPECT_EQ(Read(analysis::LabelText(kBoxes)), kBoxes);
}

TEST(SelectionTable, TheTableHasTheBoxColumnsTheMeasurementsAndTheAnnotation)
{
    analysis::SelectionMeasures m;
    m.peakFreqInterp = 2000.0626;
    m.dur90 = 0.45;
    m.energy = -3.14159;
    const std::vector<std::optional<analysis::SelectionMeasures>> measures = {m, std::nullopt};
    const std::vector<SelectionBox> boxes = {{1.0, 1.5, 1800.0, 2200.0, "a\tb"}, {2.0, 2.5, 0.0, 10.0, ""}};
    EXPECT_EQ(analysis::SelectionTableText(boxes, measures),
              "Selection\tView\tChannel\tBegin Time (s)\tEnd Time (s)\tLow Freq (Hz)\tHigh Freq (Hz)"
              "\tDelta Time (s)\tDelta Freq (Hz)\tPeak Freq (Hz)\tPeak Time (s)\tPeak Power (dB)"
              "\tCenter Freq (Hz)\tCenter Time (s)\tFreq 5% (Hz)\tFreq 95% (Hz)\tBW 90% (Hz)"
              "\tTime 5% (s)\tTime 95% (s)\tDur 90% (s)\tEnergy (dB)\tAvg Power (dB)\tPeak Freq Interp (Hz)"
              "\tAnnotation\n"
              "1\tSpectrogram 1\t1\t1\t1.5\t1800\t2200\t0.000000\t0.000\t0.000\t0.000000\t0.00\t0.000\t0.000000"
              "\t0.000\t0.000\t0.000\t0.000000\t0.000000\t0.450000\t-3.14\t0.00\t2000.063\ta b\n"
              "2\tSpectrogram 1\t1\t2\t2.5\t0\t10\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\n");
}

TEST(SelectionTable, AnotherToolsTableGivesItsBoxColumnsAndAnnotationWhateverElseItHolds)
{
    // Columns in another order, one of the tool's own, CRLF line ends, and
    // each selection in two views.
    const std::string table =
        "Selection\tView\tChannel\tLow Freq (Hz)\tHigh Freq (Hz)\tBegin Time (s)\tEnd Time (s)\tBegin File"
        "\tAnnotation\r\n"
        "1\tWaveform 1\t1\t100.5\t900\t0.25\t0.75\tx.wav\tcall\r\n"
        "1\tSpectrogram 1\t1\t100.5\t900\t0.25\t0.75\tx.wav\tcall\r\n"
        "2\tSpectrogram 1\t1\t0\t50\t1\t2\tx.wav\r\n";
    // Three rows give two boxes: the two views of selection 1 count once. Columns are found by
    // their header, so 0.25 is the begin time although the low frequency stands before it. The
    // last row ends before its annotation, which then reads as empty, and no carriage return is
    // left in the text.
    EXPECT_EQ(Read(table), (std::vector<SelectionBox>{{0.25, 0.75, 100.5, 900.0, "call"}, {1.0, 2.0, 0.0, 50.0, ""}}));
}

// The missing band becomes 0 to infinity, since the text alone does not tell how high the signal
// reaches. The second label has no text field either and gets an empty annotation.
TEST(SelectionTable, ALabelWithoutItsFrequencyLineSpansTheWholeBand)
{
    EXPECT_EQ(Read("1.000000\t2.500000\tsong\n3\t4\n"),
              (std::vector<SelectionBox>{{1.0, 2.5, 0.0, std::numeric_limits<double>::infinity(), "song"},
                                         {3.0, 4.0, 0.0, std::numeric_limits<double>::infinity(), ""}}));
}

TEST(SelectionTable, TextThatIsNeitherIsRefusedByItsLine)
{
    const struct {
        const char* name;
        const char* text;
        const char* problem;
    } cases[] = {
        {"table without a box column", "Selection\tView\tBegin Time (s)\tEnd Time (s)\tLow Freq (Hz)\n",
         "line 1: the selection table has no column \"High Freq (Hz)\""},
        {"table with a word for a time", "Selection\tBegin Time (s)\tEnd Time (s)\tLow Freq (Hz)\tHigh Freq (Hz)\n"
                                         "1\t0\t1\t0\t10\n\n3\tsoon\t1\t0\t10\n",
         "line 4: \"Begin Time (s)\" is no number: \"soon\""},
        {"table line cut short", "Selection\tBegin Time (s)\tEnd Time (s)\tLow Freq (Hz)\tHigh Freq (Hz)\n1\t0\t1\n",
         "line 2: \"Low Freq (Hz)\" is no number: \"\""},
        {"prose", "hello world\n",
         "line 1: neither a selection table nor labels: a label line is start⇥end⇥label, two numbers first"},
        {"label with one time", "1\tend\tx\n",
         "line 1: neither a selection table nor labels: a label line is start⇥end⇥label, two numbers first"},
        {"frequencies first", "\\\t1\t2\n", "line 1: a frequency line (\\⇥low⇥high) that follows no label"},
        {"frequencies twice", "0\t1\ta\n\\\t1\t2\n\\\t1\t2\n",
         "line 3: a frequency line (\\⇥low⇥high) that follows no label"},
        {"one frequency", "0\t1\ta\n\\\t1\n", "line 2: a frequency line needs \\⇥low⇥high, two numbers"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Problem(c.text), c.problem) << c.name;
}

// Empty text is accepted, not refused: Read would record a failure if no list came back.
TEST(SelectionTable, EmptyTextHoldsNoBoxes)
{
    EXPECT_TRUE(Read("").empty());
}

} // namespace
