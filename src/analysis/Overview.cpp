/*
 * Lays out the frames of each overview column, turns a frame into line powers and sums up a
 * column's powers in dB. FrameCount and FrameStart say which samples to transform, Compute gives
 * their powers, and ColumnSummary gathers these until Finish writes the levels. The powers Compute
 * returns lie in its own object and are overwritten by its next call, so they must be added or
 * copied first.
 */
#include "analysis/Overview.h"

#include "analysis/ChosenColumns.h"
#include "analysis/Columns.h"
#include "analysis/RealTransform.h"

#include <algorithm>
#include <cmath>

namespace analysis {

OverviewFrames::OverviewFrames(std::int64_t total, int frame)
    : m_total(total), m_frame(frame),
      m_hop(total >= std::int64_t{kColumns} * frame ? static_cast<int>(total / kColumns)
                                                     : SpreadHopOf(frame, total)),
      m_oneFramePerColumn(total < std::int64_t{kColumns} * frame)
{
}

std::int64_t OverviewFrames::Length(int column) const
{
    return column == kColumns - 1 ? m_total - std::int64_t{m_hop} * (kColumns - 1) : m_hop;
}

int OverviewFrames::FrameCount(int column) const
{
    if (m_oneFramePerColumn)
        return 1;
    return static_cast<int>((Length(column) + m_frame - 1) / m_frame);
}

std::int64_t OverviewFrames::FrameStart(int column, int frame) const
{
    const std::int64_t first = std::int64_t{m_hop} * column;
    const int count = FrameCount(column);
    if (count == 1)
        return first;
    // 1280000 samples in frames of 1024 give a hop of 2560 and 3 frames a column, starting 0, 768
    // and 1536 samples in: the last ends exactly at 2560. A count of 1 has returned above, as it
    // would divide by zero.
    return first + frame * (Length(column) - m_frame) / (count - 1);
}

ColumnSummary::ColumnSummary(Summary summary) : m_summary(summary)
{
    std::fill_n(m_first, kLines, kNoSignalDb);
    std::fill_n(m_power, kLines, 0.0);
}

void ColumnSummary::Add(SpectrogramMatrix::ConstColumnSpan levels, Powers power)
{
    if (m_frames == 0)
        std::copy(levels.begin(), levels.end(), m_first);
    Add(power);
}

void ColumnSummary::Add(Powers power)
{
    if (m_summary == Summary::Max) {
        for (int j = 0; j < kLines; ++j)
            m_power[j] = std::max(m_power[j], power[j]);
    } else {
        for (int j = 0; j < kLines; ++j)
            m_power[j] += power[j];
    }
    ++m_frames;
}

void ColumnSummary::AddSummed(Powers sum, int frames)
{
    for (int j = 0; j < kLines; ++j)
        m_power[j] += sum[j];
    m_frames += frames;
}

void ColumnSummary::Finish(SpectrogramMatrix::ColumnSpan out) const
{
    // A single frame must have come with its levels, since its power is not looked at here;
    // without them the column keeps the no-signal level.
    if (m_frames <= 1) {
        std::copy(m_first, m_first + kLines, out.begin());
        return;
    }
    const double frames = m_summary == Summary::Max ? 1.0 : m_frames;
    for (int j = 0; j < kLines; ++j) {
        const double power = m_power[j] / frames;
        out[j] = power == 0.0 ? kNoSignalDb : 10.0 * std::log10(power);
    }
}

FramePowers::Powers FramePowers::Compute(const double* samples, double scale, double ref, WindowFunction window)
{
    const std::span<const double> weights = WindowWeights(window);
    for (int t = 0; t < kFrame; ++t)
        m_frame[t] = samples[t] * scale;
    for (std::size_t t = 0; t < weights.size(); ++t)
        m_frame[t] *= weights[t];
    const std::span<const std::complex<double>> spectrum = RealSpectrum(m_frame);
    // Scaled as the picture's FFT scales its lines, to their peak amplitude
    // (2 / n, the mean 1 / n), and squared as they are: std::abs would take
    // a hypot per line, which took longer than the transform.
    const double amplitude = 2.0 / kFrame;
    const double perReference = amplitude * amplitude / (ref * ref);
    m_power[0] = std::norm(spectrum[0]) * perReference / 4.0;
    for (int j = 1; j < kLines; ++j)
        m_power[j] = std::norm(spectrum[j]) * perReference;
    return Powers{m_power, kLines};
}

} // namespace analysis
