// The desktop tests run under Qt's offscreen platform whatever display the
// machine has, with one application object for the whole program; the
// high-DPI program runs it at the device pixel ratio PEL_TEST_SCALE_FACTOR.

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
#ifdef PEL_TEST_SCALE_FACTOR
    setenv("QT_SCALE_FACTOR", PEL_TEST_SCALE_FACTOR, 1);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    g_qtHandler = qInstallMessageHandler(DropPlatformNoise);
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    return RUN_ALL_TESTS();
}
