#include "desktop/PixelScale.h"

#include <algorithm>
#include <cmath>

namespace desktop {

namespace {

// Ratios such as 2.0 may arrive as 1.9999999 after a division; a thousandth
// of a device pixel is below anything a screen shows.
constexpr double kSlack = 1e-3;

} // namespace

PixelScale::PixelScale(double devicePixelRatio)
    : m_ratio(devicePixelRatio > 0.0 ? devicePixelRatio : 1.0),
      m_factor(std::max(1, static_cast<int>(std::floor(m_ratio + kSlack))))
{
}

int PixelScale::SurfaceLength(int logicalLength) const
{
    const double device = std::floor(logicalLength * m_ratio + kSlack);
    return std::max(0, static_cast<int>(device) / m_factor);
}

platform::Point PixelScale::SurfacePoint(double x, double y) const
{
    auto map = [this](double v) {
        return static_cast<int>(std::floor(std::floor(v * m_ratio + kSlack) / m_factor));
    };
    return {map(x), map(y)};
}

} // namespace desktop
