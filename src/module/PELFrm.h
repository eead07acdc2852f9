#pragma once

#include "platform/window/DocTemplate.h"

// The child frame of an analysis window: it fills the main window's client
// area whenever it is activated, and its title names the acquisition device.
class CPELFRM : public platform::FrameWnd {
public:
    void ActivateFrame(int showCommand) override;
    void OnUpdateFrameTitle(bool addToTitle) override;
};

// "语图分析(睿析8.00)" for device code 800.
std::string FrameTitle(int deviceCode);
