#pragma once

#include "platform/system/LibraryLoader.h"

#include <fontconfig/fontconfig.h>

#include <string>

namespace platform {

// Every function of fontconfig that the program calls.
#define PEL_FONTCONFIG_FUNCTIONS(X) \
    X(FcConfigDestroy)              \
    X(FcConfigGetConfigFiles)       \
    X(FcConfigGetFontDirs)          \
    X(FcConfigSubstitute)           \
    X(FcDefaultSubstitute)          \
    X(FcFontList)                   \
    X(FcFontMatch)                  \
    X(FcFontSetDestroy)             \
    X(FcInitLoadConfigAndFonts)     \
    X(FcNameParse)                  \
    X(FcObjectSetBuild)             \
    X(FcObjectSetDestroy)           \
    X(FcPatternAddString)           \
    X(FcPatternCreate)              \
    X(FcPatternDestroy)             \
    X(FcPatternGetInteger)          \
    X(FcPatternGetString)           \
    X(FcStrCmpIgnoreCase)           \
    X(FcStrListDone)                \
    X(FcStrListNext)

// Those functions as found in the loaded library, under their own names.
struct FontconfigFunctions {
    PEL_LIBRARY_TABLE(PEL_FONTCONFIG_FUNCTIONS)
};

// fontconfig, loaded on the first call from any thread; null with *error
// set (a text for the user) when it or a function is missing. Faces are
// found through it only when the faces remembered from an earlier run no
// longer hold (FaceCache.h), so most runs never load it, nor the XML
// reader it brings: linked, the two cost every start 0.15 ms.
const FontconfigFunctions* LoadFontconfig(std::string* error);

} // namespace platform
