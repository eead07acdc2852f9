#pragma once

#include <charconv>
#include <string>

namespace analysis {

// The shortest text that reads back as the same double ('.' as the point
// whatever the locale): the choices' texts round-trip through it.
inline std::string ShortestNumber(double value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

} // namespace analysis
