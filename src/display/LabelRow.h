#pragma once

#include "platform/gfx/DrawContext.h"

#include <climits>
#include <string>

namespace display {

// One row of scale labels, written left to right at one height. A label
// that would come closer to the last one written than half a space is left
// out, so that a narrow picture keeps the labels it has room for, each of
// them readable. Labels that merely touch read as one word; half a space
// still parts them where the tick intervals are as wide as at the default
// size or on the printed page, so there every label stands where its scale
// puts it.
class LabelRow {
public:
    LabelRow(platform::DrawContext& dc, int y);

    void WriteAt(int left, const std::string& text);
    void WriteCentred(int centre, const std::string& text);

private:
    platform::DrawContext& m_dc;
    int m_y;
    int m_gap;              // least room between two labels, logical units
    int m_free = INT_MIN;   // where the next label may start
};

} // namespace display
