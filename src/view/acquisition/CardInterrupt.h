#pragma once

#include "drivers/HardwareKit.h"

#include <atomic>
#include <cstdint>

// Shared between the run and the A/D card's interrupt side, one set per
// process. Each flag is a word one side sets and the other polls, so every
// access goes to memory.
extern std::atomic<int> g_bBlockReady;  // a half of the sample ring is full
extern std::atomic<int> g_nFillHalf;    // the half the interrupt side fills
extern std::atomic<int> g_nHalfLength;  // samples per half of the ring
extern std::atomic<int> g_nRingPos;     // next write index into g_wSampleRing
extern std::atomic<std::uint16_t> g_wDataPort;  // port the interrupt side reads
inline constexpr int kSampleRingLength = 2 * 1024;
extern std::uint16_t g_wSampleRing[kSampleRingLength];

// The A/D card's interrupt handler, which the hardware-access kit calls once
// per conversion on its own thread: it files the 12-bit code in the ring of
// two halves and raises g_bBlockReady when a half is full, which publishes
// the half's codes to the run and wakes it. If the run has not taken the
// previous half by then, or is still copying it, the handler would next
// write over what the run reads: it stops the card, clears g_bRunning and
// raises g_bOverrun; the run shows the message on the user-interface thread.
// It touches only the shared globals and the kit.
void OnCardInterrupt();

// The kit the handler reads the card through, set before it is installed.
extern std::atomic<drivers::HardwareKit*> g_pCardKit;
// Set by the handler on an overrun; the run clears it at its start.
extern std::atomic<int> g_bOverrun;
// 1 while the run copies a half out of the ring, from before it clears
// g_bBlockReady until the copy is done.
extern std::atomic<int> g_bTakingHalf;
