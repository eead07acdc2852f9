#pragma once

#include <string>

namespace platform {

class DocTemplate;
class Ui;

// The application object of the framework: the host derives from it, and a
// module reaches it as the current application. It owns the document
// templates added to it and knows the front end's Ui.
class WinApp {
public:
    virtual ~WinApp();

    // Takes ownership; a null template is accepted and ignored.
    virtual void AddDocTemplate(DocTemplate* docTemplate) = 0;
    virtual int GetProfileInt(const std::string& section, const std::string& key,
                              int defaultValue) const = 0;
    virtual Ui* GetUi() const = 0;
};

// The process's application object; null until a host sets it.
WinApp* CurrentApp();
void SetCurrentApp(WinApp* app);

} // namespace platform
