#pragma once

#include "view/PELView.h"

namespace bench {

// A full picture to draw: every cell between 20 and 80 dB, samples inside
// the trace's range, the time panel on.
inline void FillPicture(CPELView& v)
{
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kLines; ++r)
            v.m_dSpectrogram.At(c, r) = 20.0 + 60.0 * ((c * 7 + r * 3) % 101) / 100.0;
    for (int i = 0; i < kSampleCapacity; ++i)
        v.m_dSamples.All()[i] = 100.0 * ((i * 37) % 200 - 100) / 100.0;
    v.m_settings.m_bShowTimeDomain = 1;
    v.m_nDataState = DATA_READY;
}

} // namespace bench
