#include "records/RecordName.h"

#include <string_view>

std::optional<TestRecordId> RecordIdFromPath(const std::string& parameterPath)
{
    constexpr std::string_view kExtension = ".tsp";
    const std::size_t slash = parameterPath.rfind('/');
    std::string_view name = parameterPath;
    TestRecordId id;
    if (slash == std::string::npos) {
        id.dataPath = ".";
    } else {
        id.dataPath = parameterPath.substr(0, slash);
        name.remove_prefix(slash + 1);
    }
    if (!name.ends_with(kExtension))
        return std::nullopt;
    name.remove_suffix(kExtension.size());

    const std::size_t hash = name.rfind('#');
    if (hash == std::string_view::npos)
        return std::nullopt;
    id.pointNo = name.substr(hash + 1);
    std::string_view stem = name.substr(0, hash);
    std::size_t digits = stem.size();
    while (digits > 0 && stem[digits - 1] >= '0' && stem[digits - 1] <= '9')
        --digits;
    id.testName = stem.substr(0, digits);
    id.testNo = stem.substr(digits);
    return id;
}
