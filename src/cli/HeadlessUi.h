#pragma once

#include "platform/Bitmap.h"
#include "platform/Print.h"
#include "platform/Ui.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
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
// reported on a stream.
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
    };
    const std::deque<Shown>& Messages() const { return m_shown; }
    const std::deque<FileDialogRequest>& FileDialogs() const { return m_fileDialogs; }
    std::string StatusPaneText(int pane) const;

    MessageAnswer MessageBox(std::string_view text, std::string_view caption,
                             MessageButtons buttons) override;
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

private:
    std::ostream* m_report;
    std::deque<MessageAnswer> m_answers;
    std::deque<std::optional<std::string>> m_files;
    std::function<void()> m_pump;
    DialogHandler m_dialogHandler;
    std::deque<Shown> m_shown;
    std::deque<FileDialogRequest> m_fileDialogs;
    std::map<int, std::string> m_panes;
    std::map<std::string, platform::ColorRef> m_colours;
    std::string m_clipboardFile;
    std::optional<platform::Bitmap> m_clipboard;
    std::vector<platform::Bitmap> m_printed;
};

} // namespace cli
