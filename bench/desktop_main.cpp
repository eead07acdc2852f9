// The benchmark program of the desktop, under Qt's offscreen platform so
// that it needs no display and measures no window manager. "--zoom FILE"
// runs the zoom walk through that file in place of the benchmarks.

#include "Run.h"
#include "ZoomWalk.h"

#include "support/OffscreenQt.h"

#include <QApplication>

#include <clocale>
#include <string_view>

int main(int argc, char** argv)
{
    UseOffscreenQt();
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    if (argc == 3 && std::string_view(argv[1]) == "--zoom")
        return bench::RunZoomWalk(argv[2]);
    return bench::RunAll(argc, argv);
}
