#pragma once

#include "platform/window/DocTemplate.h"
#include "platform/window/View.h"
#include "platform/window/Window.h"

#include <string>

namespace cli {

// One analysis window of the headless host: a document of the module's
// template in a window of the given client size, which is also the main
// window's client area, so the frame's activation keeps that size.
class HeadlessWindow : public platform::FrameSite {
public:
    HeadlessWindow(platform::DocTemplate& docTemplate, int width, int height);
    ~HeadlessWindow() override;
    HeadlessWindow(const HeadlessWindow&) = delete;
    HeadlessWindow& operator=(const HeadlessWindow&) = delete;

    bool IsOpen() const { return m_document.view != nullptr; }
    platform::View& View() { return *m_document.view; }
    platform::Window& Window() { return m_window; }
    const std::string& Title() const { return m_title; }

    // Closes the window now: the view writes its settings back.
    void Close() { m_document = {}; }

    platform::Rect MdiClientRect() const override { return {0, 0, m_width, m_height}; }
    void MoveWindow(const platform::Rect& r, bool repaint) override;
    void SetWindowText(const std::string& text) override { m_title = text; }
    void Activate(int) override {}

private:
    int m_width;
    int m_height;
    platform::Window m_window;
    platform::DocumentWindow m_document;   // after the window: it goes first
    std::string m_title;
};

} // namespace cli
