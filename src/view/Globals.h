#pragma once

#include <atomic>

// Values of CPELView::m_nDataState.
inline constexpr int DATA_NONE = 140;   // nothing to draw; clicks ignored
inline constexpr int DATA_READY = 141;  // a run was started or a record loaded

// 1 while an acquisition run is going, one per process: the run loop, the
// A/D card's interrupt side and every handler that must not run meanwhile
// read it, so every access goes to memory.
extern std::atomic<int> g_bRunning;
