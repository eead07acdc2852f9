#include "platform/window/DocTemplate.h"

#include "platform/window/View.h"

#include <exception>

namespace platform {

void FrameWnd::SetWindowText(const std::string& text)
{
    m_title = text;
    if (m_site)
        m_site->SetWindowText(text);
}

DocumentWindow::~DocumentWindow()
{
    view.reset();
    frame.reset();
    document.reset();
}

MultiDocTemplate::MultiDocTemplate(int resourceId,
                                   std::function<std::unique_ptr<Document>()> makeDocument,
                                   std::function<std::unique_ptr<FrameWnd>()> makeFrame,
                                   std::function<std::unique_ptr<View>()> makeView)
    : m_resourceId(resourceId), m_makeDocument(std::move(makeDocument)),
      m_makeFrame(std::move(makeFrame)), m_makeView(std::move(makeView))
{
}

// A window that cannot be made (no memory for the view's arrays) is not
// opened; nothing escapes to the front end's event loop.
DocumentWindow MultiDocTemplate::OpenDocument()
try {
    DocumentWindow window;
    window.document = m_makeDocument();
    if (!window.document || !window.document->OnNewDocument())
        return {};
    window.frame = m_makeFrame();
    window.view = m_makeView();
    if (!window.frame || !window.view)
        return {};
    return window;
} catch (const std::exception&) {
    return {};
}

} // namespace platform
