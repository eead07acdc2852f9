/*
 * Keeps one process-wide list of registered modules and answers each lookup by id from the first
 * module that has it. The list holds bare pointers and lookups return pointers into a module's
 * maps, so a module must outlive its registration and the use of its results.
 */
#include "platform/window/Resources.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {

std::vector<const ResourceModule*>& Modules()
{
    // Built on first call, so registering from another file's static initialiser works.
    static std::vector<const ResourceModule*> modules;
    return modules;
}

template <typename Map>
const typename Map::mapped_type* Search(Map ResourceModule::*table, int id)
{
    for (const ResourceModule* module : Modules()) {
        const Map& map = module->*table;
        if (auto it = map.find(id); it != map.end())
            return &it->second;
    }
    return nullptr;
}

} // namespace

const DialogItem* DialogTemplate::Find(int id) const
{
    auto it = std::find_if(items.begin(), items.end(), [id](const DialogItem& i) { return i.id == id; });
    return it == items.end() ? nullptr : &*it;
}

void RegisterResourceModule(const ResourceModule* module)
{
    // Inserted at the front, so a newer module's entry hides an older one with the same id.
    Modules().insert(Modules().begin(), module);
}

void UnregisterResourceModule(const ResourceModule* module)
{
    std::erase(Modules(), module);
}

const Menu* FindMenu(int id) { return Search(&ResourceModule::menus, id); }
const std::vector<Accelerator>* FindAccelerators(int id) { return Search(&ResourceModule::accelerators, id); }
const std::string* FindString(int id) { return Search(&ResourceModule::strings, id); }
const Bitmap* FindIcon(int id) { return Search(&ResourceModule::icons, id); }
const DialogTemplate* FindDialog(int id) { return Search(&ResourceModule::dialogs, id); }

} // namespace platform
