#pragma once

#include "support/ImageTool.h"

// Reads a PNG file with netpbm's pngtopnm, an independent reader, into a
// bitmap (see ImageTool.h).
inline std::optional<platform::Bitmap> DecodePngWithImageTool(const std::string& path)
{
    return DecodeWithImageTool(path, "pngtopnm");
}
