#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/window/Print.h"
#include "platform/window/Ui.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace cli {

using platform::FileDialogRequest;
using platform::MessageAnswer;
using platform::MessageButtons;

// The Ui of the headless host and of tests: message boxes take queued
// answers (or their first button), file dialogs and print dialogs take
// queued paths (or are cancelled), the colour dialog takes queued colours,
// and every message box, colour dialog, clipboard copy and print is
// reported on a stream. The main window's locking (close commands, menu
// bar, control bar) and the runs' progress are kept for tests to read, and
// the locking and the start and end of each run are reported too.
class HeadlessUi : public platform::Ui {
public:
    explicit HeadlessUi(std::ostream* report = nullptr) : m_report(report) {}

    void QueueAnswer(MessageAnswer answer) { m_answers.push_back(answer); }
    void QueueFile(std::optional<std::string> path) { m_files.push_back(std::move(path)); }
    void SetPump(std::function<void()> pump) { m_pump = std::move(pump); }

    struct Shown {
        std::string text;
        std::string caption;
        MessageButtons buttons;
        MessageAnswer answer;
        platform::MessageIcon icon = platform::MessageIcon::None;
    };
    const std::deque<Shown>& Messages() const { return m_shown; }
    const std::deque<FileDialogRequest>& FileDialogs() const { return m_fileDialogs; }
    std::string StatusPaneText(int pane) const;

    MessageAnswer MessageBox(std::string_view text, std::string_view caption,
                             MessageButtons buttons) override;
    MessageAnswer MessageBoxWithIcon(std::string_view text, std::string_view caption,
                                     MessageButtons buttons, platform::MessageIcon icon) override;
    std::optional<std::string> FileDialog(const FileDialogRequest& request) override;
    void PumpMessages() override;
    void SetStatusPaneText(int pane, std::string_view text) override;
    // Runs the dialog through the handler set; without one the dialog is
    // cancelled as soon as it has opened.
    int RunModalDialog(platform::Dialog& dialog,
                       const platform::DialogTemplate& dialogTemplate) override;
    using DialogHandler = std::function<int(platform::Dialog&, const platform::DialogTemplate&)>;
    void SetDialogHandler(DialogHandler handler) { m_dialogHandler = std::move(handler); }

    // The colour dialog reports the colours it shows on one line,
    // "colours: clrBk=0x000000 ...", and accepts them, changed by the
    // colours queued (by key) since the last dialog.
    void QueueColours(const std::map<std::string, platform::ColorRef>& changes);
    bool EditColours(std::vector<platform::ColourSetting>& settings) override;

    // The clipboard keeps the last picture, reports "clipboard WxH" and,
    // when a file is named, writes the picture there as a .bmp file.
    void SetClipboardFile(std::string path) { m_clipboardFile = std::move(path); }
    void SetClipboardImage(const platform::Bitmap& picture) override;
    const std::optional<platform::Bitmap>& Clipboard() const { return m_clipboard; }

    // The next queued path answers the print dialog (none cancels it), also
    // for a direct print or a preview. The pages are drawn on A4 paper at
    // 300 dots per inch and written there: a PDF file when the name ends in
    // ".pdf", otherwise the first page as a .bmp file. Reported as
    // "print: N page(s) to FILE" ("preview: ..."), "print: cancelled" or
    // "print: cannot write FILE".
    bool RunPrintJob(platform::PrintJob& job, bool preview, bool direct) override;
    const std::vector<platform::Bitmap>& PrintedPages() const { return m_printed; }
    static constexpr platform::PageDevice kPaper{2480, 3508, 300};

    static const char* AnswerName(MessageAnswer answer);  // "ok", "yes", ...

    // --- The main window: everything starts enabled and not maximised ---
    void EnableMainWindowClose(bool enable) override;
    void EnableSubWindowClose(const platform::Window& window, bool enable) override;
    bool IsSubWindowMaximized(const platform::Window& window) const override;
    void EnableMenuBarItem(int position, bool enable) override;
    void DrawMenuBar() override;
    void EnableControlBar(bool enable) override;
    void ShowRunProgress(const platform::RunProgress& progress) override;

    // The menu bar holds this many menus (the module's seven unless told).
    void SetMenuCount(int count) { m_menuCount = count; }
    // As a user would maximise or restore the sub-window. The bar's layout
    // follows: a maximised sub-window puts its icon before the menus and
    // its three buttons after them; greyed menus stay greyed wherever they
    // move, and the buttons go with the maximised layout.
    void SetSubWindowMaximized(const platform::Window& window, bool maximized);
    bool MainWindowCloseEnabled() const { return m_mainCloseEnabled; }
    bool SubWindowCloseEnabled(const platform::Window& window) const;
    // The positions greyed as the menu bar was last drawn, in increasing order.
    const std::set<int>& GreyedMenuBarItemsDrawn() const { return m_greyedDrawn; }
    bool MenuBarItemEnabled(int position) const;
    int MenuBarDrawings() const { return m_menuBarDrawings; }
    bool ControlBarEnabled() const { return m_controlBarEnabled; }
    int ControlBarEnablings() const { return m_controlBarEnablings; }
    const platform::RunProgress& LastRunProgress() const { return m_progress; }
    int RunProgressReports() const { return m_progressReports; }

private:
    void Report(const std::string& line);
    bool Maximized() const { return !m_maximized.empty(); }
    std::set<int> GreyedPositions() const;

    std::ostream* m_report;
    std::deque<MessageAnswer> m_answers;
    std::deque<std::optional<std::string>> m_files;
    std::function<void()> m_pump;
    DialogHandler m_dialogHandler;
    std::deque<Shown> m_shown;
    std::deque<FileDialogRequest> m_fileDialogs;
    std::map<int, std::string> m_panes;

    bool m_mainCloseEnabled = true;
    std::map<const platform::Window*, bool> m_subWindowCloseEnabled;
    std::set<const platform::Window*> m_maximized;
    int m_menuCount = 7;
    std::set<int> m_greyedMenus;     // by menu number, 0 the first menu
    std::set<int> m_greyedButtons;   // by position, while maximised
    std::set<int> m_greyedDrawn;
    int m_menuBarDrawings = 0;
    bool m_controlBarEnabled = true;
    int m_controlBarEnablings = 0;
    platform::RunProgress m_progress;
    int m_progressReports = 0;
    std::map<std::string, platform::ColorRef> m_colours;
    std::string m_clipboardFile;
    std::optional<platform::Bitmap> m_clipboard;
    std::vector<platform::Bitmap> m_printed;
};

} // namespace cli
