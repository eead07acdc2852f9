/*
 * Defines the process-wide run flag, which starts at 0.
 */
#include "view/Globals.h"

std::atomic<int> g_bRunning{0};
