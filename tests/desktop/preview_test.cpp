// "打印预览" as the user sees it: the preview's own rendering of the page,
// grabbed from its viewport at fit-in-view and at several zoom levels. Each
// zoom repaints the page from the recorded picture, so a raster that the
// picture no longer owns, or pixels that Qt takes as transparent, show here
// and nowhere else (a PDF of the same job reads only the colour bytes).

#include "DesktopFixture.h"

#include "host/CommandIds.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include <string>
#include <vector>

namespace {

// What one look at the preview found inside the page.
struct Look {
    std::string zoom;
    int pagePixels = 0;   // viewport pixels over the page
    int gray = 0;         // of those, the scene's Qt::gray background
    int dark = 0;         // lines and text of the picture
};

// The paper's rectangle in viewport pixels, a few pixels inside its edge,
// cut to the viewport. The page item is the scene's one item; its bounds
// hold the paper at (0, 0) and a border for the shadow all round.
QRect PageInViewport(QGraphicsView& view)
{
    const QList<QGraphicsItem*> items = view.scene()->items();
    if (items.size() != 1)
        return {};
    const QRectF bounds = items.front()->boundingRect();
    const qreal border = -bounds.left();
    const QRectF paper = items.front()->mapRectToScene(bounds.adjusted(border, border, -border, -border));
    constexpr int kInside = 2;
    const QRect shown = view.mapFromScene(paper).boundingRect().adjusted(kInside, kInside, -kInside, -kInside);
    return shown & view.viewport()->rect();
}

// The picture covers the page's width in the printed layout; the plot's
// left edge, with the frequency scale beside it, lies at about 15 % of the
// width and its middle at a quarter of the height.
void CentreOnThePlotsLeftEdge(QGraphicsView& view)
{
    QGraphicsItem& page = *view.scene()->items().front();
    const QRectF bounds = page.boundingRect();
    const qreal border = -bounds.left();
    const QRectF paper = bounds.adjusted(border, border, -border, -border);
    view.centerOn(page.mapToScene(QPointF(paper.width() * 0.15, paper.height() * 0.25)));
}

Look LookAt(QGraphicsView& view, const std::string& zoom)
{
    QCoreApplication::processEvents();
    const QImage grabbed = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect page = PageInViewport(view);
    Look look{zoom};
    const QRgb gray = QColor(Qt::gray).rgb();
    for (int y = page.top(); y <= page.bottom(); ++y) {
        for (int x = page.left(); x <= page.right(); ++x) {
            const QRgb pixel = grabbed.pixel(x, y);
            ++look.pagePixels;
            look.gray += pixel == gray;
            look.dark += qGray(pixel) < 96;
        }
    }
    return look;
}

struct PageCase {
    const char* name;
    QPageSize::PageSizeId size;
};

void PrintTo(const PageCase& c, std::ostream* out) { *out << c.name; }

class PreviewPage : public Desktop, public ::testing::WithParamInterface<PageCase> {};

} // namespace

// A4 stays in the big-buffer pool's keeping after the raster is given
// back; A2 at 300 dpi (about 130 MB) does not, and is unmapped.
INSTANTIATE_TEST_SUITE_P(Sizes, PreviewPage,
                         ::testing::Values(PageCase{"A4", QPageSize::A4}, PageCase{"A2", QPageSize::A2}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_P(PreviewPage, ShowsThePictureAtFitInViewAndEveryZoom)
{
    Start();
    QPrinter& printer = main->Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(GetParam().size));
    printer.setResolution(300);
    std::vector<Look> looks;
    ModalProbe probe([&](QWidget& modal) {
        auto* preview = modal.findChild<QPrintPreviewWidget*>();
        auto* view = preview ? preview->findChild<QGraphicsView*>() : nullptr;
        ASSERT_NE(view, nullptr);
        view->viewport()->resize(600, 500);
        preview->fitInView();
        looks.push_back(LookAt(*view, "fit"));
        for (const double factor : {0.5, 1.0, 2.0, 0.25}) {
            preview->setZoomFactor(factor);
            CentreOnThePlotsLeftEdge(*view);
            looks.push_back(LookAt(*view, "zoom " + std::to_string(factor)));
        }
        preview->fitInView();
        looks.push_back(LookAt(*view, "fit again"));
        modal.close();
    });
    main->DispatchCommand(cmd::kPrintPreview);
    ASSERT_EQ(looks.size(), 6u);
    for (const Look& look : looks) {
        SCOPED_TRACE(look.zoom);
        ASSERT_GT(look.pagePixels, 10000);
        EXPECT_EQ(look.gray, 0);
        EXPECT_GT(look.dark, 100);
    }
}
