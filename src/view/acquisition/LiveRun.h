#pragma once

#include "display/Layout.h"
#include "platform/gfx/Geometry.h"
#include "platform/window/Ui.h"

#include <cstdint>
#include <optional>

// What a live run fixes at its start and every block uses: the dB
// reference and the window's layout, from the client rectangle at the start.
struct LiveRun {
    double ref = 0.0;            // the amplitude that reads 0 dB, mV
    display::Layout layout;      // the screen layout of the client rectangle
    platform::Rect panel;        // the time panel's scroll area; empty when it is off
    bool timePanel = false;
    int deviceCode = 0;
    std::int64_t blocks = 0;     // processed so far
    std::optional<platform::InputLevel> inputLevel;   // of the newest block, where the device tells it
    std::int64_t lostBlocks = 0; // of samples the device dropped, rounded up
};

inline LiveRun MakeLiveRun(const platform::Rect& r, bool timePanel, double ref, int deviceCode)
{
    LiveRun run;
    run.ref = ref;
    run.layout = display::ComputeLayout(r, false, timePanel);
    run.timePanel = timePanel;
    run.deviceCode = deviceCode;
    if (timePanel)
        run.panel = run.layout.PanelScrollArea();
    return run;
}
