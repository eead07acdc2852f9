/*
 * Splits a parameter file's path into a record's name parts, and copies those parts between record
 * ids and analysis settings.
 */
#include "records/RecordName.h"

#include "platform/text/PathParts.h"

#include <string_view>

std::optional<TestRecordId> RecordIdFromPath(const std::string& parameterPath)
{
    constexpr std::string_view kExtension = ".tsp";
    std::string_view name = platform::NamePart(parameterPath);
    TestRecordId id;
    id.dataPath = parameterPath.find('/') == std::string::npos
        ? "."
        : std::string(platform::FolderPart(parameterPath));
    if (!name.ends_with(kExtension))
        return std::nullopt;
    name.remove_suffix(kExtension.size());

    const std::size_t hash = name.rfind('#');
    if (hash == std::string_view::npos)
        return std::nullopt;
    id.pointNo = name.substr(hash + 1);
    std::string_view stem = name.substr(0, hash);
    std::size_t digits = stem.size();
    // For AB#12#3.tsp the stem is AB#12: the scan stops at 3, giving AB# and 12. Without trailing
    // digits the test number stays empty.
    while (digits > 0 && stem[digits - 1] >= '0' && stem[digits - 1] <= '9')
        --digits;
    id.testName = stem.substr(0, digits);
    id.testNo = stem.substr(digits);
    return id;
}

TestRecordId RecordIdOf(const AnalysisSettings& settings)
{
    // Filled by position: the order must follow TestRecordId's fields, which are all strings, so a
    // swap would still compile.
    return {settings.m_strDataPath, settings.m_strTestName, settings.m_strTestNo, settings.m_strPointNo};
}

void SetRecordId(AnalysisSettings& settings, const TestRecordId& id)
{
    settings.m_strDataPath = id.dataPath;
    settings.m_strTestName = id.testName;
    settings.m_strTestNo = id.testNo;
    settings.m_strPointNo = id.pointNo;
}
