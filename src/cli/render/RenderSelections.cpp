/*
 * Gathers the boxes given on the command line and in a file, and measures them on an analysed
 * signal. TakeSelectionOption fills SelectionOptions one argument at a time, ReadSelectionFile
 * then merges the file's boxes into the same list, and MeasureSelections turns the list into table
 * text, label text and boxes to draw. The file is to be read once, after all arguments are taken:
 * a second call would insert its boxes again.
 */
#include "cli/render/RenderSelections.h"

#include "cli/render/RenderTexts.h"

#include "analysis/SelectionTable.h"
#include "platform/files/FileAccess.h"
#include "platform/text/NumberText.h"

#include <cmath>

namespace {

// A selection table of 100,000 boxes is some 20 MB.
constexpr std::size_t kLargestSelectionFile = 64u << 20;

// Takes exactly four finite numbers, as in 1,1.5,1000,3000. Whether they make a usable box is left
// to BoxProblem, when the signal is known.
std::optional<analysis::SelectionBox> ParseBox(const std::string& value)
{
    double numbers[4];
    std::size_t start = 0;
    for (int n = 0; n < 4; ++n) {
        const std::size_t comma = value.find(',', start);
        // The first three numbers must be followed by a comma and the fourth must not, so both
        // 1,2,3 and 1,2,3,4,5 are refused.
        if ((n < 3) == (comma == std::string::npos))
            return std::nullopt;
        const std::optional<double> number = platform::ParseDouble(std::string_view(value).substr(start, comma - start));
        if (!number || !std::isfinite(*number))
            return std::nullopt;
        numbers[n] = *number;
        start = comma + 1;
    }
    return analysis::SelectionBox{numbers[0], numbers[1], numbers[2], numbers[3], {}};
}

} // namespace

std::optional<bool> TakeSelectionOption(const std::vector<std::string>& args, std::size_t& i,
                                        SelectionOptions& options, int language, std::string* error)
{
    const std::string& arg = args[i];
    if (arg == "--no-boxes") {
        options.drawn = false;
        return true;
    }
    if (arg != "--select" && arg != "--selections" && arg != "--table" && arg != "--labels")
        return std::nullopt;
    if (i + 1 == args.size()) {
        *error = host::Said(host::OwnText::ValueMissing, language, {arg});
        return false;
    }
    // Leaves i on the value, so the caller's own step moves on to the next option.
    const std::string& value = args[++i];
    if (arg == "--select") {
        const std::optional<analysis::SelectionBox> box = ParseBox(value);
        if (!box) {
            *error = Said(RenderText::SelectForm, language, {value});
            return false;
        }
        options.boxes.push_back(*box);
    } else if (arg == "--selections") {
        if (!options.file.empty()) {
            *error = Said(RenderText::OneSelectionFile, language, {options.file, value});
            return false;
        }
        options.file = value;
        // Remembers how many --select boxes came before the file. For --select A --selections F
        // --select B it is 1, and the final order is A, the boxes of F, B.
        options.fileAt = options.boxes.size();
    } else {
        (arg == "--table" ? options.table : options.labels) = value;
    }
    return true;
}

bool ReadSelectionFile(SelectionOptions& options, int language, std::string* error)
{
    if (options.file.empty())
        return true;
    const platform::ReadResult read = platform::ReadRegularFile(options.file, kLargestSelectionFile);
    if (!read.content) {
        *error = Said(RenderText::SelectionsUnread, language,
                      {options.file, read.failure == platform::ReadFailure::TooLarge
                                         ? Said(RenderText::SelectionsTooLarge, language)
                                         : platform::SystemErrorText(read.error)});
        return false;
    }
    std::optional<std::vector<analysis::SelectionBox>> boxes = analysis::ReadSelections(*read.content, language, error);
    // The reason ReadSelections left in *error becomes part of the new text, which is complete
    // before it replaces the old one.
    if (!boxes) {
        *error = Said(RenderText::SelectionsLine, language, {options.file, *error});
        return false;
    }
    options.boxes.insert(options.boxes.begin() + static_cast<std::ptrdiff_t>(options.fileAt), boxes->begin(),
                         boxes->end());
    return true;
}

// Works on a copy of the boxes, so the options stay as given. Boxes are numbered from 1 in the
// merged order, the file's included. A refused box ends the work at once with no table, labels or
// boxes to draw, while one that cannot be measured only adds a message.
MeasuredSelections MeasureSelections(const SelectionOptions& options, const Signal& signal,
                                     std::span<const double> rowHz, int language)
{
    analysis::RowFrequencies rows{};
    // Without chosen rows, row r lies at r times the sample rate over the frame length: with 1024
    // points at 48000 Hz, row 64 is at 3000 Hz. Chosen rows must number at least kLines.
    for (int r = 0; r < kLines; ++r)
        rows[r] = rowHz.empty() ? r * signal.sampleRate / kFrame : rowHz[static_cast<std::size_t>(r)];
    const analysis::MeasuredPicture picture{signal.spectrogram, signal.startSeconds,
                                            signal.samples.m_nHop / signal.sampleRate, rows};
    MeasuredSelections result;
    std::vector<analysis::SelectionBox> boxes = options.boxes;
    std::vector<std::optional<analysis::SelectionMeasures>> measures;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        analysis::SelectionBox& box = boxes[i];
        // A label without frequencies spans the band analysed.
        if (std::isinf(box.high) && box.low == 0.0) {
            // The box is changed in place, so the table, the labels and the picture all get these
            // finite bounds instead of infinity.
            box.low = picture.rowHz[0];
            box.high = picture.TopHz();
        }
        const std::string number = std::to_string(i + 1);
        if (const std::optional<std::string> problem = analysis::BoxProblem(box, picture, language)) {
            result.refusal = Said(RenderText::BoxRefused, language, {number, *problem});
            return result;
        }
        std::string silence;
        // An entry is added even when there are no measures, which keeps measures[i] in step with
        // boxes[i] for the table.
        measures.push_back(analysis::MeasureBox(box, picture, language, &silence));
        if (!measures.back())
            result.messages.push_back(Said(RenderText::BoxNotMeasured, language, {number, silence}));
    }
    if (!options.table.empty())
        result.table = analysis::SelectionTableText(boxes, measures);
    if (!options.labels.empty())
        result.labels = analysis::LabelText(boxes);
    // Comes last because it moves the boxes away, and both texts above read them.
    if (options.drawn)
        result.drawn = std::move(boxes);
    return result;
}
