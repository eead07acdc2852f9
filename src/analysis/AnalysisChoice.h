#pragma once

#include "analysis/FrequencyRows.h"
#include "analysis/LevelCorrections.h"
#include "analysis/WindowFunction.h"

#include <optional>
#include <string>
#include <string_view>

// How the analyst has the signal analysed and shown, beyond the classic
// picture: the transform's length, the frame and the hop, the window, the
// frequency scale and its ends, the level, a weighting, a calibration file
// and the profile strip's curves. The defaults are the classic picture.
namespace analysis {

enum class LevelKind { Db, Dbfs, Psd };
enum class ProfileKind { Cursor, Mean, Max };

struct AnalysisChoice {
    int fft = 1024;                // a power of two, 64 .. 65536
    std::optional<int> frame;      // 16 .. fft samples, zero-padded to fft; default fft
    std::optional<int> hop;        // 1 or more; default: the frames spread over the signal
    WindowShape window;
    FrequencyScale scale = FrequencyScale::Linear;
    std::optional<double> fmin;    // Hz; default by the scale (FrequencyEnds)
    std::optional<double> fmax;
    LevelKind level = LevelKind::Db;
    Weighting weighting = Weighting::Z;
    std::string calibration;       // a calibration file; empty: none
    ProfileKind profile = ProfileKind::Cursor;

    bool operator==(const AnalysisChoice&) const = default;

    int Frame() const { return frame.value_or(fft); }
    // The classic columns: 1024 points, no hop of the analyst's, one of
    // the four windows of the classic picture and audio files.
    bool KeepsClassicColumns() const;
    // ... and the classic rows and levels: bin r in row r, in dB re the unit.
    bool KeepsClassicPicture() const;
};

// The options that set a choice, as the command line names them.
inline constexpr const char* kChoiceOptions[] = {
    "--fft", "--frame", "--hop", "--window", "--scale", "--fmin", "--fmax",
    "--level", "--weighting", "--calibration", "--profile",
};
bool IsChoiceOption(std::string_view option);

// Sets what the option (one of kChoiceOptions) with its value chooses;
// false, with *error saying why in the interface language, for a value out
// of range. The refusals below are in the language given as well.
bool SetChoice(AnalysisChoice& choice, std::string_view option, std::string_view value, int language,
               std::string* error);

// What no sample rate is needed to refuse: a frame longer than the
// transform, fmin not below fmax, fmin not above 0 on the log scale.
std::optional<std::string> ChoiceProblem(const AnalysisChoice& choice, int language);

// The scale's ends at a sample rate: the choice's, else 0 and the
// classic top line (406 fs / 1024) for linear, and for the other scales
// the first bin (fs / fft) or 20 Hz if higher up to the top line. Nothing,
// with *error, when fmax is above fs / 2 or the ends do not rise.
struct FrequencyEnds {
    double fmin;
    double fmax;
};
std::optional<FrequencyEnds> EndsAt(const AnalysisChoice& choice, double sampleRate, int language,
                                    std::string* error);

// The choice as options on one line, those away from the defaults only
// ("--fft 4096 --hop 512 --scale log"): ParseChoiceText takes it back to
// the same choice.
std::string ChoiceText(const AnalysisChoice& choice);
std::optional<AnalysisChoice> ParseChoiceText(std::string_view text, int language, std::string* error);

} // namespace analysis
