#pragma once

#include <cstdint>

namespace drivers {

// The test signal of the simulated devices, in millivolts at the converter.
//
// Per channel: a steady tone with its second harmonic, a second tone whose
// amplitude swells and fades every four seconds, a sweep that climbs from
// near 0 to near the top of the spectrum every eight seconds, and a little
// noise. Frequencies are fractions of the sampling rate, so the picture
// looks the same at every rate; each channel has its own frequencies, sweep
// phase and noise. With 1 mV as the 0 dB reference the tones read 30 to 45 dB,
// the sweep 45 dB and the noise floor about -6 dB per spectral line.
//
// A sample depends only on the channel and its index from the start of the
// acquisition (the noise is a hash of both), so two runs give the same
// samples whatever the block size.
class SignalGenerator {
public:
    // gainFactor scales the signal as an amplifier in front of the converter
    // would; the result is clipped to +-rangeMv like the converter's input.
    SignalGenerator(double rate, double gainFactor, double rangeMv);

    double Sample(int channel, std::int64_t index) const;

private:
    std::int64_t m_sweepPeriod;   // samples of one sweep
    double m_swellStep;           // cycles of the swelling per sample
    double m_gainFactor;
    double m_rangeMv;
};

} // namespace drivers
