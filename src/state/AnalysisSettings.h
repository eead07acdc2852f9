#pragma once

#include "state/SpectrogramMatrix.h"

#include <optional>
#include <string>
#include <string_view>

// The settings of an analysis window that outlive it: the fields of the
// settings file "pel.dat", in the file's order. A value constructed with no
// arguments holds the defaults. The view holds one, the parameter dialog
// edits one, and the batch renderer starts its pictures from one; this
// struct and its line are the only places that list the fields.
//
// Strings are UTF-8; the line is GBK text, as the file is.
struct AnalysisSettings {
    double m_dCalibration = 0.05;   // mV per unit of the data's unit
    double m_dDbLow = 20.0;         // display range, dB
    double m_dDbHigh = 80.0;
    int m_nChannel = 0;             // 0-based
    int m_nGainIndex = 0;           // into the card's gain table
    int m_nRateIndex = 0;           // into kSampleRates
    int m_bShowTimeDomain = 0;      // the time panel under the spectrogram
    int m_nColorMode = 0;           // 0..6
    std::string m_strTestName = "ABC";
    std::string m_strTestNo = "1";
    std::string m_strPointNo = "1";
    std::string m_strDataPath = DefaultDataPath();

    // "KOVAOUT" in the user's home folder.
    static std::string DefaultDataPath();

    // What an accepted parameter dialog makes of its values: a calibration
    // of 0 becomes 0.05, and an empty display range is widened.
    void Normalise();
    // A display range whose limits are equal becomes 60 dB wide upwards.
    void WidenEmptyRange();
    // F9: the display range fitted to the matrix, 3 dB of headroom over its
    // largest finite level (whole dB, towards zero) and 65 dB below that; a
    // matrix below -100 dB throughout counts as -100. False, and the range
    // as it was, when no level is finite (a reference of 0): a range of inf
    // would reach the settings file.
    bool FitRange(const SpectrogramMatrix& spectrogram);

    // The rate the rate index chooses, in Hz; nothing for an index the rate
    // table has no entry for.
    std::optional<double> RequestedRate() const;

    // The settings as the file's one line: blank-separated, the doubles with
    // six decimals (the default for one that is not finite), no line end;
    // the data path last, since it may hold blanks.
    std::string Line() const;

    struct LineRead;
    // The settings a line holds. Fields are read in order, one word each
    // (the data path the rest of the line). A word that is no number of the
    // field's kind keeps the field's default and the next word is the next
    // field, so one bad number loses nothing else; a line that ends early
    // leaves the fields after its end at their defaults; `faults` says so,
    // field by field. A number must be finite, and a calibration one that
    // gives finite levels (GivesFiniteLevels); nothing else is
    // range-checked. A test name, test number or point number that cannot
    // be part of a file name keeps its default, and `refused` says so.
    static LineRead FromLine(std::string_view gbk);

    bool operator==(const AnalysisSettings&) const = default;
};

struct AnalysisSettings::LineRead {
    AnalysisSettings settings;
    std::string refused;   // a message for the user, one line per refused name; empty when none
    // One line per field that kept its default for a fault of the line
    // (its name, its text, the default taken), then the fields that were
    // read as the line gave them; empty when every field was read.
    std::string faults;
};
