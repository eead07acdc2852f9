#pragma once

// Failures on purpose, for tests of the code that records through WaveIn.h.
namespace platform::audio {

enum class WaveInCall {
    GetNumDevs, GetDevCaps, QueryFormat, Open, PrepareHeader, UnprepareHeader, AddBuffer,
    Start, GetPosition, Stop, Reset, Close, GetStartLatency,
};

// The nth call from now (1: the next) fails with kMmError; GetNumDevs
// answers 0 instead. GetPosition counts the waiting calls for the position too. A failed Close still ends the device.
void InjectWaveInFailure(WaveInCall call, int nth = 1);
// While on, the device records nothing: what the server delivers is
// dropped and the position stands still, as if the device had stopped.
void StallWaveInCapture(bool on);
// Takes back every failure not yet due and the stall.
void ClearWaveInFaults();

} // namespace platform::audio
