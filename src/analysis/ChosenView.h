#pragma once

#include "analysis/FrequencyRows.h"
#include "analysis/SelectionMeasures.h"

#include <string>
#include <vector>

namespace analysis {

// Room for 1, 2 and 5 of three decades and a bit, some 70 pixels apart in
// the export picture: the scale's labels of a chosen analysis.
inline constexpr int kChosenLabels = 10;

// What a picture shows of an analysis of the analyst's choice beyond the
// classic picture.
struct ChosenView {
    bool rowsChosen = false;                // rows, labels and unit hold
    RowFrequencies rows{};                  // each row's centre frequency
    std::vector<double> labels;             // the scale's round frequencies
    std::string unit;                       // the levels' unit for the CSV; empty: dB re the unit
    std::vector<double> meanProfile;        // the profile strip's mean of all columns
    std::vector<double> maxProfile;         // ... and their maximum
    std::vector<SelectionBox> boxes;        // render's --select, --selections; drawn unless --no-boxes
};

} // namespace analysis
