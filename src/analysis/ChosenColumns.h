#pragma once

#include "analysis/AnalysisChoice.h"
#include "state/SpectrogramMatrix.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// The 500 columns of the analyst's choice: frames of any length and hop,
// transformed by FFTW (RealTransform), mapped to the 407 rows of the chosen
// scale, in the chosen level with the weighting and the calibration.
namespace analysis {

// What the columns of one signal are made with, settled before the first.
class ChosenAnalysis {
public:
    // ref is the amplitude that reads 0 dB (the unit's for db and psd,
    // full scale for dbfs); calibration may be null.
    ChosenAnalysis(const AnalysisChoice& choice, double sampleRate, FrequencyEnds ends, int hop, double ref,
                   const Calibration* calibration);

    int Hop() const { return m_hop; }
    // Samples from the first frame's start to the last frame's end.
    std::int64_t Span() const { return static_cast<std::int64_t>(kColumns - 1) * m_hop + m_frame; }
    const RowFrequencies& Rows() const { return m_centres; }

    // Column k from the frame at k * hop of samples (those past its end as
    // zeros); every column, shared out to the threads the caller may use.
    void Compute(std::span<const double> samples, SpectrogramMatrix& out) const;
    // Column k alone, in the caller's frame of fft samples and power of
    // fft / 2 + 1 bins (a live run's block: its samples, k = 0).
    void Column(std::span<const double> samples, int k, std::vector<double>& frame, std::vector<double>& power,
                SpectrogramMatrix::ColumnSpan out) const;

private:

    int m_fft;
    int m_frame;
    int m_hop;
    std::vector<double> m_weights;   // empty: rectangular
    std::vector<double> m_binScale;  // what turns |X[k]|^2 into the bin's power re ref^2
    RowFrequencies m_centres;
    std::vector<RowSource> m_sources;
    std::array<double, kLines> m_correction;   // weighting minus calibration, dB
    std::array<bool, kLines> m_silenced;       // a weighting that takes all (0 Hz)
};

// The hop of the frames spread evenly over `available` samples, as the
// classic picture spreads them (SpreadHop), for frames of `frame`.
int SpreadHopOf(int frame, std::int64_t available);

} // namespace analysis
