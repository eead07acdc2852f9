// The off-screen picture: every paint builds the whole picture in a bitmap
// of the client size and copies it to the window, clipped to the update
// region, so the window never shows a half-built picture and a run's
// scrolled contents outside the invalid strip stay as they are.

#include "display/DrawingCache.h"
#include "view/PELView.h"

#include "platform/window/Window.h"

void CPELView::OnInitialUpdate()
{
    platform::View::OnInitialUpdate();

    // The memory context lives as long as the view; a later update keeps it.
    if (!m_pMemDC->HasDevice()) {
        if (platform::Window* window = GetWindow()) {
            platform::DrawContext client = window->ClientContext();
            OnPrepareDC(&client);
        }
        m_pMemDC->AttachDevice();
    }
}

void CPELView::OnPaint()
{
    platform::Window* window = GetWindow();
    if (!window)
        return;
    platform::PaintScope paint = window->BeginPaint();
    platform::DrawContext& target = paint.Context();

    const platform::Rect rc = GetClientRect();
    m_pMemBitmap = &m_drawingCache.Picture(rc);
    OnPrepareDC(&target);
    platform::Bitmap* previous = m_pMemDC->SelectBitmap(m_pMemBitmap);

    OnDraw(m_pMemDC);
    target.BitBlt(rc.left, rc.top, rc.Width(), rc.Height(), *m_pMemDC, rc.left, rc.top);

    m_pMemDC->SelectBitmap(previous);
    m_pMemBitmap = nullptr;
    window->EndPaint(paint);
}
