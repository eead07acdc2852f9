#pragma once

namespace platform {
class Ui;
class Window;
} // namespace platform

// The window while a run holds the user-interface thread: the close
// commands of the main window and of the analysis window are greyed, and so
// are the menu-bar items "文件", "选择" and "进行分析" (and the maximised
// sub-window's close button), so that nothing started from the pump closes
// the window under the run or starts a second one. The lock ends with the
// object, counting the positions anew in case the sub-window was maximised
// or restored meanwhile, and the control bar is enabled again.
class WindowLock {
public:
    WindowLock(platform::Ui* ui, const platform::Window* window);
    ~WindowLock();
    WindowLock(const WindowLock&) = delete;
    WindowLock& operator=(const WindowLock&) = delete;

private:
    void Apply(bool enable);

    platform::Ui* m_ui;
    const platform::Window* m_window;
};
