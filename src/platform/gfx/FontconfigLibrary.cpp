#include "platform/gfx/FontconfigLibrary.h"

namespace platform {

namespace {

// Loaded on first use, not linked (FontconfigLibrary.h).
constexpr char kFontconfigLibrary[] = "libfontconfig.so.1";
constexpr char kWhat[] = "找字体的函数库";

} // namespace

const FontconfigFunctions* LoadFontconfig(std::string* error)
{
    static const LazyLibrary<FontconfigFunctions> library(kFontconfigLibrary, kWhat);
    return library.Get(error);
}

} // namespace platform
