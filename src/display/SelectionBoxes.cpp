#include "display/SelectionBoxes.h"

#include <algorithm>

namespace display {

namespace {

// As many characters of an annotation as a box shows beside its number.
constexpr int kAnnotationCharacters = 8;

// Row r's centre: the input's, or line r of the classic 1024 points.
double RowHz(const PictureInput& in, int r)
{
    return in.params.rowHz.empty() ? r * in.params.sampleRate / kFrame : in.params.rowHz[static_cast<std::size_t>(r)];
}

// Where a frequency falls in rows, linear between the two rows around it.
double RowAt(const PictureInput& in, double hz)
{
    if (hz <= RowHz(in, 0))
        return (hz - RowHz(in, 0)) / (RowHz(in, 1) - RowHz(in, 0));
    for (int r = 1; r < kLines; ++r)
        if (hz <= RowHz(in, r))
            return r - 1 + (hz - RowHz(in, r - 1)) / (RowHz(in, r) - RowHz(in, r - 1));
    return kLines - 1 + (hz - RowHz(in, kLines - 1)) / (RowHz(in, kLines - 1) - RowHz(in, kLines - 2));
}

// The first characters of UTF-8 text.
std::string_view Beginning(std::string_view text, int characters)
{
    std::size_t at = 0;
    for (int n = 0; at < text.size() && n < characters; ++n)
        for (++at; at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;)
            ++at;
    return text.substr(0, at);
}

} // namespace

void DrawSelectionBoxes(platform::DrawContext& dc, const PictureInput& in, const platform::Pen& pen)
{
    const Layout& l = in.params.layout;
    const platform::Rect& p = l.plot;
    const double columnSeconds = in.params.hop / in.params.sampleRate;
    const auto x = [&](double seconds) {
        const double column = (seconds - in.params.startSeconds) / columnSeconds;
        return std::clamp(p.left + TruncToInt(l.w * column * kColumnScale), p.left, p.right);
    };
    // A row's centre is drawn where the raster has the row's bottom edge.
    const auto y = [&](double hz) {
        return std::clamp(p.bottom - TruncToInt(l.h * RowAt(in, hz) * kLineScale), p.top, p.bottom);
    };
    const platform::Pen previousPen = dc.SelectPen(pen);
    const platform::ColorRef previousText = dc.TextColor();
    dc.SetTextColor(pen.color);
    const double endSeconds = in.params.startSeconds + kColumns * columnSeconds;
    for (std::size_t i = 0; i < in.params.boxes.size(); ++i) {
        const analysis::SelectionBox& box = in.params.boxes[i];
        // A box of another stretch of the file, or of another band, is not shown as a sliver at the edge.
        if (box.end <= in.params.startSeconds || box.begin >= endSeconds || box.high <= RowHz(in, 0)
            || box.low > RowHz(in, kLines - 1))
            continue;
        const int left = x(box.begin), right = x(box.end);
        const int top = y(box.high), bottom = y(box.low);
        const int inset = static_cast<int>(i) == in.params.selectedBox ? 2 : 1;
        for (int d = 0; d < inset; ++d) {
            dc.MoveTo(left + d, bottom - d);
            dc.LineTo(left + d, top + d);
            dc.LineTo(right - d, top + d);
            dc.LineTo(right - d, bottom - d);
            dc.LineTo(left + d, bottom - d);
        }
        std::string label = std::to_string(i + 1);
        if (!box.annotation.empty())
            label += " " + std::string(Beginning(box.annotation, kAnnotationCharacters));
        dc.TextOut(left + 2, top + 2, label);
    }
    dc.SetTextColor(previousText);
    dc.SelectPen(previousPen);
}

} // namespace display
