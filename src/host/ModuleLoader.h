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
    // reason when the library cannot be opened or lacks the export. An
    // empty path is a module the search below did not find. The message is
    // in the interface language.
    bool Load(const std::string& path, int language, std::string* error);

    // libpel.so beside the running program (programLink names it), as in
    // the build tree, else in the folder an installed program has it in,
    // found from the program's own folder (bin/../lib/pel); never in the
    // current folder, which may hold anyone's file. Empty when neither has
    // it or the program's place cannot be read.
    static std::string DefaultModulePath(const std::string& programLink = "/proc/self/exe");
    // That installed folder for the running program; empty when the
    // program's place cannot be read.
    static std::string InstalledModuleFolder(const std::string& programLink = "/proc/self/exe");

private:
    void* m_handle = nullptr;
};

} // namespace host
