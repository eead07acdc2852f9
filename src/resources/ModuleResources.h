#pragma once

#include "platform/window/Resources.h"

namespace resources {

// Ids of the analysis window's resources: menus, icons and accelerators of
// the Chinese (903) and English (904) interface, the parameter dialog's
// icon and template.
inline constexpr int kChineseTemplate = 903;
inline constexpr int kEnglishTemplate = 904;
inline constexpr int kParameterIcon = 143;
inline constexpr int kParameterDialog = 25001;

// Everything the module brings, made once.
const platform::ResourceModule& ModuleResources();

// The parts, each in a file of its own.
platform::Menu ChineseMenu();
platform::Menu EnglishMenu();
std::vector<platform::Accelerator> ChineseAccelerators();
std::map<int, std::string> StatusPrompts();
std::map<int, platform::Bitmap> ModuleIcons();
platform::DialogTemplate ParameterDialogTemplate();

} // namespace resources
