/*
 * Measures each label to set where the next may start and drops any label beginning left of that
 * limit, so calls must run left to right.
 */
#include "display/LabelRow.h"

namespace display {

LabelRow::LabelRow(platform::DrawContext& dc, int y)
    : m_dc(dc)
    , m_y(y)
    , m_gap(dc.GetTextWidth(" ") / 2)
{
}

void LabelRow::WriteAt(int left, const std::string& text)
{
    if (left < m_free)
        return;
    m_dc.TextOut(left, m_y, text);
    m_free = left + m_dc.GetTextWidth(text) + m_gap;
}

void LabelRow::WriteCentred(int centre, const std::string& text)
{
    WriteAt(centre - m_dc.GetTextWidth(text) / 2, text);
}

} // namespace display
