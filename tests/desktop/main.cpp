// The desktop tests run under Qt's offscreen platform whatever display the
// machine has, with one application object for the whole program.

#include <QApplication>
#include <QString>

#include <gtest/gtest.h>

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
    ::testing::InitGoogleTest(&argc, argv);
    g_qtHandler = qInstallMessageHandler(DropPlatformNoise);
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    return RUN_ALL_TESTS();
}
