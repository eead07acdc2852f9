/*
 * Covers the two text forms of a spectrogram: the whole matrix as CSV and the cursor's column as
 * tab-separated text. The CSV is split back into records and fields, whose times, frequencies and
 * levels are compared with values computed from the sample rate, the hop and the start time. The
 * cursor text is taken from the view itself and depends on the interface language and the cursor
 * column. Both need a filled matrix, so the fixtures open a view and the tests or the fixture fill
 * it with a known formula.
 */
#include "export/MatrixCsv.h"

#include "support/WindowedView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <locale>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Records at CRLF, fields at commas (the file quotes nothing).
Rows Parse(const std::string& csv)
{
    Rows rows;
    std::size_t at = 0;
    while (at < csv.size()) {
        const std::size_t end = csv.find("\r\n", at);
        if (end == std::string::npos) {
            // Marks the test as failed and goes on to return what was read so far; a fatal
            // assertion is not possible in a function that returns a value.
            ADD_FAILURE() << "last record without CRLF";
            break;
        }
        std::vector<std::string> fields;
        std::size_t field = at;
        // Stops at the first comma beyond the record. When no comma is left, find gives npos,
        // which is larger than end and stops the loop too. The rest of the record is the last
        // field, even if it is empty.
        for (std::size_t comma; (comma = csv.find(',', field)) < end; field = comma + 1)
            fields.push_back(csv.substr(field, comma - field));
        fields.push_back(csv.substr(field, end - field));
        rows.push_back(std::move(fields));
        at = end + 2;
    }
    return rows;
}

double Number(const std::string& text)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The number has to use up the whole field; trailing characters would otherwise be dropped
    // unseen.
    EXPECT_EQ(*end, '\0') << '"' << text << '"';
    return value;
}

class SpectrogramCsvTest : public ::testing::Test, protected WindowedView {
protected:
    SpectrogramCsvTest()
    {
        Open();
        Fill([](int c, int r) { return -100.0 + 0.37 * c - 0.213 * r + 0.0049; });
        view->m_dSampleRate = 50000.0;
        view->m_nHop = 1024;
    }

    std::string Csv() const
    {
        return SpectrogramCsv(view->m_dSpectrogram, view->m_nHop, view->m_dSampleRate, view->m_dStartSeconds);
    }
};

// One header and 500 columns make 501 records; a time or corner field and 407 lines make 408
// fields. The last frequency is 406 x 48.828125 = 19824.21875 Hz and the last time 499 x 0.02048 =
// 10.21952 s, both written without rounding.
TEST_F(SpectrogramCsvTest, HasAHeaderAnd500RowsOf408Fields)
{
    const Rows rows = Parse(Csv());
    ASSERT_EQ(rows.size(), 501u);
    for (std::size_t i = 0; i < rows.size(); ++i)
        ASSERT_EQ(rows[i].size(), 408u) << "row " << i;

    // Line j is j x 50000 / 1024 Hz; column k starts k x 1024 / 50000 s in.
    EXPECT_EQ(rows[0][1], "0");
    EXPECT_EQ(rows[0][2], "48.828125");
    EXPECT_EQ(rows[0][407], "19824.21875");
    EXPECT_EQ(rows[1][0], "0");
    EXPECT_EQ(rows[2][0], "0.02048");
    EXPECT_EQ(rows[500][0], "10.21952");
}

TEST_F(SpectrogramCsvTest, LevelsAreTheMatrixsToTwoDecimals)
{
    view->m_dSpectrogram.At(0, 0) = kNoSignalDb;
    view->m_dSpectrogram.At(0, 1) = 36.92256;
    const Rows rows = Parse(Csv());
    ASSERT_EQ(rows.size(), 501u);
    EXPECT_EQ(rows[1][1], "-100.00");
    EXPECT_EQ(rows[1][2], "36.92");

    for (int k = 0; k < kColumns; ++k)
        for (int j = 0; j < kLines; ++j) {
            const std::string& field = rows[k + 1][j + 1];
            ASSERT_EQ(field.size() - field.find('.'), 3u) << field;
            // Half a unit of the second decimal is the most that rounding can move a level; the
            // 1e-9 leaves room for floating-point error.
            ASSERT_NEAR(Number(field), view->m_dSpectrogram.At(k, j), 0.005 + 1e-9)
                << "column " << k << ", line " << j;
        }
}

TEST_F(SpectrogramCsvTest, TimesOfAStretchCountFromItsStart)
{
    view->m_dStartSeconds = 2.5;
    view->m_nHop = 510;
    const Rows rows = Parse(Csv());
    ASSERT_EQ(rows.size(), 501u);
    EXPECT_EQ(rows[1][0], "2.5");
    EXPECT_EQ(rows[2][0], "2.5102");   // 2.5 + 510 / 50000
}

// An overview of a day at 48 kHz: a column stands for 8294400 samples.
TEST_F(SpectrogramCsvTest, TimesOfADayLongOverviewRunToItsEnd)
{
    view->m_dSampleRate = 48000.0;
    view->m_nHop = 8294400;
    const Rows rows = Parse(Csv());
    ASSERT_EQ(rows.size(), 501u);
    // 8294400 / 48000 = 172.8 s per column, and 500 such columns make the 86400 s of a day.
    EXPECT_EQ(rows[2][0], "172.8");
    EXPECT_EQ(rows[500][0], "86227.2");   // 499 x 172.8 s
}

// A decimal comma in the program's locale changes nothing.
struct CommaDecimals : std::numpunct<char> {
    // Under these rules a stream that follows the global locale would print 19824.21875 as
    // 19.824,21875, and the comma would split the field in two.
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST_F(SpectrogramCsvTest, IsTheSameInAnyLocale)
{
    const std::string plain = Csv();
    // The locale takes over the new facet and deletes it with its last user. The previous global
    // locale is kept and restored before the comparison, so later tests do not inherit the commas.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    const std::string underCommas = Csv();
    std::locale::global(previous);
    EXPECT_TRUE(underCommas == plain);
}

} // namespace

namespace {

class CursorSpectrumText : public ::testing::Test, protected WindowedView {
protected:
    CursorSpectrumText() { Open(); }
};

TEST_F(CursorSpectrumText, HasItsHeaderInTheInterfaceLanguage)
{
    // The level does not matter, but there has to be data: without it the text is empty and has no
    // header.
    Fill([](int, int) { return 10.0; });
    const auto header = [this] {
        // Fetches the text afresh at each call, so a change of language shows in the next one.
        const std::string text = view->SelectionText();
        return text.substr(0, text.find('\n'));
    };
    host.SetInterfaceLanguage(1);
    EXPECT_EQ(header(), "frequency (Hz)\tlevel (dB)");
    host.SetInterfaceLanguage(0);
    EXPECT_EQ(header(), "频率 (Hz)\t电平 (dB)");
}

TEST_F(CursorSpectrumText, IsTheCursorColumnAsFrequencyAndLevelPerLine)
{
    Fill([](int c, int r) { return c == 120 ? 10.0 + 0.25 * r : -100.0; });
    view->m_dSampleRate = 51200.0;
    view->m_nCursorCol = 120;

    const std::string text = view->SelectionText();

    std::vector<std::string> lines;
    // Counts a line when its newline is found, so an unterminated last line would be missing from
    // the 408.
    for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(text.substr(at, end - at));
    ASSERT_EQ(lines.size(), 408u);
    EXPECT_EQ(lines[0], "频率 (Hz)\t电平 (dB)");   // the Chinese interface's
    EXPECT_EQ(lines[1], "0\t10.00");
    EXPECT_EQ(lines[2], "50\t10.25");          // 51200 / 1024 Hz per line
    EXPECT_EQ(lines[407], "20300\t111.50");    // line 406
    EXPECT_EQ(text.back(), '\n');
}

TEST_F(CursorSpectrumText, IsEmptyWithoutData)
{
    EXPECT_EQ(view->SelectionText(), "");
}

} // namespace
