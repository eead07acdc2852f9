#pragma once

#include <atomic>
#include <cstdint>

// Values of CPELView::m_nDataState.
inline constexpr int DATA_NONE = 140;   // nothing to draw; clicks ignored
inline constexpr int DATA_READY = 141;  // a run was started or a record loaded

// Shared between the run loop and the A/D card's interrupt side, one set per
// process. Each flag is a word one side sets and the other polls, so every
// access goes to memory.
extern std::atomic<int> g_bRunning;     // 1 while an acquisition run is going
extern std::atomic<int> g_bBlockReady;  // a half of the sample ring is full
extern std::atomic<int> g_nFillHalf;    // the half the interrupt side fills
extern std::atomic<int> g_nHalfLength;  // samples per half of the ring
extern std::atomic<int> g_nRingPos;     // next write index into g_wSampleRing
extern std::atomic<std::uint16_t> g_wDataPort;  // port the interrupt side reads
inline constexpr int kSampleRingLength = 2 * 1024;
extern std::uint16_t g_wSampleRing[kSampleRingLength];
