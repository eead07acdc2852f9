/*
 * Turns samples into the picture's columns of levels. The constructor works out all that does not
 * depend on the samples: the window's weights, the scale of each bin, the bins behind each row and
 * each row's correction. Column then cuts out a frame, weights it, transforms it and reads the
 * rows from the bins' powers. Compute shares the columns out among threads, which works because
 * Column changes no member and writes only to what it is handed.
 */
#include "analysis/ChosenColumns.h"

#include "analysis/RealTransform.h"
#include "platform/speed/ParallelParts.h"

#include <algorithm>
#include <cmath>

namespace analysis {

ChosenAnalysis::ChosenAnalysis(const AnalysisChoice& choice, double sampleRate, FrequencyEnds ends, int hop,
                               double ref, const Calibration* calibration)
    : m_fft(choice.fft), m_frame(choice.Frame()), m_hop(hop), m_weights(WindowWeightsOf(choice.window, m_frame)),
      m_centres(RowCentres(choice.scale, ends.fmin, ends.fmax)),
      m_sources(RowSources(choice.scale, ends.fmin, ends.fmax, sampleRate / m_fft, m_fft / 2))
{
    // A bin's amplitude is 2 |X| / frame (the mean, bin 0, |X| / frame), as
    // the classic transform scales it; the density is one-sided, 2 |X|^2
    // over fs times the window's energy (bins 0 and fft/2 once), so that
    // white noise of variance s^2 reads 2 s^2 / fs.
    double energy = 0.0;
    for (int t = 0; t < m_frame; ++t)
        energy += m_weights.empty() ? 1.0 : m_weights[t] * m_weights[t];
    m_binScale.resize(static_cast<std::size_t>(m_fft / 2 + 1));
    for (int k = 0; k <= m_fft / 2; ++k) {
        const bool edge = k == 0 || k == m_fft / 2;
        const double amplitude = (k == 0 ? 1.0 : 2.0) / m_frame;
        const double scale = choice.level == LevelKind::Psd ? (edge ? 1.0 : 2.0) / (sampleRate * energy)
                                                            : amplitude * amplitude;
        m_binScale[k] = scale / (ref * ref);
    }
    for (int r = 0; r < kLines; ++r) {
        const std::optional<double> weighting = WeightingDb(choice.weighting, m_centres[r]);
        m_silenced[r] = !weighting;
        m_correction[r] = weighting.value_or(0.0) - (calibration ? calibration->DeviationDb(m_centres[r]) : 0.0);
    }
}

void ChosenAnalysis::Compute(std::span<const double> samples, SpectrogramMatrix& out) const
{
    platform::ForEachPart(kColumns, platform::WorkThreads(), [&](int begin, int end) {
        // Each part has its own buffers, reused from column to column, so no two parts write to
        // the same frame.
        std::vector<double> frame(static_cast<std::size_t>(m_fft));
        std::vector<double> power(static_cast<std::size_t>(m_fft / 2 + 1));
        for (int k = begin; k < end; ++k)
            Column(samples, k, frame, power, out.Column(k));
    });
}

namespace {

double LevelOf(double power) { return power == 0.0 ? kNoSignalDb : 10.0 * std::log10(power); }

} // namespace

void ChosenAnalysis::Column(std::span<const double> samples, int k, std::vector<double>& frame,
                            std::vector<double>& power, SpectrogramMatrix::ColumnSpan out) const
{
    // Widened before the product: column 499 at a hop of 5000000 starts beyond the range of a
    // 32-bit int.
    const std::int64_t start = static_cast<std::int64_t>(k) * m_hop;
    const std::int64_t there = std::clamp<std::int64_t>(static_cast<std::int64_t>(samples.size()) - start, 0, m_frame);
    // The buffer still holds the previous column; what stays zero afterwards is the padding up to
    // fft and any samples missing at the end.
    std::fill(frame.begin(), frame.end(), 0.0);
    std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(std::min<std::int64_t>(start, samples.size())), there,
                frame.begin());
    for (std::size_t t = 0; t < m_weights.size(); ++t)
        frame[t] *= m_weights[t];

    const std::span<const std::complex<double>> spectrum = RealSpectrum(frame);
    for (std::size_t b = 0; b < power.size(); ++b)
        power[b] = std::norm(spectrum[b]) * m_binScale[b];

    for (int r = 0; r < kLines; ++r) {
        const RowSource& source = m_sources[r];
        double level;
        // A row that covers bins takes the strongest, so a narrow peak is not averaged away. One
        // that falls between bins is interpolated in dB: at 3.25, between -40 and -20, it reads
        // -35.
        if (source.first <= source.last) {
            level = LevelOf(*std::max_element(power.begin() + source.first, power.begin() + source.last + 1));
        } else {
            const int below = static_cast<int>(source.at);
            const int above = std::min(below + 1, static_cast<int>(power.size()) - 1);
            const double low = LevelOf(power[below]);
            level = low + (source.at - below) * (LevelOf(power[above]) - low);
        }
        // A row without signal must keep exactly kNoSignalDb; a correction would make it look like
        // a measured level.
        out[r] = m_silenced[r] ? kNoSignalDb : level == kNoSignalDb ? level : level + m_correction[r];
    }
}

// Rounding down keeps the last frame inside: 441000 samples and a frame of 1024 give 439976 / 499
// = 881, and 499 * 881 + 1024 is 440643. Fewer samples than a frame give 0, so each column starts
// at the first sample.
int SpreadHopOf(int frame, std::int64_t available)
{
    return available >= frame ? static_cast<int>((available - frame) / (kColumns - 1)) : 0;
}

} // namespace analysis
