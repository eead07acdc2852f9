#pragma once

#include "platform/gfx/Bitmap.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// Reads a .bmp file with an ordinary image tool (netpbm's bmptopnm, which
// scripts/setup installs), so that tests see a written file as other
// programs see it, not as our own code reads it back. Another netpbm
// reader that writes PPM may be named instead.
inline std::optional<platform::Bitmap> DecodeWithImageTool(const std::string& path,
                                                           const std::string& tool = "bmptopnm")
{
    const std::string command = tool + " '" + path + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return std::nullopt;
    std::vector<unsigned char> data;
    unsigned char buffer[65536];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        data.insert(data.end(), buffer, buffer + n);
    if (pclose(pipe) != 0)
        return std::nullopt;

    // "P6 <width> <height> 255" and one white-space byte, then RGB triples.
    int width = 0, height = 0, maxValue = 0, headerLength = 0;
    const std::string head(data.begin(), data.begin() + std::min<std::size_t>(data.size(), 64));
    if (std::sscanf(head.c_str(), "P6 %d %d %d%n", &width, &height, &maxValue, &headerLength) != 3
        || maxValue != 255 || width <= 0 || height <= 0)
        return std::nullopt;
    const std::size_t offset = static_cast<std::size_t>(headerLength) + 1;
    if (data.size() != offset + 3u * width * height)
        return std::nullopt;

    platform::Bitmap bitmap(width, height);
    const unsigned char* rgb = data.data() + offset;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, rgb += 3)
            bitmap.Set(x, y, static_cast<platform::Pixel>((rgb[0] << 16) | (rgb[1] << 8) | rgb[2]));
    return bitmap;
}
