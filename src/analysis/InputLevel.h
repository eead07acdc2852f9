#pragma once

#include "platform/window/Ui.h"

#include <cstdint>
#include <span>

namespace analysis {

// The level of a block of 16-bit samples, full scale 32768: a sine that
// just reaches it has its peak at 0 dBFS and its RMS at -3.01 dBFS. A
// sample at -32768 or 32767 counts as clipped.
platform::InputLevel LevelOf16Bit(std::span<const std::int16_t> block);

} // namespace analysis
