/*
 * Hands a run's text and icon to ShowMessage with the host's Ui.
 */
#include "view/acquisition/RunMessages.h"

#include "platform/window/ModuleMessage.h"

void ShowRunMessage(host::HostApplication& host, std::string_view text, platform::MessageIcon icon)
{
    platform::ShowMessage(host.GetUi(), text, icon);
}
