#include "platform/media/SoundFileLibrary.h"

namespace platform {

namespace {

// Loaded on first use, not linked: the library brings its codecs (FLAC,
// Vorbis, Opus, MPEG, ...) whose loading every start would pay for, while
// most runs read no audio file.
constexpr char kSoundFileLibrary[] = "libsndfile.so.1";
constexpr char kWhat[] = "读音频文件的函数库";

} // namespace

bool LoadSoundFileFunctions(const char* soname, SoundFileFunctions* functions, std::string* error)
{
    return LoadLibraryTable(soname, kWhat, functions, error);
}

const SoundFileFunctions* LoadSoundFile(std::string* error)
{
    static const LazyLibrary<SoundFileFunctions> library(kSoundFileLibrary, kWhat);
    return library.Get(error);
}

} // namespace platform
