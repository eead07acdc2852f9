// Printing and print preview: the routing of the print commands, one page,
// and the raster on the page.

#include "DisplayFixture.h"

#include "cli/headless/HeadlessUi.h"
#include "display/Raster.h"
#include "host/CommandIds.h"
#include "platform/window/App.h"
#include "support/ImageTool.h"
#include "support/LocalTime.h"

#include <filesystem>

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;

class Print : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        host.SetUi(&ui);
        platform::SetCurrentApp(&host);   // the print path asks the application for its front end
        display::SetLocalClock([] { return LocalTime(2025, 1, 2, 3, 4, 5); });
    }

    // Levels from 42 to 250 of 255: no cell is white, neighbours differ.
    void FillDark()
    {
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kLines; ++r)
                view->m_dSpectrogram.At(c, r) = 30.0 + (c * 7 + r * 13) % 50;
        view->m_nDataState = DATA_READY;
    }

    // The page's mapping as the drawing sets it: the fixed 1280 x 800
    // picture onto four fifths of the printable height.
    static platform::DrawContext PageMapping()
    {
        platform::DrawContext dc;
        dc.SetMapMode(platform::MapMode::Anisotropic);
        dc.SetWindowExt(1280, 800);
        const display::PrintViewport v = display::ComputePrintViewport(cli::HeadlessUi::kPaper.height);
        dc.SetViewportExt(v.extX, v.extY);
        dc.SetViewportOrg(v.orgX, v.orgY);
        return dc;
    }

    // The device rectangle that cell (c, r)'s logical pixels map to.
    static platform::Rect CellOnPage(const platform::DrawContext& mapping, const display::Layout& l, int c, int r)
    {
        const platform::Point a = mapping.LogicalToDevice(l.ColumnX(c), l.LineY(r + 1) + 1);
        const platform::Point b = mapping.LogicalToDevice(l.ColumnX(c + 1), l.LineY(r) + 1);
        return {a.x, a.y, b.x, b.y};
    }

    std::string PagePath() const { return (dir.Path() / "page.bmp").string(); }

    cli::HeadlessUi ui;
};

struct Route {
    int command;
    const char* name;
};

class PrintCommand : public Print, public testing::WithParamInterface<Route> {};

// Print, print without the dialog and print preview all draw one page of
// the printer's size, black on white.
TEST_P(PrintCommand, DrawsOnePageInBlackOnWhite)
{
    FillPattern();
    ui.QueueFile(PagePath());
    EXPECT_TRUE(view->OnCommand(GetParam().command));

    ASSERT_EQ(ui.PrintedPages().size(), 1u);
    const platform::Bitmap& page = ui.PrintedPages().front();
    ASSERT_EQ(page.Width(), 2480);
    ASSERT_EQ(page.Height(), 3508);
    EXPECT_EQ(page.ColorAt(0, 0), kWhite);
    EXPECT_EQ(page.ColorAt(2479, 3507), kWhite);

    // Grey levels only, but for the host's icon below the picture.
    const platform::DrawContext mapping = PageMapping();
    const platform::Point iconAt = mapping.LogicalToDevice(65, 750 + 4 * 27);
    const platform::Bitmap& icon = *host.Icon(130);
    const platform::Rect iconBox{iconAt.x, iconAt.y, iconAt.x + icon.Width(), iconAt.y + icon.Height()};
    for (int y = 0; y < page.Height(); ++y)
        for (int x = 0; x < page.Width(); ++x) {
            const COLORREF c = page.ColorAt(x, y);
            if (!iconBox.Contains(x, y)) {
                ASSERT_TRUE(platform::RedOf(c) == platform::GreenOf(c) && platform::GreenOf(c) == platform::BlueOf(c))
                    << x << "," << y;
            }
        }

    // The page reached the file the print dialog was answered with.
    const std::optional<platform::Bitmap> written = DecodeWithImageTool(PagePath());
    ASSERT_TRUE(written);
    EXPECT_TRUE(*written == page);
}

INSTANTIATE_TEST_SUITE_P(Commands, PrintCommand,
                         testing::Values(Route{57607, "Print"}, Route{57608, "PrintDirect"},
                                         Route{57609, "Preview"}),
                         [](const testing::TestParamInfo<Route>& p) { return std::string(p.param.name); });

TEST_F(Print, ACancelledPrintDialogPrintsNothing)
{
    FillPattern();
    EXPECT_TRUE(view->OnCommand(cmd::kPrint));
    EXPECT_TRUE(ui.PrintedPages().empty());
    EXPECT_FALSE(std::filesystem::exists(PagePath()));
}

// At 300 dots per inch a logical pixel covers about 1.5 x 1.75 device
// pixels: every cell fills all of the device rectangle its pixels map to,
// so the raster has no white gaps and each cell is solid in its colour.
TEST_F(Print, EachCellFillsItsRectangleOnThePage)
{
    FillDark();
    view->m_nCursorCol = 0;   // the crosshair lies on column 0 and line 0 only
    view->m_nCursorLine = 0;
    ui.QueueFile(PagePath());
    view->OnCommand(cmd::kPrint);
    ASSERT_EQ(ui.PrintedPages().size(), 1u);
    const platform::Bitmap& page = ui.PrintedPages().front();

    const platform::DrawContext mapping = PageMapping();
    const display::Layout l = display::ComputeLayout(display::kFixedPicture, true, false);
    const display::DisplayRange range{view->m_settings.m_dDbLow, view->m_settings.m_dDbHigh, view->m_settings.m_nColorMode};
    long long covered = 0;
    for (int c = 1; c < kColumns; ++c)
        for (int r = 1; r < kLines; ++r) {
            const platform::Rect cell = CellOnPage(mapping, l, c, r);
            const COLORREF colour = display::CellColor(view->m_dSpectrogram.At(c, r), range);
            for (int y = cell.top; y < cell.bottom; ++y)
                for (int x = cell.left; x < cell.right; ++x)
                    ASSERT_EQ(page.ColorAt(x, y), colour) << "cell " << c << "," << r << " at " << x << "," << y;
            covered += static_cast<long long>(cell.Width()) * cell.Height();
        }

    // The cells tile the raster's device area: nothing of it is left white.
    const platform::Rect area = CellOnPage(mapping, l, 0, 0);
    const platform::Point topRight = mapping.LogicalToDevice(l.plot.right, l.plot.top + 1);
    const platform::Rect raster{area.left, topRight.y, topRight.x, area.bottom};
    for (int y = raster.top; y < raster.bottom; ++y)
        for (int x = raster.left; x < raster.right; ++x)
            ASSERT_NE(page.ColorAt(x, y), kWhite) << x << "," << y;
    EXPECT_GT(covered, 1800LL * 1200 * 9 / 10);
}

} // namespace
