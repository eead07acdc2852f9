/*
 * Turns samples in mV into the bytes a save stores, and bounds how many samples a load takes.
 */
#include "records/SampleFile.h"

#include <cmath>
#include <limits>

int SavedFormatCode(int cardType)
{
    return cardType == 718 || cardType == 802 || cardType == 803 ? 718 : 668;
}

double SavedScale(int cardType)
{
    return cardType == 718 ? 3.2768 : 6.5536;
}

std::int16_t StoredSample(double mv, double scale)
{
    using Limits = std::numeric_limits<std::int16_t>;
    const double value = std::trunc(mv * scale);
    if (std::isnan(value))
        return 0;
    // Limits are tested before the cast, since converting an out-of-range double is undefined. At
    // scale 6.5536, 6000 mV gives 39321 and is stored as 32767; infinities end here too.
    if (value >= Limits::max())
        return Limits::max();
    if (value <= Limits::min())
        return Limits::min();
    return static_cast<std::int16_t>(value);
}

void EncodeFrame(std::span<const double, kFrame> samples, double scale,
                 unsigned char out[kSavedFrameBytes])
{
    for (int i = 0; i < kFrame; ++i) {
        // Unsigned, so the shift brings in no sign bits: -2 becomes FE FF, low byte first.
        const auto word = static_cast<std::uint16_t>(StoredSample(samples[i], scale));
        out[2 * i] = static_cast<unsigned char>(word);
        out[2 * i + 1] = static_cast<unsigned char>(word >> 8);
    }
}

int LoadedSampleCount(int blocks)
{
    // Compared before multiplying, so a huge block count cannot overflow.
    return blocks <= kMaxLoadedBlocks ? blocks * kRecordBlockSamples
                                      : kMaxLoadedBlocks * kRecordBlockSamples;
}
