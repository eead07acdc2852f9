/*
 * Maps a unit field byte by byte to GBK, then hands the result to the cutter. The cut comes last
 * because each symbol grows from one byte to two, so the final length is known only after the
 * translation.
 */
#include "records/UnitSymbols.h"

namespace {

// GBK characters of the symbols.
constexpr std::string_view kMicro = "\xA6\xCC";     // μ
constexpr std::string_view kEpsilon = "\xA6\xC5";   // ε
constexpr std::string_view kSigma = "\xA6\xD2";     // σ
constexpr std::string_view kDelta = "\xA6\xC4";     // δ
constexpr std::string_view kOmega = "\xA6\xB8";     // Ω
constexpr std::string_view kCelsius = "\xA1\xE6";   // ℃
constexpr std::string_view kDegree = "\xA1\xE3";    // °

// 0xF8 is the degree sign of code page 437 and 0xA7 its raised o (º), which counts as a degree
// too.
bool IsDegreeSign(unsigned char b) { return b == 0xF8 || b == 0xA7; }

} // namespace

std::string TranslateUnit(std::string_view field)
{
    std::string unit;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const auto b = static_cast<unsigned char>(field[i]);
        switch (b) {
        case 0xE6: unit += kMicro; break;
        case 0xEE: unit += kEpsilon; break;
        case 0xE5: unit += kSigma; break;
        case 0xEB: unit += kDelta; break;
        case 0xEA: unit += kOmega; break;
        default:
            if (!IsDegreeSign(b)) {
                unit += field[i];
            } else if (i + 1 < field.size() && (field[i + 1] == 'C' || field[i + 1] == 'c')) {
                unit += kCelsius;
                ++i;
            } else {
                unit += kDegree;
            }
        }
    }
    return CutGbkText(unit, kMaxUnitBytes);
}

std::string CutGbkText(std::string_view gbk, std::size_t maxBytes)
{
    std::size_t end = 0;
    while (end < gbk.size()) {
        // A lead byte with nothing after it counts as one byte. With 98 bytes taken and a limit of
        // 99, a double-byte character would need 100, so the text ends at 98.
        const std::size_t width =
            static_cast<unsigned char>(gbk[end]) >= 0x81 && end + 1 < gbk.size() ? 2 : 1;
        if (end + width > maxBytes)
            break;
        end += width;
    }
    return std::string(gbk.substr(0, end));
}
