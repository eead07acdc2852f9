#pragma once

#include <QString>
#include <QtGlobal>

#include <cstdlib>

// Qt's offscreen platform, for the programs that run the desktop with no
// display (its tests and benchmarks). Called before the application object
// is made.
inline void UseOffscreenQt()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QtMessageHandler qtHandler = nullptr;
    // The offscreen platform warns each time a window's size limits are set.
    qtHandler = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context,
                                          const QString& message) {
        if (message.contains("does not support propagateSizeHints"))
            return;
        if (qtHandler)
            qtHandler(type, context, message);
    });
}
