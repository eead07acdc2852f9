/*
 * Opens a document from the template and connects its frame and view to this object and its
 * window.
 */
#include "cli/headless/HeadlessWindow.h"

namespace cli {

HeadlessWindow::HeadlessWindow(platform::DocTemplate& docTemplate, int width, int height)
    : m_width(width), m_height(height), m_window(width, height),
      m_document(docTemplate.OpenDocument())
{
    // Without a view nothing is attached, and callers must check IsOpen() before using View().
    if (!IsOpen())
        return;
    m_document.frame->AttachSite(this);
    m_document.view->AttachWindow(&m_window);
    m_document.view->OnInitialUpdate();
    m_document.frame->OnUpdateFrameTitle(true);
    m_document.frame->ActivateFrame(platform::kShowNormal);
}

HeadlessWindow::~HeadlessWindow()
{
    Close();
}

void HeadlessWindow::MoveWindow(const platform::Rect& r, bool repaint)
{
    // Only the size counts; the rectangle's position is ignored.
    if (r.Width() != m_window.GetClientRect().Width() || r.Height() != m_window.GetClientRect().Height())
        m_window.Resize(r.Width(), r.Height());
    else if (repaint)
        m_window.Invalidate();
}

} // namespace cli
