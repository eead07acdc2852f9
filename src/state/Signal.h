#pragma once

#include "platform/speed/LargeMemory.h"
#include "state/SampleBuffer.h"
#include "state/SpectrogramMatrix.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

// One signal and its analysis, as a load or a run leaves it: the samples
// with their ring, the spectrogram, each column's sample extremes (which a
// run draws as the envelope), and what the scales and the readout need.
// The analysis window holds one, and batch pictures load one each. Large
// (about 5.7 MB): made on the heap, in huge pages where the system has them.
struct Signal {
    SampleBuffer samples;
    SpectrogramMatrix spectrogram;
    static constexpr int kExtremeSlots = 550;
    double columnMax[kExtremeSlots] = {};
    double columnMin[kExtremeSlots] = {};
    double sampleRate = 0.0;
    double startSeconds = 0.0;   // where the time scales start
    char unit[100] = {};         // the readout's unit, GBK, ends with a zero
    double reference = 1.0;      // the amplitude that reads 0 dB, in mV
    int sampleCount = 0;         // the samples loaded from sample 0 of the buffer

    std::string_view Unit() const { return {unit, strnlen(unit, sizeof unit)}; }
    // A unit longer than the field keeps what fits.
    void SetUnit(std::string_view gbk)
    {
        const std::size_t n = std::min(gbk.size(), sizeof unit - 1);
        std::memcpy(unit, gbk.data(), n);
        unit[n] = '\0';
    }

    // A signal of no samples, each field as its initialiser says. Made with
    // `new Signal`, which runs the initialisers alone: make_unique<Signal>()
    // value-initialises, which clears all 5.7 MB before the initialisers
    // clear them again (one WAV to PNG: 6.2 of 156 million instructions).
    static std::unique_ptr<Signal> Fresh() { return std::unique_ptr<Signal>(new Signal); }

    static void* operator new(std::size_t bytes) { return platform::AllocateLarge(bytes); }
    static void operator delete(void* memory, std::size_t bytes) noexcept { platform::FreeLarge(memory, bytes); }
};
