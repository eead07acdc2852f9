#pragma once

#include "state/AnalysisSettings.h"

#include <string>

// What a view keeps of the settings file it read, for the write at its close.
struct SettingsFileOrigin {
    // A file that is there but cannot be read; it is never replaced.
    std::string unreadPath;
    // A file read with a fault (AnalysisSettings::FromLine), and its bytes:
    // before it is first replaced they are kept beside it as "pel.dat.bad".
    std::string faultyPath;
    std::string faultyContent;
};

// The settings file "pel.dat" in the current directory of the moment.
struct SettingsFileRead {
    AnalysisSettings settings;   // the defaults where the file gives nothing
    SettingsFileOrigin origin;
    std::string unreadReason;    // why origin.unreadPath cannot be read
    std::string refused;         // names the file holds that were refused (AnalysisSettings::FromLine)
    // For the user, naming the file: the fields that kept their defaults
    // for a fault of the file, and those read; empty when none.
    std::string faults;
};

// The settings the file holds, or the defaults when it is missing, cannot
// be read, or the current directory cannot be told (it was deleted).
SettingsFileRead ReadSettingsFile();

// Replaces the file by the settings' line, whole or not at all; a file that
// was read with a fault is first kept as "pel.dat.bad" (replacing an older
// one), and stays as it is when that cannot be written. False when it was
// not written: the current directory cannot be told, the file is the
// origin's unread one, it is pinned read-only, or a write failed.
bool WriteSettingsFile(const AnalysisSettings& settings, const SettingsFileOrigin& origin);
