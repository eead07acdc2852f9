/*
 * Converts floating-point colour tables to packed 8-bit colours and hands them out by map. A name
 * resolves to an enum value, which selects one of four tables that last as long as the program, so
 * callers may keep the reference.
 */
#include "display/PerceptualMaps.h"

#include "display/PerceptualTables.h"

#include <cmath>

namespace display {

namespace {

// Each channel of the published table to 8 bits, to the nearest step.
ColorTable ToColors(const PerceptualTable& table)
{
    ColorTable colors{};
    // 0.5 becomes 127.5 and rounds to 128; entries must lie within 0 to 1 to fit a byte.
    auto channel = [](double v) { return static_cast<int>(std::lround(v * 255.0)); };
    for (std::size_t i = 0; i < table.size(); ++i)
        colors[i] = platform::Rgb(channel(table[i][0]), channel(table[i][1]), channel(table[i][2]));
    return colors;
}

} // namespace

std::optional<PerceptualMap> PerceptualMapNamed(std::string_view name)
{
    if (name == "viridis")
        return PerceptualMap::Viridis;
    if (name == "magma")
        return PerceptualMap::Magma;
    if (name == "inferno")
        return PerceptualMap::Inferno;
    if (name == "cividis")
        return PerceptualMap::Cividis;
    return std::nullopt;
}

const ColorTable& PerceptualColors(PerceptualMap map)
{
    // The first call converts all four tables, whichever map it wants; later calls only select.
    static const ColorTable viridis = ToColors(kViridisTable);
    static const ColorTable magma = ToColors(kMagmaTable);
    static const ColorTable inferno = ToColors(kInfernoTable);
    static const ColorTable cividis = ToColors(kCividisTable);
    switch (map) {
    case PerceptualMap::Magma:
        return magma;
    case PerceptualMap::Inferno:
        return inferno;
    case PerceptualMap::Cividis:
        return cividis;
    case PerceptualMap::Viridis:
        break;
    }
    return viridis;
}

} // namespace display
