#pragma once

#include "platform/gfx/Geometry.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {

class View;

// What a front end gives a frame: the place of its sub-window inside the
// main window's client area, its title and its activation.
class FrameSite {
public:
    virtual ~FrameSite() = default;
    virtual Rect MdiClientRect() const = 0;            // client area of the MDI client window
    virtual void MoveWindow(const Rect& r, bool repaint) = 0;
    virtual void SetWindowText(const std::string& text) = 0;
    virtual void Activate(int showCommand) = 0;
};

// Show commands of ActivateFrame.
inline constexpr int kShowNormal = 1;

// A document: the data behind one window. An archive is what Serialize
// reads or writes; the framework's documents here never touch files.
class Archive;
class Document {
public:
    virtual ~Document() = default;
    virtual bool OnNewDocument() { return true; }
    virtual void Serialize(Archive& archive) { (void)archive; }
};

// The child frame around one view.
class FrameWnd {
public:
    virtual ~FrameWnd() = default;
    void AttachSite(FrameSite* site) { m_site = site; }
    FrameSite* Site() const { return m_site; }

    virtual void ActivateFrame(int showCommand) { if (m_site) m_site->Activate(showCommand); }
    virtual void OnUpdateFrameTitle(bool addToTitle) { (void)addToTitle; }
    void SetWindowText(const std::string& text);
    const std::string& WindowText() const { return m_title; }

private:
    FrameSite* m_site = nullptr;
    std::string m_title;
};

// One open document of a template: its document, frame and view. The view
// goes first when it closes, as the window it draws in is destroyed first.
struct DocumentWindow {
    std::unique_ptr<Document> document;
    std::unique_ptr<FrameWnd> frame;
    std::unique_ptr<View> view;

    DocumentWindow() = default;
    DocumentWindow(DocumentWindow&&) = default;
    DocumentWindow& operator=(DocumentWindow&&) = default;
    ~DocumentWindow();
};

// A kind of window a module offers: the resource id of its menus, icon and
// accelerators, and how its document, frame and view are made.
class DocTemplate {
public:
    virtual ~DocTemplate() = default;
    virtual int ResourceId() const = 0;
    // A new document with its frame and view; empty when the document
    // refused to start. The view is neither attached nor updated yet.
    virtual DocumentWindow OpenDocument() = 0;
};

// The template of windows with several documents at once.
class MultiDocTemplate : public DocTemplate {
public:
    MultiDocTemplate(int resourceId, std::function<std::unique_ptr<Document>()> makeDocument,
                     std::function<std::unique_ptr<FrameWnd>()> makeFrame,
                     std::function<std::unique_ptr<View>()> makeView);

    int ResourceId() const override { return m_resourceId; }
    DocumentWindow OpenDocument() override;

private:
    int m_resourceId;
    std::function<std::unique_ptr<Document>()> m_makeDocument;
    std::function<std::unique_ptr<FrameWnd>()> m_makeFrame;
    std::function<std::unique_ptr<View>()> m_makeView;
};

} // namespace platform
