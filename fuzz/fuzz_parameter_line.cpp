// A record's parameter line with its unit, as the load reads them.

#include "records/ParameterFile.h"
#include "records/UnitSymbols.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ParameterLine line = ReadParameterLine(text);
    if (!line.parameters) {
        if (line.badField < 1 || line.badField > 9)
            std::abort();
        return 0;
    }
    // The unit must fit the view's unit text, whatever the field holds.
    if (TranslateUnit(line.parameters->unitField).size() > kMaxUnitBytes)
        std::abort();
    // What a save writes of these values reads back as the same values.
    const RecordParameters& p = *line.parameters;
    const ParameterLine again =
        ReadParameterLine(FormatParameterLine(p.sampleRate, p.formatCode, p.gain, p.calibration));
    if (!again.parameters || again.parameters->formatCode != p.formatCode || again.parameters->blocks != 1000)
        std::abort();
    return 0;
}
