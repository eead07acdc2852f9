// "图形复制": the picture as the window shows it, at the client size in the
// screen layout and colours, on the clipboard as an image.

#include "display/DrawingCache.h"
#include "view/PELView.h"

#include "platform/window/Ui.h"
#include "platform/window/Window.h"

// The picture is built off screen as a paint builds it, but the window's
// invalid region is left alone: a repaint that was due still happens.
void CPELView::OnCopyGraph()
{
    platform::Window* window = GetWindow();
    platform::Ui* ui = m_pHostApp->GetUi();
    if (!window || !ui)
        return;

    m_pMemBitmap = &m_drawingCache.Picture(GetClientRect());
    platform::DrawContext client = window->ClientContext();
    OnPrepareDC(&client);
    platform::Bitmap* previous = m_pMemDC->SelectBitmap(m_pMemBitmap);

    OnDraw(m_pMemDC);
    ui->SetClipboardImage(*m_pMemBitmap);

    m_pMemDC->SelectBitmap(previous);
    m_pMemBitmap = nullptr;
}
