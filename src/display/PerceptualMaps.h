#pragma once

#include "platform/gfx/Color.h"

#include <array>
#include <optional>
#include <string_view>

// Dark-to-bright colour maps of even perceived steps, for batch pictures.
// They sit beside the seven colour modes and never replace them: the view's
// mode, the dialog's list and the settings file know only the seven.
namespace display {

enum class PerceptualMap { Viridis, Magma, Inferno, Cividis };

// 256 colours, level 0 (at or below the display range) darkest.
using ColorTable = std::array<platform::ColorRef, 256>;

// "viridis", "magma", "inferno" or "cividis"; nullopt for any other name.
std::optional<PerceptualMap> PerceptualMapNamed(std::string_view name);

const ColorTable& PerceptualColors(PerceptualMap map);

} // namespace display
