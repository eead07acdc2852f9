#pragma once

#include "platform/Ui.h"

#include <deque>
#include <functional>
#include <map>
#include <ostream>
#include <string>

namespace cli {

using platform::FileDialogRequest;
using platform::MessageAnswer;
using platform::MessageButtons;

// The Ui of the headless host and of tests: message boxes take queued
// answers (or their first button), file dialogs take queued paths (or are
// cancelled), and every message box is reported on a stream.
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
};

} // namespace cli
