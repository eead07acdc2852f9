#pragma once

#include "platform/window/Ui.h"

#include <string_view>

namespace platform {

// The caption of every box the analysis window and its host put up.
inline constexpr std::string_view kMessageCaption = "语图分析";

// Tells the user text in a box with the caption and an OK button; with an
// icon where one is asked for. Without a front end nothing is shown.
void ShowMessage(Ui* ui, std::string_view text, MessageIcon icon = MessageIcon::None);

} // namespace platform
