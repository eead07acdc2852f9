// A stretch taken from later in a file: the time scale and the readout
// count from its start.

#include "DisplayFixture.h"

namespace {

class StartTime : public DisplayTest {};

TEST_F(StartTime, TimeScaleCountsFromTheStretchsStart)
{
    FillPattern();
    view->m_dSampleRate = 50000.0;
    view->m_dStartSeconds = 2.5;
    // The picture must be taken after the rate and the start are set, since the label and readout
    // checks below look at this one surface.
    const platform::Bitmap s = FreshPaint();
    const auto font = ScreenFont();

    const std::string first = "2.500S";
    EXPECT_TRUE(HoldsText(s, 60 - font->TextWidth(first) / 2, 467, first, kText, kBackground, font));
    for (int i = 1; i <= 10; ++i) {
        // Labels stand 50 columns apart and a column is 1024 samples, so a step is 51200 / 50000 =
        // 1.024 s: label 1 is for 2.5 + 1.024 = 3.524 s, centred at x 110.
        const std::string label = display::SecondsLabel(2.5 + 1024.0 * i * 50.0 / 50000.0);
        EXPECT_TRUE(HoldsText(s, 50 * i + 60 - font->TextWidth(label) / 2, 467, label, kText, kBackground, font))
            << label;
    }
    const std::string readout = display::ReadoutText(250, 203, 1024, 50000.0, PatternDb(250, 203),
                                                     "\xA6\xCC" "Pa", 2.5);
    EXPECT_NE(readout.find("t =7.620s"), std::string::npos) << readout;   // 2.5 + 250 x 1024 / 50000
    EXPECT_TRUE(HoldsText(s, 60, 20, readout, kText, kBackground, font));
}

} // namespace
