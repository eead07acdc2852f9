/*
 * Turns selection boxes into tab-separated text and back, in two layouts: a table with a header
 * row, and label lines where each box takes a time line and a frequency line. Writing appends one
 * row or line pair per box. Reading splits the whole text into lines first, lets the first line
 * choose the layout, and then splits lines into fields. Those lines and fields are views into the
 * caller's text, and characters are copied only when a box or a set entry is made. Reading stops
 * at the first bad line and returns no boxes at all, even if earlier lines were good.
 */
#include "analysis/SelectionTable.h"

#include "analysis/AnalysisTexts.h"
#include "analysis/ShortestNumber.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <set>

namespace analysis {

namespace {

// A line whose first field is exactly this backslash carries the frequencies of the label above
// it. LabelText writes it and ReadLabels compares against it, so both must use the same mark.
constexpr std::string_view kLabelFrequencyMark = "\\";

// std::to_chars ignores the locale, so the point is '.' everywhere. 2.5 with 3 decimals gives
// "2.500".
std::string Fixed(double value, int decimals)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return std::string(text, result.ptr);
}

// An annotation on one line of one cell.
std::string OneCell(std::string_view text)
{
    std::string cell(text);
    // A tab left in would shift the cells after it and a line break would start a new row.
    // Characters are swapped one for one, so a CRLF becomes two blanks.
    std::replace_if(cell.begin(), cell.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return cell;
}

// The measurement columns, in their order, with each one's value and decimals.
struct MeasureColumn {
    const char* name;
    double SelectionMeasures::*value;
    int decimals;
};
// The header loop and the row loop in SelectionTableText both walk this array, which keeps each
// heading above its own values. A new entry here adds both the heading and the cells. ReadTable
// doesn't look these columns up.
constexpr MeasureColumn kMeasureColumns[] = {
    {"Delta Time (s)", &SelectionMeasures::deltaTime, 6},
    {"Delta Freq (Hz)", &SelectionMeasures::deltaFreq, 3},
    {"Peak Freq (Hz)", &SelectionMeasures::peakFreq, 3},
    {"Peak Time (s)", &SelectionMeasures::peakTime, 6},
    {"Peak Power (dB)", &SelectionMeasures::peakPower, 2},
    {"Center Freq (Hz)", &SelectionMeasures::centerFreq, 3},
    {"Center Time (s)", &SelectionMeasures::centerTime, 6},
    {"Freq 5% (Hz)", &SelectionMeasures::freq5, 3},
    {"Freq 95% (Hz)", &SelectionMeasures::freq95, 3},
    {"BW 90% (Hz)", &SelectionMeasures::bw90, 3},
    {"Time 5% (s)", &SelectionMeasures::time5, 6},
    {"Time 95% (s)", &SelectionMeasures::time95, 6},
    {"Dur 90% (s)", &SelectionMeasures::dur90, 6},
    {"Energy (dB)", &SelectionMeasures::energy, 2},
    {"Avg Power (dB)", &SelectionMeasures::avgPower, 2},
    {"Peak Freq Interp (Hz)", &SelectionMeasures::peakFreqInterp, 3},
};
constexpr std::string_view kAnnotation = "Annotation";

// Splits at every tab and keeps empty fields, so "a", tab, tab, "b" gives three fields with the
// middle one empty. Even an empty line gives one empty field, which is why callers may use
// fields[0] unchecked. The views are valid only as long as the text behind the line.
std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos)
            return fields;
        start = tab + 1;
    }
}

// The text's lines without their line ends (LF or CRLF) and without a byte order mark.
std::vector<std::string_view> Lines(std::string_view text)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        // Empty lines are kept, so that an index here plus one is the line number in the text. The
        // readers skip them themselves.
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        // After a final line end nothing is left and the loop stops, so "a\n" is one line, not
        // two.
        text.remove_prefix(end + 1);
    }
    return lines;
}

// Reads a field as a number only if all of it is one. Blanks around it are trimmed first because
// std::from_chars doesn't skip them.
std::optional<double> NumberOf(std::string_view field)
{
    while (!field.empty() && field.front() == ' ')
        field.remove_prefix(1);
    while (!field.empty() && field.back() == ' ')
        field.remove_suffix(1);
    double value = 0.0;
    const auto result = std::from_chars(field.data(), field.data() + field.size(), value);
    // Parsing may stop early without an error: "12 Hz" yields 12 with the end pointer at the
    // blank. Requiring the pointer to reach the field's end refuses such a field.
    if (field.empty() || result.ec != std::errc() || result.ptr != field.data() + field.size())
        return std::nullopt;
    return value;
}

std::string LineError(std::size_t index, const std::string& what, int language)
{
    return Said(AnalysisText::TableLine, language, {std::to_string(index + 1), what});
}

// Finds the columns by their headings, so their order in the table is free. Needs at least one
// line, the header, which ReadSelections makes sure of. One missing box column or one unreadable
// box value fails the whole table.
std::optional<std::vector<SelectionBox>> ReadTable(const std::vector<std::string_view>& lines, int language,
                                                   std::string* error)
{
    const std::vector<std::string_view> header = Fields(lines.front());
    const auto columnOf = [&](std::string_view name) -> std::optional<std::size_t> {
        const auto at = std::find(header.begin(), header.end(), name);
        return at == header.end() ? std::nullopt : std::optional<std::size_t>(at - header.begin());
    };
    // This order must match the first four members of SelectionBox, since values[0] to values[3]
    // fill them by position below.
    constexpr std::array<const char*, 4> kBoxColumns = {"Begin Time (s)", "End Time (s)", "Low Freq (Hz)",
                                                        "High Freq (Hz)"};
    std::array<std::size_t, 4> boxColumn{};
    for (std::size_t i = 0; i < kBoxColumns.size(); ++i) {
        const std::optional<std::size_t> column = columnOf(kBoxColumns[i]);
        if (!column) {
            *error = LineError(0, Said(AnalysisText::TableColumn, language, {kBoxColumns[i]}), language);
            return std::nullopt;
        }
        boxColumn[i] = *column;
    }
    // Unlike the box columns, the annotation may be missing. Its boxes then get an empty note.
    const std::optional<std::size_t> annotation = columnOf(kAnnotation);

    std::vector<SelectionBox> boxes;
    std::set<std::string, std::less<>> selections;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty())
            continue;
        const std::vector<std::string_view> fields = Fields(lines[i]);
        // The first field is the selection number, since the header begins with "Selection". Of
        // two rows numbered 3 only the first gives a box, and the second is passed over before its
        // numbers are read, so a bad value there raises no error.
        if (!selections.emplace(fields[0]).second)
            continue;
        std::array<double, 4> values{};
        for (std::size_t c = 0; c < kBoxColumns.size(); ++c) {
            const std::optional<double> value =
                boxColumn[c] < fields.size() ? NumberOf(fields[boxColumn[c]]) : std::nullopt;
            if (!value) {
                // A row too short to reach the column is reported with an empty field in the
                // message.
                const std::string_view field = boxColumn[c] < fields.size() ? fields[boxColumn[c]] : "";
                *error = LineError(i, Said(AnalysisText::TableNoNumber, language, {kBoxColumns[c], field}), language);
                return std::nullopt;
            }
            values[c] = *value;
        }
        boxes.push_back({values[0], values[1], values[2], values[3],
                         annotation && *annotation < fields.size() ? std::string(fields[*annotation]) : ""});
    }
    return boxes;
}

// Reads label lines one by one, with each frequency line completing the box pushed last. The flag
// frequenciesTaken remembers whether that box still waits for its pair.
std::optional<std::vector<SelectionBox>> ReadLabels(const std::vector<std::string_view>& lines, int language,
                                                    std::string* error)
{
    std::vector<SelectionBox> boxes;
    bool frequenciesTaken = true;   // the last label has its frequencies, or there is none
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty())
            continue;
        const std::vector<std::string_view> fields = Fields(lines[i]);
        if (fields[0] == kLabelFrequencyMark) {
            const std::optional<double> low = fields.size() >= 3 ? NumberOf(fields[1]) : std::nullopt;
            const std::optional<double> high = fields.size() >= 3 ? NumberOf(fields[2]) : std::nullopt;
            // The flag starts true and turns false only after a push, so past this test
            // boxes.back() exists. It also refuses a second frequency line for the same label.
            if (frequenciesTaken || !low || !high) {
                // With no label waiting, the message says so even if the numbers are bad too.
                const AnalysisText why = frequenciesTaken ? AnalysisText::FrequencyAlone : AnalysisText::FrequencyForm;
                *error = LineError(i, Said(why, language), language);
                return std::nullopt;
            }
            boxes.back().low = *low;
            boxes.back().high = *high;
            frequenciesTaken = true;
            continue;
        }
        const std::optional<double> start = fields.size() >= 2 ? NumberOf(fields[0]) : std::nullopt;
        const std::optional<double> end = fields.size() >= 2 ? NumberOf(fields[1]) : std::nullopt;
        if (!start || !end) {
            *error = LineError(i, Said(AnalysisText::NeitherTableNorLabels, language), language);
            return std::nullopt;
        }
        std::string label;
        // Tabs inside a label have split it into several fields, so they are joined again with
        // blanks: "song", tab, "two" becomes "song two".
        for (std::size_t f = 2; f < fields.size(); ++f)
            label += (f > 2 ? " " : "") + std::string(fields[f]);
        // The box starts with the whole band, and a frequency line that follows overwrites both
        // limits.
        boxes.push_back({*start, *end, 0.0, std::numeric_limits<double>::infinity(), std::move(label)});
        frequenciesTaken = false;
    }
    return boxes;
}

} // namespace

std::string SelectionTableText(std::span<const SelectionBox> boxes,
                               std::span<const std::optional<SelectionMeasures>> measures)
{
    std::string text = kSelectionTableHeader;
    for (const MeasureColumn& column : kMeasureColumns)
        text += std::string("\t") + column.name;
    text += "\t" + std::string(kAnnotation) + "\n";
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const SelectionBox& box = boxes[i];
        // These seven cells follow the order of kSelectionTableHeader, and the two must change
        // together.
        text += std::to_string(i + 1) + "\tSpectrogram 1\t1\t" + ShortestNumber(box.begin) + "\t"
            + ShortestNumber(box.end) + "\t" + ShortestNumber(box.low) + "\t" + ShortestNumber(box.high);
        // The measures may be fewer than the boxes. A box without any still gets its tabs, so the
        // annotation stays in its column.
        for (const MeasureColumn& column : kMeasureColumns)
            text += "\t" + (i < measures.size() && measures[i] ? Fixed((*measures[i]).*column.value, column.decimals)
                                                               : std::string());
        text += "\t" + OneCell(box.annotation) + "\n";
    }
    return text;
}

std::string LabelText(std::span<const SelectionBox> boxes)
{
    std::string text;
    for (const SelectionBox& box : boxes)
        text += ShortestNumber(box.begin) + "\t" + ShortestNumber(box.end) + "\t" + OneCell(box.annotation) + "\n"
            + std::string(kLabelFrequencyMark) + "\t" + ShortestNumber(box.low) + "\t" + ShortestNumber(box.high)
            + "\n";
    return text;
}

std::optional<std::vector<SelectionBox>> ReadSelections(std::string_view text, int language, std::string* error)
{
    const std::vector<std::string_view> lines = Lines(text);
    // The test for an empty list comes first because front() needs a line. Empty text therefore
    // goes to ReadLabels and gives an empty list, not an error.
    if (!lines.empty() && lines.front().starts_with("Selection\t"))
        return ReadTable(lines, language, error);
    return ReadLabels(lines, language, error);
}

} // namespace analysis
