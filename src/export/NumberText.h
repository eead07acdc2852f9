#pragma once

#include <charconv>
#include <string>

// Numbers as the exported text files write them: '.' as the decimal point
// whatever the locale, as spreadsheets in every language read them.
namespace exporttext {

// The shortest text that reads back as the same double.
inline void AppendNumber(std::string& out, double value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr);
}

// A level in dB with two decimals.
inline void AppendLevel(std::string& out, double db)
{
    char text[400];   // fixed notation of any double fits
    const auto result = std::to_chars(text, text + sizeof text, db, std::chars_format::fixed, 2);
    out.append(text, result.ptr);
}

// Frequency of line j at a sample rate: j * rate / 1024, as the readout
// computes it.
inline double LineFrequency(int j, double sampleRate) { return j * sampleRate * 0.0009765625; }

} // namespace exporttext
