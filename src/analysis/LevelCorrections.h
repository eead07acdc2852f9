#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What is added to a row's level by its centre frequency: a frequency
// weighting, and a sensor's measured response taken away.
namespace analysis {

enum class Weighting { Z, A, C };

// The IEC 61672 A or C curve in dB at f Hz, from its analytic form (poles
// at 20.6, 107.7, 737.9 and 12194 Hz), 0 dB at 1 kHz; Z is 0 everywhere.
// At 0 Hz A and C take away everything: nothing (the row has no signal).
std::optional<double> WeightingDb(Weighting weighting, double hz);

// A microphone's or sensor's response: its deviation in dB at rising
// frequencies, interpolated linearly in dB over log frequency between
// them and held at the ends.
class Calibration {
public:
    // The common two- or three-column text (frequency in Hz, deviation in
    // dB, an optional phase), separated by spaces, tabs, commas or
    // semicolons; a line that does not start with a number is skipped, as
    // the measurement tools write headers and notes. Nothing, with *error
    // naming the line, when a frequency is not above 0 or not above the one
    // before, or when no line holds a frequency and a deviation.
    static std::optional<Calibration> Parse(std::string_view text, int language, std::string* error);
    // The file read and parsed; *error names the file (in the interface language).
    static std::optional<Calibration> Read(const std::string& path, int language, std::string* error);

    double DeviationDb(double hz) const;

private:
    std::vector<std::pair<double, double>> m_points;   // (Hz, dB), rising in Hz
};

} // namespace analysis
