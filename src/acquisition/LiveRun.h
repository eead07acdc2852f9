#pragma once

#include "platform/Geometry.h"

#include <cstdint>

// What a live run fixes at its start and every block uses: the dB
// reference and the window's geometry, from the client rectangle R at the
// start (integer arithmetic, divisions truncating).
struct LiveRun {
    double ref = 0.0;            // the amplitude that reads 0 dB, mV
    platform::Rect client;       // R
    platform::Rect plot;         // P
    platform::Rect panel;        // T, the time panel; empty when it is off
    bool timePanel = false;
    int plotWidth = 0;           // W
    int deviceCode = 0;
    std::int64_t blocks = 0;     // processed so far
};

inline LiveRun MakeLiveRun(const platform::Rect& r, bool timePanel, double ref, int deviceCode)
{
    LiveRun run;
    run.ref = ref;
    run.client = r;
    run.timePanel = timePanel;
    run.deviceCode = deviceCode;
    const int split = r.top + 4 * (r.bottom - r.top) / 5;
    run.plot = {r.left + 60, r.top + 50, r.right - 60, timePanel ? split - 50 : r.bottom - 50};
    if (timePanel)
        run.panel = {r.left + 60, split, r.right - 61, r.bottom - 50};
    run.plotWidth = run.plot.right - run.plot.left;
    return run;
}
