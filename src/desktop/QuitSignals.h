#pragma once

#include <QObject>

#include <functional>
#include <string>

class QSocketNotifier;

namespace desktop {

// SIGINT and SIGTERM as a request to quit, handled by the event loop: the
// handler only writes a byte to a pipe, whose read end the loop watches, so
// that the desktop can end as a normal quit does (runs stopped, windows
// closed, settings written, temporaries removed). A signal that comes
// before the loop runs waits in the pipe.

// Installs the handlers; call once, early. False with the reason when the
// pipe or a handler could not be set up.
bool InstallQuitSignalHandlers(int language, std::string* error);

// Calls `quit` from the event loop for the signals that have come. Needs
// the application object and the handlers.
class QuitSignalWatcher : public QObject {
public:
    explicit QuitSignalWatcher(std::function<void()> quit, QObject* parent = nullptr);

private:
    void Drain();

    std::function<void()> m_quit;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace desktop
