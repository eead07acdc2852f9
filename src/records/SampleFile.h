#pragma once

#include "state/PictureShape.h"

#include <cstdint>
#include <span>

// The sample file (.sts) of a record: raw samples, no header. A save writes
// 500 frames of 1024 signed 16-bit little-endian values, the samples in mV
// times a scale factor; a load leaves the sample format to the card driver.
inline constexpr int kRecordBlockSamples = 512;   // the parameter file counts blocks of these
inline constexpr int kMaxLoadedBlocks = kSampleCapacity / kRecordBlockSamples;   // more are mapped, not loaded
inline constexpr int kSavedFrameBytes = 2 * kFrame;

// Format code written for a device: 718 for the codes 718, 802 and 803, 668
// for every other.
int SavedFormatCode(int cardType);
// Counts per mV written for a device: 3.2768 for 718, 6.5536 for every other
// code (802 and 803 too, although their records say 718).
double SavedScale(int cardType);

// The stored value of a sample: mV times the scale, truncated toward zero
// and held within the 16-bit range (not wrapped); not-a-number stores 0.
std::int16_t StoredSample(double mv, double scale);

// Frame of 1024 samples as the 2048 bytes of the file.
void EncodeFrame(std::span<const double, kFrame> samples, double scale,
                 unsigned char out[kSavedFrameBytes]);

// Samples a load takes from a record of that many blocks.
int LoadedSampleCount(int blocks);
