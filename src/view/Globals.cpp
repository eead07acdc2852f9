/*
 * Gives the shared run state its idle start values, with 1024-sample halves.
 */
#include "view/Globals.h"

std::atomic<int> g_bRunning{0};
std::atomic<int> g_bBlockReady{0};
std::atomic<int> g_nFillHalf{0};
std::atomic<int> g_nHalfLength{1024};
std::atomic<int> g_nRingPos{0};
std::atomic<std::uint16_t> g_wDataPort{0x300};
std::uint16_t g_wSampleRing[kSampleRingLength];
