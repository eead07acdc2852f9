#include "packaging/icons/IconScale.h"

#include <algorithm>

namespace packaging {

namespace {

// Lengths are counted in steps of 1/(old length x new length) of the
// picture, so that every edge of an old or a new pixel is a whole number:
// old pixel i spans [i x size, (i + 1) x size), new pixel j spans
// [j x old, (j + 1) x old). What new pixel j covers of old pixel i:
int Overlap(int i, int j, int size, int old)
{
    return std::max(0, std::min((i + 1) * size, (j + 1) * old) - std::max(i * size, j * old));
}

platform::Pixel Channel(platform::Pixel p, int shift) { return (p >> shift) & 0xFF; }

} // namespace

platform::Bitmap ScaledSquare(const platform::Bitmap& picture, int size)
{
    const int width = picture.Width();
    const int height = picture.Height();
    platform::Bitmap scaled(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            long long sum[3] = {};
            long long area = 0;
            // The old pixels under the new one: from the one its first edge
            // lies in to the one its last edge lies in.
            for (int sy = y * height / size; sy <= std::min(height - 1, ((y + 1) * height - 1) / size); ++sy) {
                for (int sx = x * width / size; sx <= std::min(width - 1, ((x + 1) * width - 1) / size); ++sx) {
                    const long long weight = static_cast<long long>(Overlap(sx, x, size, width))
                        * Overlap(sy, y, size, height);
                    const platform::Pixel p = picture.At(sx, sy);
                    sum[0] += weight * Channel(p, 16);
                    sum[1] += weight * Channel(p, 8);
                    sum[2] += weight * Channel(p, 0);
                    area += weight;
                }
            }
            // Rounded to the nearest, halves up.
            const auto mean = [&](int c) { return static_cast<platform::Pixel>((2 * sum[c] + area) / (2 * area)); };
            scaled.Set(x, y, (mean(0) << 16) | (mean(1) << 8) | mean(2));
        }
    }
    return scaled;
}

} // namespace packaging
