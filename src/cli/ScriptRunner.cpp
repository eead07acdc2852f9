/*
 * Runs a script for the analysis window one line at a time, standing in for the user at the
 * keyboard and mouse. Run splits a line into a verb and its arguments and passes them to the
 * method for that verb, which acts on the view or queues an answer for a later dialog. After a
 * command that succeeds, the messages are pumped, so its effects are settled before the next line.
 * Pump repaints the window and, during an analysis run, delivers the click that stops it;
 * RunAnalysis and Pump share m_clickAfterBlocks for this, with -1 meaning that no click is due.
 */
#include "cli/ScriptRunner.h"

#include "cli/HeadlessUi.h"
#include "platform/Dib.h"
#include "platform/View.h"
#include "platform/Window.h"
#include "resources/CommandIds.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <map>
#include <ostream>
#include <thread>

namespace {

constexpr unsigned kLeftButton = 0x0001;

const std::map<std::string, unsigned>& KeyNames()
{
    static const std::map<std::string, unsigned> names = {
        {"Right", platform::kKeyRight}, {"Left", platform::kKeyLeft},
        {"Up", platform::kKeyUp},       {"Down", platform::kKeyDown},
        {"PageUp", platform::kKeyPrior}, {"PageDown", platform::kKeyNext},
        {"Home", platform::kKeyHome},   {"End", platform::kKeyEnd},
        {"F9", platform::kKeyF9},
    };
    return names;
}

std::string Trim(const std::string& s)
{
    const std::size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return {};
    const std::size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// True only if the number fills the whole text. On "12x" the result is false although *value has
// become 12, so callers must go by the return value.
bool ParseInt(const std::string& text, int* value)
{
    auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return err == std::errc() && end == text.data() + text.size();
}

} // namespace

ScriptRunner::ScriptRunner(platform::View& view, platform::Window& window, cli::HeadlessUi& ui,
                           std::ostream& out)
    : m_view(view), m_window(window), m_ui(ui), m_out(out)
{
}

// Paints until nothing is left to paint, which relies on OnPaint to clear the request; otherwise
// the loop would not end.
void ScriptRunner::Pump()
{
    while (m_window.NeedsPaint())
        m_view.OnPaint();
    const platform::RunProgress& run = m_ui.LastRunProgress();
    if (m_clickAfterBlocks >= 0 && run.running && run.blocks >= m_clickAfterBlocks) {
        // Disarmed before the click is sent, so that a pump from within the click's handler cannot
        // send a second one.
        m_clickAfterBlocks = -1;
        // The middle of the window lies inside the plot at any usable size.
        const platform::Rect client = m_window.GetClientRect();
        m_view.OnLButtonDown(kLeftButton, {client.Width() / 2, client.Height() / 2});
        while (m_window.NeedsPaint())
            m_view.OnPaint();
    }
}

// Blank lines and lines starting with '#' do nothing and do not pump. *error is set only when the
// result is Error.
ScriptRunner::Result ScriptRunner::Run(const std::string& rawLine, std::string* error)
{
    const std::string line = Trim(rawLine);
    if (line.empty() || line[0] == '#')
        return Result::Continue;
    const std::size_t blank = line.find_first_of(" \t");
    const std::string verb = line.substr(0, blank);
    // For "click  10 20" the verb is "click" and the arguments are "10 20"; blanks inside them are
    // kept, so a path may contain spaces.
    const std::string args = blank == std::string::npos ? std::string() : Trim(line.substr(blank));

    Result result = Result::Continue;
    // Verbs that take no arguments test for that in their condition, so "quit now" ends up as an
    // unknown command instead of quitting.
    if (verb == "key")
        result = Key(args, error);
    else if (verb == "click")
        result = Click(args, error);
    else if (verb == "command")
        result = Command(args, error);
    else if (verb == "answer")
        result = Answer(args, error);
    else if (verb == "file")
        result = File(args, error);
    else if (verb == "pump" && args.empty())
        result = Result::Continue;
    else if (verb == "snapshot")
        result = Snapshot(args, error);
    else if (verb == "run")
        result = RunAnalysis(args, error);
    else if (verb == "wait")
        result = Wait(args, error);
    else if (verb == "state" && args.empty())
        State();
    else if (verb == "quit" && args.empty())
        return Result::Quit;
    else {
        *error = "unknown command: " + line;
        return Result::Error;
    }
    // This is all the work that "pump" does. "state" has already printed by now, so it shows what
    // the previous command left.
    if (result == Result::Continue)
        m_ui.PumpMessages();
    return result;
}

ScriptRunner::Result ScriptRunner::Key(const std::string& name, std::string* error)
{
    auto it = KeyNames().find(name);
    if (it == KeyNames().end()) {
        *error = "key: unknown key name '" + name
            + "' (Right, Left, Up, Down, PageUp, PageDown, Home, End or F9)";
        return Result::Error;
    }
    m_view.OnKeyDown(it->second, 1, 0);
    return Result::Continue;
}

ScriptRunner::Result ScriptRunner::Click(const std::string& args, std::string* error)
{
    const std::size_t blank = args.find(' ');
    int x = 0;
    int y = 0;
    // The pair is split at the first space: "10 20" gives "10" and, once trimmed, "20". A third
    // number stays in the second part and makes it fail.
    if (blank == std::string::npos || !ParseInt(args.substr(0, blank), &x)
        || !ParseInt(Trim(args.substr(blank)), &y)) {
        *error = "click: expected two integers X Y: " + args;
        return Result::Error;
    }
    m_view.OnLButtonDown(kLeftButton, {x, y});
    return Result::Continue;
}

ScriptRunner::Result ScriptRunner::Command(const std::string& args, std::string* error)
{
    int id = 0;
    if (!ParseInt(args, &id)) {
        *error = "command: expected a command id: " + args;
        return Result::Error;
    }
    // This command would not return to the script by itself, so it is refused before it reaches
    // the view.
    if (id == cmd::kAnalysis) {
        *error = "command: " + args + " starts a run that only a click ends; use run N instead";
        return Result::Error;
    }
    if (!m_view.OnCommand(id)) {
        *error = "command: " + args + " is not a command of the analysis window";
        return Result::Error;
    }
    return Result::Continue;
}

ScriptRunner::Result ScriptRunner::Answer(const std::string& word, std::string* error)
{
    static const std::map<std::string, platform::MessageAnswer> answers = {
        {"ok", platform::MessageAnswer::Ok}, {"yes", platform::MessageAnswer::Yes},
        {"no", platform::MessageAnswer::No}, {"cancel", platform::MessageAnswer::Cancel}};
    auto it = answers.find(word);
    if (it == answers.end()) {
        *error = "answer: expected ok, yes, no or cancel: " + word;
        return Result::Error;
    }
    // The answer waits for a message box, so the script must give it before the command that opens
    // the box.
    m_ui.QueueAnswer(it->second);
    return Result::Continue;
}

ScriptRunner::Result ScriptRunner::File(const std::string& path, std::string* error)
{
    if (path.empty()) {
        *error = "file: expected a path or 'cancel'";
        return Result::Error;
    }
    // An empty optional stands for a cancelled dialog, so a file called just "cancel" cannot be
    // named this way.
    if (path == "cancel")
        m_ui.QueueFile(std::nullopt);
    else
        m_ui.QueueFile(path);
    return Result::Continue;
}

ScriptRunner::Result ScriptRunner::Snapshot(const std::string& path, std::string* error)
{
    if (path.empty()) {
        *error = "snapshot: expected a file path";
        return Result::Error;
    }
    // Brings the surface up to date first, or the picture could miss changes that are still
    // waiting to be painted.
    Pump();
    unsigned char* dib = platform::MakeDib(m_window.Surface(), platform::kCompressionRgb);
    const platform::FileWrite written = platform::WriteBmpFile(path, dib);
    // The block belongs to this method and is freed before the result is looked at, so a failed
    // write does not leak it.
    std::free(dib);
    if (written != platform::FileWrite::Written) {
        *error = "snapshot: cannot write " + path;
        return Result::Error;
    }
    return Result::Continue;
}

// "进行分析" until N blocks have been processed, then a click on the plot
// stops it at the next pump; a run that ends by itself (no device, a
// failure) ends the command too.
ScriptRunner::Result ScriptRunner::RunAnalysis(const std::string& args, std::string* error)
{
    int blocks = 0;
    if (!ParseInt(args, &blocks) || blocks < 0 || blocks % 5 != 0) {
        *error = "run: expected a number of blocks, a multiple of 5 (the run stops at a pump): " + args;
        return Result::Error;
    }
    // Must be set before the command, which holds control until the run is over. With 0 the click
    // is due at the first pump that finds the run under way.
    m_clickAfterBlocks = blocks;
    m_view.OnCommand(cmd::kAnalysis);
    // A run that ended by itself leaves the click armed; without this it would hit some later run.
    m_clickAfterBlocks = -1;
    return Result::Continue;
}

// Lets the time pass while the window's messages are dispatched.
ScriptRunner::Result ScriptRunner::Wait(const std::string& args, std::string* error)
{
    int milliseconds = 0;
    if (!ParseInt(args, &milliseconds) || milliseconds < 0) {
        *error = "wait: expected milliseconds: " + args;
        return Result::Error;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // Pumps before looking at the clock, so "wait 0" still pumps, and the messages are dispatched
    // once more after the last sleep.
    for (;;) {
        m_ui.PumpMessages();
        const auto now = std::chrono::steady_clock::now();
        if (now >= end)
            break;
        // Sleeps at most 10 ms at a time to keep the window responsive, and less at the end: "wait
        // 25" sleeps for about 10, 10 and 5 ms.
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(end - now, std::chrono::milliseconds(10)));
    }
    return Result::Continue;
}

void ScriptRunner::State()
{
    m_view.Dump(m_out);
    m_out.flush();
}
