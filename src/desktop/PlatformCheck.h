#pragma once

namespace desktop {

// While it lives, a Qt platform plugin that cannot be loaded (a Wayland
// session without Qt's Wayland plugin, a QT_QPA_PLATFORM that names none)
// ends the program with its own message and status 1, where Qt would
// abort. It lives while the application is made, which loads the plugin;
// Qt's own messages still come, before it.
class PlatformCheck {
public:
    explicit PlatformCheck(int language);   // the language its message is in
    ~PlatformCheck();
    PlatformCheck(const PlatformCheck&) = delete;
    PlatformCheck& operator=(const PlatformCheck&) = delete;
};

} // namespace desktop
