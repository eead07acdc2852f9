#include "host/ModuleLoader.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace host {

namespace {

constexpr const char* kInitExport = "InitPELDLL";
constexpr const char* kModuleFile = "libpel.so";

std::string LoaderReason()
{
    const char* reason = dlerror();
    return reason ? reason : "unknown reason";
}

} // namespace

ModuleLoader::~ModuleLoader()
{
    if (m_handle)
        dlclose(m_handle);
}

bool ModuleLoader::Load(const std::string& path, std::string* error)
{
    if (path.empty()) {
        *error = std::string("the analysis module ") + kModuleFile
            + " is neither beside the program nor in " + InstalledModuleFolder();
        return false;
    }
    // The path names a file: a bare name is not looked up in the library path.
    std::error_code ec;
    const std::string file = std::filesystem::absolute(path, ec).string();
    dlerror();
    void* handle = dlopen((ec ? path : file).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        *error = "cannot load the analysis module " + path + ": " + LoaderReason();
        return false;
    }
    using InitFunction = void (*)();
    auto init = reinterpret_cast<InitFunction>(dlsym(handle, kInitExport));
    if (!init) {
        *error = "the analysis module " + path + " has no " + kInitExport + ": " + LoaderReason();
        dlclose(handle);
        return false;
    }
    m_handle = handle;
    init();
    return true;
}

std::string ModuleLoader::DefaultModulePath(const std::string& programLink)
{
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink(programLink, ec);
    if (!ec && program.is_absolute()) {
        const std::filesystem::path beside = program.parent_path() / kModuleFile;
        if (std::filesystem::is_regular_file(beside, ec))
            return beside.string();
    }
    const std::filesystem::path installed = std::filesystem::path(InstalledModuleFolder()) / kModuleFile;
    if (std::filesystem::is_regular_file(installed, ec))
        return installed.string();
    return {};
}

const char* ModuleLoader::InstalledModuleFolder()
{
    return PEL_MODULE_DIR;
}

} // namespace host
