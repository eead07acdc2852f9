/*
 * Carries a print command from the view to the front end and back: RunPrint lets the view prepare,
 * wraps it in a job, and the front end calls that job to draw pages.
 */
#include "platform/window/View.h"

#include "platform/window/App.h"
#include "platform/window/Ui.h"

namespace platform {

namespace {

Ui* FrontEnd()
{
    const WinApp* app = CurrentApp();
    return app ? app->GetUi() : nullptr;
}

// The pages of one print, drawn by the view that prepared it.
class ViewPrintJob : public PrintJob {
public:
    ViewPrintJob(View& view, const PrintInfo& info) : m_view(view), m_info(info) {}

    // Both ends count: pages 2 to 4 make 3.
    int PageCount() const override { return m_info.maxPage - m_info.minPage + 1; }
    void DrawPage(int /*page*/, DrawContext& dc) override
    {
        m_view.OnPrepareDC(&dc);
        m_view.OnDraw(&dc);
    }

private:
    View& m_view;
    PrintInfo m_info;
};

} // namespace

bool View::DoPreparePrinting(PrintInfo& info) const
{
    return FrontEnd() != nullptr && info.minPage >= 1 && info.maxPage >= info.minPage;
}

void View::OnFilePrint(bool direct)
{
    PrintInfo info;
    info.direct = direct;
    RunPrint(info);
}

void View::OnFilePrintPreview()
{
    PrintInfo info;
    info.preview = true;
    RunPrint(info);
}

void View::RunPrint(PrintInfo info)
{
    // Passed by reference, so a page range set here reaches the job.
    if (!OnPreparePrinting(info))
        return;
    // Checked again because an override may accept without calling DoPreparePrinting.
    Ui* ui = FrontEnd();
    if (!ui)
        return;
    // Lives on the stack, so it is valid only during RunPrintJob.
    ViewPrintJob job(*this, info);
    ui->RunPrintJob(job, info.preview, info.direct);
}

} // namespace platform
