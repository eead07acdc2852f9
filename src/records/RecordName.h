#pragma once

#include "state/AnalysisSettings.h"

#include <optional>
#include <string>

// What names a test record: its folder and the three parts of its file
// name. The files are "folder/NAMENUMBER#POINT.tsp" and ".sts", the parts
// as they stand, nothing trimmed or checked.
struct TestRecordId {
    std::string dataPath;   // UTF-8, like every string of the view
    std::string testName;
    std::string testNo;
    std::string pointNo;

    std::string BaseName() const { return testName + testNo + "#" + pointNo; }
    std::string ParameterPath() const { return dataPath + "/" + BaseName() + ".tsp"; }
    std::string SamplePath() const { return dataPath + "/" + BaseName() + ".sts"; }
};

// The record that a parameter file's path names: the folder (the current
// one when the path has none), and from the file name the point number
// after the last '#', the test number as the digits just before it and the
// test name as the rest. Nothing when the name is not NAME#POINT.tsp. Every
// record path gives back the same path, though a test name that ends in
// digits reads as part of the test number.
std::optional<TestRecordId> RecordIdFromPath(const std::string& parameterPath);

// The record the settings' identification names, and the identification
// that names a record: the data path, test name, test number, point number.
TestRecordId RecordIdOf(const AnalysisSettings& settings);
void SetRecordId(AnalysisSettings& settings, const TestRecordId& id);
