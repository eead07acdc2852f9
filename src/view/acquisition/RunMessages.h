#pragma once

#include "host/HostApplication.h"
#include "platform/window/Ui.h"

#include <string_view>

// A run's message to the user: a box with an OK button, on the
// user-interface thread.
void ShowRunMessage(host::HostApplication& host, std::string_view text,
                    platform::MessageIcon icon = platform::MessageIcon::None);
