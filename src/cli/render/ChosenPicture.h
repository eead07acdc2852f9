#pragma once

#include "analysis/ChosenView.h"
#include "analysis/SampleSpan.h"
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

using analysis::ChosenView;

// Why the job cannot be analysed as chosen (empty: it was, or needed no
// more), and whether that is the command line's fault (status 2): an fmax
// above the file's half rate, dBFS of a record, a time panel beyond the
// samples.
struct ChosenOutcome {
    std::string failure;
    bool badUsage = false;
};
// With --span, span is the job's span in the file (null without): its
// columns are made from the file as chosen.
ChosenOutcome AnalyseAsChosen(const RenderJob& job, const RenderOptions& options,
                              const analysis::Calibration* calibration, const analysis::SampleSpan* span,
                              Signal& signal, ChosenView& view);
