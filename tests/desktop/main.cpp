// The desktop tests run under Qt's offscreen platform whatever display the
// machine has, with one application object for the whole program; the
// high-DPI program runs it at the device pixel ratio PEL_TEST_SCALE_FACTOR.

#include "support/OffscreenQt.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

int main(int argc, char** argv)
{
    UseOffscreenQt();
#ifdef PEL_TEST_SCALE_FACTOR
    setenv("QT_SCALE_FACTOR", PEL_TEST_SCALE_FACTOR, 1);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    return RUN_ALL_TESTS();
}
