/*
 * Sizes the analysis window's frame to the main window's client area and titles it with the device
 * code shown as a decimal number.
 */
#include "module/PELFrm.h"

#include "host/HostApplication.h"

#include <cstdio>

std::string FrameTitle(int deviceCode)
{
    char number[64];
    // Code 653 gives "6.53"; two decimals keep the zeros of 800, "8.00".
    std::snprintf(number, sizeof number, "%.2f", deviceCode * 0.01);
    return std::string("语图分析(睿析") + number + ")";
}

void CPELFRM::ActivateFrame(int showCommand)
{
    if (platform::FrameSite* site = Site()) {
        const platform::Rect client = site->MdiClientRect();
        site->MoveWindow({0, 0, client.Width(), client.Height()}, true);
    }
    platform::FrameWnd::ActivateFrame(showCommand);
}

// The document's title is not part of it.
void CPELFRM::OnUpdateFrameTitle(bool)
{
    host::HostApplication* host = host::CurrentHost();
    // Without a host the code counts as 0, and the title shows 0.00.
    SetWindowText(FrameTitle(host ? host->Context().deviceCode : 0));
}
