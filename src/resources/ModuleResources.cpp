/*
 * Assembles the parts into one function-local static on the first call. Later calls return a
 * reference to the same object, so the builders run once.
 */
#include "resources/ModuleResources.h"

namespace resources {

const platform::ResourceModule& ModuleResources()
{
    static const platform::ResourceModule module = [] {
        platform::ResourceModule m;
        m.menus[kChineseTemplate] = ChineseMenu();
        m.menus[kEnglishTemplate] = EnglishMenu();
        m.accelerators[kChineseTemplate] = ChineseAccelerators();
        m.strings = StatusPrompts();
        m.icons = ModuleIcons();
        m.dialogs[kParameterDialog] = ParameterDialogTemplate();
        return m;
    }();
    return module;
}

} // namespace resources
