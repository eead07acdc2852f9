/*
 * Finds the analysis module's shared library and starts it. DefaultModulePath works out a path
 * from the running program's own location, and Load opens it, calls the init export and keeps the
 * handle until the destructor closes it. An empty path from a failed search can go straight to
 * Load, which turns it into a message.
 */
#include "host/ModuleLoader.h"

#include "host/OwnTexts.h"

#include <dlfcn.h>

#include <filesystem>
#include <optional>
#include <system_error>

namespace host {

namespace {

constexpr const char* kInitExport = "InitPELDLL";
constexpr const char* kModuleFile = "libpel.so";

// Where the install rules put the module, from the programs' folder.
constexpr const char* kModuleFolderFromProgram = PEL_MODULE_DIR_FROM_PROGRAM;

// The folder of the program that programLink names; nothing when it
// cannot be read.
std::optional<std::filesystem::path> ProgramFolder(const std::string& programLink)
{
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink(programLink, ec);
    // A relative target would be resolved against the current folder, so it counts as unreadable.
    if (ec || !program.is_absolute())
        return std::nullopt;
    return program.parent_path();
}

std::filesystem::path InstalledFolder(const std::filesystem::path& programFolder)
{
    // With ../lib/pel as the relative folder, /usr/bin becomes /usr/lib/pel.
    return (programFolder / kModuleFolderFromProgram).lexically_normal();
}

std::string LoaderReason()
{
    // dlerror clears its message when read, so it is called once and the result kept.
    const char* reason = dlerror();
    return reason ? reason : "unknown reason";
}

} // namespace

ModuleLoader::~ModuleLoader()
{
    if (m_handle)
        dlclose(m_handle);
}

bool ModuleLoader::Load(const std::string& path, int language, std::string* error)
{
    if (path.empty()) {
        const std::string installed = InstalledModuleFolder();
        *error = installed.empty() ? Said(OwnText::ModuleUnplaced, language, {kModuleFile})
                                   : Said(OwnText::ModuleNotThere, language, {kModuleFile, installed});
        return false;
    }
    // The path names a file: a bare name is not looked up in the library path.
    std::error_code ec;
    const std::string file = std::filesystem::absolute(path, ec).string();
    // Discards any earlier loader message, so that LoaderReason reports this attempt.
    dlerror();
    // RTLD_NOW makes unresolved functions fail here, where they can be reported, instead of at
    // their first call.
    void* handle = dlopen((ec ? path : file).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        *error = Said(OwnText::ModuleNotLoaded, language, {path, LoaderReason()});
        return false;
    }
    using InitFunction = void (*)();
    auto init = reinterpret_cast<InitFunction>(dlsym(handle, kInitExport));
    if (!init) {
        *error = Said(OwnText::ModuleWithoutInit, language, {path, kInitExport, LoaderReason()});
        dlclose(handle);
        return false;
    }
    m_handle = handle;
    init();
    return true;
}

std::string ModuleLoader::DefaultModulePath(const std::string& programLink)
{
    const std::optional<std::filesystem::path> folder = ProgramFolder(programLink);
    if (!folder)
        return {};
    std::error_code ec;
    // The program's own folder comes first, so a build tree uses its own module even when one is
    // installed.
    for (const std::filesystem::path& candidate :
         {*folder / kModuleFile, InstalledFolder(*folder) / kModuleFile}) {
        if (std::filesystem::is_regular_file(candidate, ec))
            return candidate.string();
    }
    return {};
}

std::string ModuleLoader::InstalledModuleFolder(const std::string& programLink)
{
    const std::optional<std::filesystem::path> folder = ProgramFolder(programLink);
    return folder ? InstalledFolder(*folder).string() : std::string();
}

} // namespace host
