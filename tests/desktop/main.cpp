// The desktop tests run under Qt's offscreen platform whatever display the
// machine has, with one application object for the whole program; the
// high-DPI program runs it at the device pixel ratio PEL_TEST_SCALE_FACTOR.
// The user's configuration folder is a fresh one of the program's own, so
// that nothing a test does reaches the real user's settings, and the
// desktops the tests start inherit it.

#include "support/OffscreenQt.h"
#include "support/TempDir.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

namespace {

class ConfigFolder {
public:
    ConfigFolder() { setenv("XDG_CONFIG_HOME", m_dir.Path().c_str(), 1); }

private:
    TempDir m_dir;
};

} // namespace

int main(int argc, char** argv)
{
    const ConfigFolder config;
    UseOffscreenQt();
#ifdef PEL_TEST_SCALE_FACTOR
    setenv("QT_SCALE_FACTOR", PEL_TEST_SCALE_FACTOR, 1);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    return RUN_ALL_TESTS();
}
