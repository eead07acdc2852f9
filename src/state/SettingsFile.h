#pragma once

#include "state/AnalysisSettings.h"

#include <string>

// The settings file "pel.dat" in the current directory of the moment.
struct SettingsFileRead {
    AnalysisSettings settings;   // the defaults where the file gives nothing
    // A file that is there but cannot be read, and why; such a file is
    // never replaced. Empty when there is none.
    std::string unreadPath;
    std::string unreadReason;
    std::string refused;         // names the file holds that were refused (AnalysisSettings::FromLine)
};

// The settings the file holds, or the defaults when it is missing, cannot
// be read, or the current directory cannot be told (it was deleted).
SettingsFileRead ReadSettingsFile();

// Replaces the file by the settings' line, whole or not at all. False when
// it was not written: the current directory cannot be told, the file is
// `keptPath` (one that could not be read), it is pinned read-only, or the
// write failed.
bool WriteSettingsFile(const AnalysisSettings& settings, const std::string& keptPath);
