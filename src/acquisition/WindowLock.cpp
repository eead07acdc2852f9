#include "acquisition/WindowLock.h"

#include "platform/window/Ui.h"

namespace {

// Menu-bar positions of the module's menus without a maximised sub-window;
// a maximised one puts its icon first and shifts them by one.
constexpr int kFileMenu = 0;        // "文件"
constexpr int kChooseMenu = 1;      // "选择"
constexpr int kAnalysisMenu = 5;    // "进行分析"
// The maximised sub-window's close button, after the seven menus and its
// minimise and restore buttons.
constexpr int kMaximizedCloseButton = 10;

} // namespace

WindowLock::WindowLock(platform::Ui* ui, const platform::Window* window)
    : m_ui(ui), m_window(window)
{
    Apply(false);
}

WindowLock::~WindowLock()
{
    Apply(true);
    if (m_ui)
        m_ui->EnableControlBar(true);
}

void WindowLock::Apply(bool enable)
{
    if (!m_ui)
        return;
    m_ui->EnableMainWindowClose(enable);
    const bool maximized = m_window && m_ui->IsSubWindowMaximized(*m_window);
    if (m_window)
        m_ui->EnableSubWindowClose(*m_window, enable);
    const int p = maximized ? 1 : 0;
    m_ui->EnableMenuBarItem(kFileMenu + p, enable);
    m_ui->EnableMenuBarItem(kChooseMenu + p, enable);
    m_ui->EnableMenuBarItem(kAnalysisMenu + p, enable);
    if (maximized)
        m_ui->EnableMenuBarItem(kMaximizedCloseButton, enable);
    m_ui->DrawMenuBar();
}
