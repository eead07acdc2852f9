/*
 * Chooses between the front end's plain and icon boxes; the answer is dropped, as OK is the only
 * button.
 */
#include "platform/window/ModuleMessage.h"

namespace platform {

void ShowMessage(Ui* ui, std::string_view text, MessageIcon icon)
{
    if (!ui)
        return;
    if (icon == MessageIcon::None)
        ui->MessageBox(text, kMessageCaption, MessageButtons::Ok);
    else
        ui->MessageBoxWithIcon(text, kMessageCaption, MessageButtons::Ok, icon);
}

} // namespace platform
