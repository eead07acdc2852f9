/*
 * Reads and writes a record's one-line parameter file. Reading goes field by field from the left
 * and stops at the first mismatch; writing puts the same nine fields in the same order, so a saved
 * line can be read back.
 */
#include "records/ParameterFile.h"

#include "platform/text/FixedText.h"
#include "platform/text/LineScanner.h"

#include <string>

namespace {

constexpr std::string_view kSavedUnit = "\xA6\xCC" "Pa";   // μPa

} // namespace

ParameterLine ReadParameterLine(std::string_view text)
{
    platform::LineScanner in(text);
    RecordParameters p;
    int ignored = 0;
    int field = 0;
    // One of the fields 1 to 8: a number, and the comma right after it.
    const auto take = [&](const auto& value, auto& target) {
        // Counted before the test, so a failure leaves the failing field's number: in 50000,668,x
        // the third take finds no number and field is 3.
        ++field;
        if (!value || !in.Literal(','))
            return false;
        target = *value;
        return true;
    };
    const bool numbers = take(in.Double(), p.sampleRate) && take(in.Int(), p.formatCode)
        && take(in.Int(), p.blocks) && take(in.Int(), ignored) && take(in.Int(), ignored)
        && take(in.Double(), p.gain) && take(in.Int(), ignored) && take(in.Double(), p.calibration);
    if (!numbers)
        return {std::nullopt, field};

    field = 9;
    std::optional<std::string_view> word;
    if (!in.Literal('"') || !(word = in.Word()))
        return {std::nullopt, field};
    // The word ends at white space, not at the quote: mV" becomes mV, and a word without a quote
    // is kept whole.
    p.unitField = std::string(word->substr(0, word->find('"')));
    return {std::move(p), 0};
}

std::string FormatParameterLine(double sampleRate, int formatCode, double gain, double calibration, int blocks)
{
    std::string line;
    platform::AppendFixed(line, sampleRate);
    line += ',' + std::to_string(formatCode) + ',' + std::to_string(blocks) + ",0,1,";
    platform::AppendFixed(line, gain);
    line += ",1,";
    platform::AppendFixed(line, calibration);
    line += ",\"";
    line += kSavedUnit;
    line += '"';
    return line;
}
