// The desktop tests run under Qt's offscreen platform whatever display the
// machine has, with one application object for the whole program; the
// high-DPI program runs it at the device pixel ratio PEL_TEST_SCALE_FACTOR.
// The user's configuration folder is a fresh one of the program's own, so
// that nothing a test does reaches the real user's settings, and the
// desktops the tests start inherit it.

#include "support/OffscreenQt.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class ConfigFolder {
public:
    ConfigFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pel-config-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_path = pattern;
        setenv("XDG_CONFIG_HOME", m_path.c_str(), 1);
    }
    ~ConfigFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

private:
    std::filesystem::path m_path;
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
