// The benchmark program of the desktop, under Qt's offscreen platform so
// that it needs no display and measures no window manager.

#include "Run.h"

#include "support/OffscreenQt.h"

#include <QApplication>

#include <clocale>

int main(int argc, char** argv)
{
    UseOffscreenQt();
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    return bench::RunAll(argc, argv);
}
