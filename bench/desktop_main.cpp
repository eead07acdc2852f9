// The benchmark program of the desktop, under Qt's offscreen platform so
// that it needs no display and measures no window manager.

#include "Run.h"

#include <QApplication>
#include <QString>

#include <clocale>
#include <cstdlib>

namespace {

QtMessageHandler g_qtHandler = nullptr;

// The offscreen platform warns each time a window's size limits are set.
void DropPlatformNoise(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains("does not support propagateSizeHints"))
        return;
    if (g_qtHandler)
        g_qtHandler(type, context, message);
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    g_qtHandler = qInstallMessageHandler(DropPlatformNoise);
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    return bench::RunAll(argc, argv);
}
