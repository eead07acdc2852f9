#pragma once

// "pel-cli render" run as a user runs it, and what the render tests read
// back from it.

#include "support/Shell.h"

#include <sstream>
#include <string>
#include <vector>

using Outcome = CommandOutcome;

inline Outcome Render(const std::string& args)
{
    return RunCommandApart(std::string(PEL_CLI_PATH) + " render " + args);
}

// The rows of a CSV file, each split at its commas.
inline std::vector<std::vector<std::string>> CsvRows(const std::string& path)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(ReadText(path));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string field; std::getline(cells, field, ',');)
            fields.push_back(field);
        rows.push_back(std::move(fields));
    }
    return rows;
}
