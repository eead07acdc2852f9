// The desktop tests run under Qt's offscreen platform whatever display the
// machine has, with one application object for the whole program; the
// high-DPI program runs it at the device pixel ratio PEL_TEST_SCALE_FACTOR.
// The user's configuration folder is a fresh one of the program's own, so
// that nothing a test does reaches the real user's settings, and the
// desktops the tests start inherit it. So is the runtime folder, where the
// environment names none (a build that lists the tests, CI): Qt warns of a
// missing one on every start.

#include "support/OffscreenQt.h"
#include "support/TempDir.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <memory>

namespace {

class ConfigFolder {
public:
    ConfigFolder() { setenv("XDG_CONFIG_HOME", m_dir.Path().c_str(), 1); }

private:
    TempDir m_dir;
};

class RuntimeFolder {
public:
    RuntimeFolder()
    {
        const char* named = std::getenv("XDG_RUNTIME_DIR");
        if (named == nullptr || *named == '\0') {
            m_dir = std::make_unique<TempDir>();   // made 0700, as Qt asks
            setenv("XDG_RUNTIME_DIR", m_dir->Path().c_str(), 1);
        }
    }

private:
    std::unique_ptr<TempDir> m_dir;
};

} // namespace

int main(int argc, char** argv)
{
    const ConfigFolder config;
    const RuntimeFolder runtime;
    UseOffscreenQt();
#ifdef PEL_TEST_SCALE_FACTOR
    setenv("QT_SCALE_FACTOR", PEL_TEST_SCALE_FACTOR, 1);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    return RUN_ALL_TESTS();
}
