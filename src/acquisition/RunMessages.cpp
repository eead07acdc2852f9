/*
 * Shows a text in an OK box; without a Ui it is dropped.
 */
#include "acquisition/RunMessages.h"

void ShowRunMessage(host::HostApplication& host, std::string_view text, platform::MessageIcon icon)
{
    if (platform::Ui* ui = host.GetUi())
        ui->MessageBoxWithIcon(text, "语图分析", platform::MessageButtons::Ok, icon);
}
