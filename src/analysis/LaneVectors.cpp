#include "analysis/LaneVectors.h"

#include "platform/speed/Sanitizers.h"

#include <vector>

namespace analysis {

namespace {

// The processor's features, with the system's support for their registers
// (which the compiler's check includes); the plain width alone elsewhere
// than on x86-64.
std::vector<LaneVectors> AskTheProcessor()
{
    std::vector<LaneVectors> widths{LaneVectors::Two};
#if defined(__x86_64__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        widths.push_back(LaneVectors::Four);
    if (__builtin_cpu_supports("avx512f"))
        widths.push_back(LaneVectors::Eight);
#endif
    return widths;
}

} // namespace

std::span<const LaneVectors> SupportedLaneVectors()
{
    static const std::vector<LaneVectors> widths = AskTheProcessor();
    return widths;
}

LaneVectors ChosenLaneVectors()
{
    if constexpr (platform::kUnderSanitizer)
        return LaneVectors::Two;
    static const LaneVectors widest = SupportedLaneVectors().back();
    return widest;
}

} // namespace analysis
