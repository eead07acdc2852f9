#pragma once

#include <charconv>
#include <string>
#include <system_error>

namespace platform {

// A number as "%f" writes it in the C locale: fixed notation with six
// decimals and '.' as the decimal point, whatever the process locale, as the
// settings and record files hold them.
inline void AppendFixed(std::string& out, double value)
{
    char buffer[400];   // fixed notation of any double fits
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    out.append(buffer, error == std::errc() ? end : buffer);
}

inline std::string FixedText(double value)
{
    std::string text;
    AppendFixed(text, value);
    return text;
}

} // namespace platform
