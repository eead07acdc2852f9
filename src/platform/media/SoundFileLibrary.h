#pragma once

#include "platform/system/LibraryLoader.h"

#include <sndfile.h>

#include <string>

namespace platform {

// Every function of the sound-file library that the program calls.
#define PEL_SOUND_FILE_FUNCTIONS(X) \
    X(sf_close)                     \
    X(sf_error)                     \
    X(sf_get_string)                \
    X(sf_open_virtual)              \
    X(sf_read_float)                \
    X(sf_read_short)                \
    X(sf_readf_double)              \
    X(sf_seek)                      \
    X(sf_set_string)                \
    X(sf_strerror)                  \
    X(sf_write_float)               \
    X(sf_write_short)

// Those functions as found in the loaded library, under their own names.
struct SoundFileFunctions {
    PEL_LIBRARY_TABLE(PEL_SOUND_FILE_FUNCTIONS)
};

// The sound-file library, loaded on the first call from any thread; null
// with *error set (a text for the user) when it or a function is missing.
const SoundFileFunctions* LoadSoundFile(std::string* error);

// Fills *functions from the library of that name; false with *error set
// (naming the library) when it or a function is missing.
bool LoadSoundFileFunctions(const char* soname, SoundFileFunctions* functions, std::string* error);

} // namespace platform
