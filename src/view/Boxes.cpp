// The host's boxes on the picture: drawn over the raster, measured on the
// picture's own analysis, and written and read as the tables other tools
// use.

#include "analysis/AnalysisTexts.h"
#include "analysis/FrequencyRows.h"
#include "analysis/SelectionTable.h"
#include "display/Layout.h"
#include "view/PELView.h"
#include "view/RefusalLanguage.h"

#include "platform/window/Window.h"

#include <cmath>

namespace {

analysis::SelectionBox SelectionBoxOf(const platform::PictureBox& b)
{
    return {b.begin, b.end, b.low, b.high, b.annotation};
}

// Keeps the order and count of the input, so index i here is index i of the host's list;
// MeasureBoxes relies on that to pair results with boxes.
std::vector<analysis::SelectionBox> SelectionBoxesOf(const std::vector<platform::PictureBox>& boxes)
{
    std::vector<analysis::SelectionBox> result;
    result.reserve(boxes.size());
    for (const platform::PictureBox& box : boxes)
        result.push_back(SelectionBoxOf(box));
    return result;
}

// The picture's rows: the analyst's choice's, else line r of the classic
// 1024 points.
analysis::RowFrequencies ViewRows(const CPELView& v)
{
    if (v.m_chosen.rowsChosen)
        return v.m_chosen.rows;
    // The rate is a double, so the product is formed in floating point before the division and no
    // fraction is lost. With a kFrame of 1024 and a rate of 10240 Hz, row 3 lies at 30 Hz.
    analysis::RowFrequencies rows{};
    for (int r = 0; r < kLines; ++r)
        rows[static_cast<std::size_t>(r)] = r * v.m_dSampleRate / kFrame;
    return rows;
}

// Rows give centre frequencies, so the picture's upper edge lies half a row spacing above the last
// one: last rows of 990 and 1000 Hz give 1005 Hz. The spacing is that of the top two rows, since
// chosen rows need not be evenly spaced.
double TopHz(const analysis::RowFrequencies& rows)
{
    return rows[kLines - 1] + 0.5 * (rows[kLines - 1] - rows[kLines - 2]);
}

// The rate and hop tests keep the seconds per column, hop over rate, finite and positive for
// callers that pass this check.
bool HasPicture(const CPELView& v)
{
    return v.m_nDataState > DATA_NONE && g_bRunning.load() == 0 && v.m_dSampleRate > 0.0 && v.m_nHop > 0;
}

} // namespace

void CPELView::SetBoxes(const std::vector<platform::PictureBox>& boxes, int selected)
{
    // The boxes are stored during a run too; only the repaint is held back.
    m_boxes = SelectionBoxesOf(boxes);
    m_nSelectedBox = selected;
    // A run draws no box, and its picture is not drawn again whole.
    if (platform::Window* window = GetWindow(); window && g_bRunning.load() == 0)
        window->Invalidate();
}

std::optional<platform::PictureAxes> CPELView::BoxAxes() const
{
    if (!HasPicture(*this))
        return std::nullopt;
    const display::Layout l = display::ComputeLayout(PictureRect(), false, m_settings.m_bShowTimeDomain != 0);
    // A hop of 512 samples at 51200 Hz makes a column 0.01 s wide. The end below counts kColumns
    // whole widths, so it is the far edge of the last column, not its start.
    const double columnSeconds = m_nHop / m_dSampleRate;
    const analysis::RowFrequencies rows = ViewRows(*this);
    return platform::PictureAxes{.plot = l.plot,
                                 .startSeconds = m_dStartSeconds,
                                 .endSeconds = m_dStartSeconds + kColumns * columnSeconds,
                                 .rowHz = std::vector<double>(rows.begin(), rows.end()),
                                 .topHz = TopHz(rows)};
}

// Gives each box one entry in the measures and one in the problems, in the order given, whether or
// not it could be measured. A refused box has no measures but still goes to the table.
platform::MeasuredBoxes CPELView::MeasureBoxes(const std::vector<platform::PictureBox>& boxes) const
{
    const std::vector<analysis::SelectionBox> measured = SelectionBoxesOf(boxes);
    std::vector<std::optional<analysis::SelectionMeasures>> measures;
    platform::MeasuredBoxes result;
    const analysis::RowFrequencies rows = ViewRows(*this);
    // Built before HasPicture is asked, so a hop of zero has to be allowed for here. Without a
    // picture each box is refused before these values are used.
    const analysis::MeasuredPicture picture{m_dSpectrogram, m_dStartSeconds,
                                            m_nHop > 0 ? m_nHop / m_dSampleRate : 0.0, rows};
    for (const analysis::SelectionBox& box : measured) {
        std::optional<std::string> problem;
        if (!HasPicture(*this))
            problem = analysis::Said(analysis::AnalysisText::NoPictureToMeasure, RefusalLanguage(*this));
        else
            problem = analysis::BoxProblem(box, picture, RefusalLanguage(*this));
        std::string silence;
        // MeasureBox runs only for a box without a problem. What it writes to silence then becomes
        // that box's problem text, which stays empty when it writes nothing.
        measures.push_back(problem ? std::nullopt
                                   : analysis::MeasureBox(box, picture, RefusalLanguage(*this), &silence));
        result.problems.push_back(problem ? *problem : silence);
    }
    result.table = analysis::SelectionTableText(measured, measures);
    return result;
}

std::string CPELView::BoxLabels(const std::vector<platform::PictureBox>& boxes) const
{
    return analysis::LabelText(SelectionBoxesOf(boxes));
}

std::optional<std::vector<platform::PictureBox>> CPELView::ReadBoxes(std::string_view text, std::string* error) const
{
    const std::optional<std::vector<analysis::SelectionBox>> read =
        analysis::ReadSelections(text, RefusalLanguage(*this), error);
    if (!read)
        return std::nullopt;
    const analysis::RowFrequencies rows = ViewRows(*this);
    const double topHz = TopHz(rows);
    std::vector<platform::PictureBox> boxes;
    for (const analysis::SelectionBox& box : *read) {
        // A label without frequencies spans the band analysed.
        const bool wholeBand = std::isinf(box.high) && box.low == 0.0;
        // Only an infinite high edge together with a low of exactly 0 is replaced by the top of
        // the rows. With rows ending at 1005 Hz, 0 to infinity becomes 0 to 1005, while 200 to 800
        // passes unchanged.
        boxes.push_back({box.begin, box.end, box.low, wholeBand ? topHz : box.high, box.annotation});
    }
    return boxes;
}
