#include "platform/media/SoundFileLibrary.h"

#include "platform/system/LibraryLoader.h"

namespace platform {

namespace {

// Loaded on first use, not linked: the library brings its codecs (FLAC,
// Vorbis, Opus, MPEG, ...) whose loading every start would pay for, while
// most runs read no audio file.
constexpr char kSoundFileLibrary[] = "libsndfile.so.1";

struct LoadedSoundFile {
    SoundFileFunctions functions;
    std::string error;
    bool loaded = false;
};

LoadedSoundFile Load()
{
    LoadedSoundFile result;
    result.loaded = LoadSoundFileFunctions(kSoundFileLibrary, &result.functions, &result.error);
    return result;
}

} // namespace

bool LoadSoundFileFunctions(const char* soname, SoundFileFunctions* functions, std::string* error)
{
    LibraryLoader library(soname);
#define PEL_SOUND_FILE_FIND(name) library.Find(#name, &functions->name);
    PEL_SOUND_FILE_FUNCTIONS(PEL_SOUND_FILE_FIND)
#undef PEL_SOUND_FILE_FIND
    if (library.Failure().empty())
        return true;
    *error = "读音频文件的函数库 " + std::string(soname) + " 不能载入：" + library.Failure();
    return false;
}

const SoundFileFunctions* LoadSoundFile(std::string* error)
{
    static const LoadedSoundFile soundFile = Load();
    if (!soundFile.loaded) {
        *error = soundFile.error;
        return nullptr;
    }
    return &soundFile.functions;
}

} // namespace platform
