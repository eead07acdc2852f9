#pragma once

#include "platform/audio/WaveInFaults.h"

#include <atomic>

// The wave-input layer's side of WaveInFaults.h.
namespace platform::audio {

// Whether this call of that kind is to fail; counts the call.
bool FailureDue(WaveInCall call);
// Whether the capture is to drop what it gets.
bool CaptureStalled();

} // namespace platform::audio
