// "颜色设置": the host's colour-settings dialog, then a repaint, which reads
// the colour keys anew.

#include "view/PELView.h"

#include "platform/window/Window.h"

void CPELView::OnColorSet()
{
    m_pHostApp->RunColourSettings();
    if (platform::Window* window = GetWindow())
        window->Invalidate();
}
