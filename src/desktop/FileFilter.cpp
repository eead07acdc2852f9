/*
 * Turns a '|'-separated filter request into Qt's filter strings. QtFileFilters splits the request
 * with Fields, walks it in pairs, and has SpacedPatterns split each pattern list again at ';'. The
 * pieces are views into the caller's text until they are copied into the result.
 */
#include "desktop/FileFilter.h"

namespace desktop {

namespace {

std::vector<std::string_view> Fields(std::string_view text, char separator)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + 1)
        fields.push_back(text.substr(start, at - start));
    // The rest after the last separator is a field too, even when empty, so the result has at
    // least one: "A|*.a||" gives "A", "*.a", "" and "".
    fields.push_back(text.substr(start));
    return fields;
}

// "*.a;*.b" as "*.a *.b".
std::string SpacedPatterns(std::string_view patterns)
{
    std::string out;
    for (std::string_view pattern : Fields(patterns, ';')) {
        if (pattern.empty())
            continue;
        if (!out.empty())
            out += ' ';
        out += pattern;
    }
    return out;
}

} // namespace

std::vector<std::string> QtFileFilters(std::string_view filter)
{
    std::vector<std::string> filters;
    const std::vector<std::string_view> fields = Fields(filter, '|');
    // Pairs of description and patterns; an empty description ends the list.
    for (std::size_t i = 0; i + 1 < fields.size() && !fields[i].empty(); i += 2) {
        const std::string patterns = SpacedPatterns(fields[i + 1]);
        if (patterns.empty())
            continue;
        const std::string description(fields[i]);
        const std::string suffix = "(" + patterns + ")";
        // Compares the tail only: "Waves (*.wav)" already ends in "(*.wav)" and stays, while
        // "Waves" becomes "Waves (*.wav)".
        const bool named = description.size() >= suffix.size()
            && description.compare(description.size() - suffix.size(), suffix.size(), suffix) == 0;
        filters.push_back(named ? description : description + " " + suffix);
    }
    return filters;
}

} // namespace desktop
