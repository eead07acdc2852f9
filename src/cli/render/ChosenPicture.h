#pragma once

#include "analysis/FrequencyRows.h"
#include "analysis/SelectionMeasures.h"
#include "cli/render/RenderOptions.h"
#include "cli/render/RenderPlan.h"
#include "records/SignalLoad.h"

#include <array>
#include <string>
#include <vector>

// "render" with the analyst's choices (--fft ... --profile): the columns
// made again from the loaded signal's samples as chosen, and what the
// picture and the CSV then show beyond the classic picture. With none of
// them the signal stays as it was loaded, bit for bit.

struct ChosenView {
    bool rowsChosen = false;                // rows, labels and unit hold
    analysis::RowFrequencies rows{};        // each row's centre frequency
    std::vector<double> labels;             // the scale's round frequencies
    std::string unit;                       // the levels' unit for the CSV; empty: dB re the unit
    std::vector<double> meanProfile;        // --profile mean
    std::vector<double> maxProfile;         // --profile max
    std::vector<analysis::SelectionBox> boxes;   // --select, --selections; drawn unless --no-boxes
};

// Why the job cannot be analysed as chosen (empty: it was, or needed no
// more), and whether that is the command line's fault (status 2): an fmax
// above the file's half rate, dBFS of a record, a time panel beyond the
// samples.
struct ChosenOutcome {
    std::string failure;
    bool badUsage = false;
};
ChosenOutcome AnalyseAsChosen(const RenderJob& job, const RenderOptions& options,
                              const analysis::Calibration* calibration, Signal& signal, ChosenView& view);
