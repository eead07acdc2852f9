#pragma once

#include <string>

namespace host {

// Loads an analysis module as the host loads its plug-ins: the shared
// library is opened and its initialisation export InitPELDLL called once,
// with the current application already set. The library stays loaded for
// the loader's lifetime, so the loader must outlive every template and
// window the module made.
class ModuleLoader {
public:
    ModuleLoader() = default;
    ~ModuleLoader();
    ModuleLoader(const ModuleLoader&) = delete;
    ModuleLoader& operator=(const ModuleLoader&) = delete;

    // False with *error set to one line naming the file and the loader's
    // reason when the library cannot be opened or lacks the export.
    bool Load(const std::string& path, std::string* error);

    // libpel.so beside the running program.
    static std::string DefaultModulePath();

private:
    void* m_handle = nullptr;
};

} // namespace host
