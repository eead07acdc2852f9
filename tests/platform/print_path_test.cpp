// The framework's print path: the view's preparation decides, the front end
// runs the job, and every page is drawn by the view in a printing context.

#include "platform/window/View.h"

#include "cli/headless/HeadlessUi.h"
#include "platform/window/App.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Smallest application the tests can install: profile reads return the caller's fallback, and the
// front end is whatever pointer a test has put in ui.
class TestApp : public platform::WinApp {
public:
    platform::Ui* ui = nullptr;
    void AddDocTemplate(platform::DocTemplate*) override {}
    int GetProfileInt(const std::string&, const std::string&, int fallback) const override { return fallback; }
    platform::Ui* GetUi() const override { return ui; }
};

class PagesView : public platform::View {
public:
    bool refuse = false;
    int pages = 1;
    std::vector<platform::PrintInfo> prepared;
    int drawn = 0;

    bool OnPreparePrinting(platform::PrintInfo& info) override
    {
        // The copy is taken before maxPage is overwritten, so prepared shows the job as the
        // framework handed it over: maxPage reads 1 there even when pages is 3.
        prepared.push_back(info);
        info.maxPage = pages;
        // A refusing view returns before DoPreparePrinting runs, so the front end is not asked
        // about the job.
        return !refuse && DoPreparePrinting(info);
    }
    void OnDraw(platform::DrawContext* dc) override
    {
        EXPECT_TRUE(dc->IsPrinting());
        EXPECT_EQ(dc->DeviceHeight(), 3508);
        // Counts across jobs without a reset: three jobs of three pages give 9.
        ++drawn;
    }
    void OnPaint() override {}
    bool OnCommand(int) override { return false; }
    void OnKeyDown(unsigned, unsigned, unsigned) override {}
    void OnLButtonDown(unsigned, platform::Point) override {}
};

class PrintPath : public ::testing::Test {
protected:
    PrintPath()
    {
        app.ui = &ui;
        platform::SetCurrentApp(&app);
    }
    // Clears the global pointer before the members are destroyed, so it does not outlive app.
    ~PrintPath() override { platform::SetCurrentApp(nullptr); }

    TempCurrentDir dir;
    cli::HeadlessUi ui;
    TestApp app;
    PagesView view;
};

TEST_F(PrintPath, EachCommandPreparesThenPrintsEveryPage)
{
    view.pages = 3;
    ui.QueueFile("a.pdf");
    view.OnFilePrint(false);
    ui.QueueFile("b.pdf");
    view.OnFilePrint(true);
    ui.QueueFile("c.pdf");
    view.OnFilePrintPreview();
    ASSERT_EQ(view.prepared.size(), 3u);
    EXPECT_FALSE(view.prepared[0].direct || view.prepared[0].preview);
    EXPECT_TRUE(view.prepared[1].direct);
    EXPECT_TRUE(view.prepared[2].preview);
    EXPECT_EQ(view.prepared[0].maxPage, 1);   // one page unless the view says otherwise
    EXPECT_EQ(view.drawn, 9);
    // One entry per job here, not per page, while drawn counts the pages.
    EXPECT_EQ(ui.PrintedPages().size(), 3u);
}

TEST_F(PrintPath, ARefusedPreparationPrintsNothing)
{
    view.refuse = true;
    ui.QueueFile("a.pdf");
    view.OnFilePrint(false);
    EXPECT_EQ(view.drawn, 0);
    EXPECT_TRUE(ui.PrintedPages().empty());
}

TEST_F(PrintPath, WithoutAFrontEndNothingIsPrepared)
{
    // The application stays installed and just its front end is gone, so GetUi returns null and
    // preparation has to fail instead of using it.
    app.ui = nullptr;
    platform::PrintInfo info;
    EXPECT_FALSE(view.DoPreparePrinting(info));
    view.OnFilePrint(false);
    EXPECT_EQ(view.drawn, 0);
}

} // namespace
