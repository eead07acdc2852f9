/*
 * Carries out a script line by line: Dispatch picks a handler by the first word, and the handler
 * feeds keys, clicks and commands to the view as input would arrive. Answers, colours and file
 * names are queued in the HeadlessUi, so their lines must come before the one that opens the
 * dialog. A line that succeeds is followed by a round of messages, except for quit. RunAnalysis
 * and Pump share m_clickAfterBlocks: the one arms it, the other clicks and disarms it while the
 * command is still running.
 */
#include "cli/script/ScriptRunner.h"

#include "cli/headless/HeadlessDialog.h"
#include "cli/headless/HeadlessUi.h"
#include "cli/script/ParamsScript.h"
#include "cli/script/ScriptTexts.h"
#include "host/ColorKeys.h"
#include "host/CommandIds.h"
#include "platform/gfx/Dib.h"
#include "platform/text/NumberText.h"
#include "platform/window/View.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <map>
#include <ostream>
#include <sstream>
#include <thread>

namespace {

// Names are matched with their case. The UnknownKey message lists the same names, so a new key
// belongs there too.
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
    // The carriage return is stripped as well, so a script with CRLF line ends reads the same.
    const std::size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return {};
    const std::size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

} // namespace

// The view, window, ui and stream are held by reference and must outlive the runner.
ScriptRunner::ScriptRunner(platform::View& view, platform::Window& window, cli::HeadlessUi& ui,
                           std::ostream& out, int language)
    : m_view(view), m_window(window), m_ui(ui), m_out(out), m_language(language)
{
}

void ScriptRunner::Pump()
{
    // The loop ends only when OnPaint leaves nothing invalid.
    while (m_window.NeedsPaint())
        m_view.OnPaint();
    const platform::RunProgress& run = m_ui.LastRunProgress();
    // A negative count means no click is due. With "run 10" a pump at 5 blocks does nothing and
    // the first one at 10 or more clicks. The run must still be going, so the count of a finished
    // run cannot set the click off.
    if (m_clickAfterBlocks >= 0 && run.running && run.blocks >= m_clickAfterBlocks) {
        // Disarmed before the click, so that a pump reached from inside the handler cannot click a
        // second time.
        m_clickAfterBlocks = -1;
        // The middle of the window lies inside the plot at any usable size.
        const platform::Rect client = m_window.GetClientRect();
        m_view.OnLButtonDown(platform::kLeftButton, {client.Width() / 2, client.Height() / 2});
        while (m_window.NeedsPaint())
            m_view.OnPaint();
    }
}

// Nothing a handler throws (memory running out, say) escapes the runner:
// the line fails with the reason, and the window still closes normally.
ScriptRunner::Result ScriptRunner::Run(const std::string& rawLine, std::string* error)
{
    try {
        return Dispatch(rawLine, error);
    } catch (const std::exception& e) {
        *error = Said(ScriptText::Failed, m_language, {Trim(rawLine), e.what()});
        return Result::Error;
    }
}

ScriptRunner::Result ScriptRunner::Dispatch(const std::string& rawLine, std::string* error)
{
    const std::string line = Trim(rawLine);
    if (line.empty() || line[0] == '#')
        return Result::Continue;
    const std::size_t blank = line.find_first_of(" \t");
    // Without a blank the position is npos, and the whole line is the verb.
    const std::string verb = line.substr(0, blank);
    const std::string args = blank == std::string::npos ? std::string() : Trim(line.substr(blank));

    // The verbs pump, state and quit take no arguments; with any, they fall through to the unknown
    // command. For pump there is nothing to do here, because the messages are pumped below anyway.
    Result result = Result::Continue;
    if (verb == "key")
        result = Key(args, error);
    else if (verb == "click")
        result = Click(args, error);
    else if (verb == "command")
        result = Command(args, error);
    else if (verb == "params")
        result = Params(args, error);
    else if (verb == "answer")
        result = Answer(args, error);
    else if (verb == "colours")
        result = Colours(args, error);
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
        *error = Said(ScriptText::UnknownCommand, m_language, {line});
        return Result::Error;
    }
    // Lets the effects of this line, such as repaints, happen before the next line is read. A
    // failed line returns its error without this.
    if (result == Result::Continue)
        m_ui.PumpMessages();
    return result;
}

ScriptRunner::Result ScriptRunner::Key(const std::string& name, std::string* error)
{
    auto it = KeyNames().find(name);
    if (it == KeyNames().end()) {
        *error = Said(ScriptText::UnknownKey, m_language, {name});
        return Result::Error;
    }
    m_view.OnKeyDown(it->second, 1, 0);
    return Result::Continue;
}

ScriptRunner::Result ScriptRunner::Click(const std::string& args, std::string* error)
{
    // The divider must be a space: "120 85" gives x 120 and y 85, more spaces between them are
    // trimmed, but a lone tab is refused.
    const std::size_t blank = args.find(' ');
    const std::optional<int> x =
        blank == std::string::npos ? std::nullopt : platform::ParseInt(args.substr(0, blank));
    // y is parsed only when x was, so a y that is present means both can be used below.
    const std::optional<int> y = x ? platform::ParseInt(Trim(args.substr(blank))) : std::nullopt;
    if (!y) {
        *error = Said(ScriptText::ClickPoint, m_language, {args});
        return Result::Error;
    }
    m_view.OnLButtonDown(platform::kLeftButton, {*x, *y});
    return Result::Continue;
}

ScriptRunner::Result ScriptRunner::Command(const std::string& args, std::string* error)
{
    const std::optional<int> parsed = platform::ParseInt(args);
    if (!parsed) {
        *error = Said(ScriptText::CommandId, m_language, {args});
        return Result::Error;
    }
    const int id = *parsed;
    // The command would not return until a click, and no later line could supply one while this
    // one is still being carried out.
    if (id == cmd::kAnalysis) {
        *error = Said(ScriptText::CommandStartsRun, m_language, {args});
        return Result::Error;
    }
    if (!m_view.OnCommand(id)) {
        *error = Said(ScriptText::NotACommand, m_language, {args});
        return Result::Error;
    }
    return Result::Continue;
}

// "设参数" as a user runs it: the dialog it opens is worked through the
// script's steps and then closed.
ScriptRunner::Result ScriptRunner::Params(const std::string& args, std::string* error)
{
    // Parsed first, so a bad line opens no dialog.
    const std::optional<cli::ParamsScript> script = cli::ParamsScript::Parse(args, m_language, error);
    if (!script)
        return Result::Error;

    // Tells a command that was handled without showing a dialog from one whose dialog was worked
    // through.
    bool opened = false;
    bool stepsDone = true;
    // The handler refers to locals of this call, so it may run only while OnCommand below does.
    m_ui.SetDialogHandler([&](platform::Dialog& dialog, const platform::DialogTemplate& shown) {
        opened = true;
        cli::HeadlessDialog controls(dialog, shown);
        controls.Open();
        stepsDone = script->Drive(controls, error);
        return controls.Result();
    });
    const bool handled = m_view.OnCommand(cmd::kSetParameters);
    m_ui.SetDialogHandler(nullptr);

    if (!handled || !opened) {
        *error = Said(ScriptText::NoParamsDialog, m_language);
        return Result::Error;
    }
    // When a step failed, Drive has already filled in *error.
    return stepsDone ? Result::Continue : Result::Error;
}

ScriptRunner::Result ScriptRunner::Answer(const std::string& word, std::string* error)
{
    static const std::map<std::string, platform::MessageAnswer> answers = {
        {"ok", platform::MessageAnswer::Ok}, {"yes", platform::MessageAnswer::Yes},
        {"no", platform::MessageAnswer::No}, {"cancel", platform::MessageAnswer::Cancel}};
    auto it = answers.find(word);
    if (it == answers.end()) {
        *error = Said(ScriptText::AnswerWord, m_language, {word});
        return Result::Error;
    }
    // Kept for a message box still to come; nothing is answered at this point.
    m_ui.QueueAnswer(it->second);
    return Result::Continue;
}

// "colours KEY=0xBBGGRR ...": what the next colour dialog changes. All
// pairs are checked before any is queued.
ScriptRunner::Result ScriptRunner::Colours(const std::string& args, std::string* error)
{
    // A key given twice keeps its last colour.
    std::map<std::string, platform::ColorRef> changes;
    std::istringstream words(args);
    for (std::string pair; words >> pair;) {
        const std::size_t equals = pair.find('=');
        const std::string key = pair.substr(0, equals);
        const bool known = std::any_of(std::begin(host::kColourKeys), std::end(host::kColourKeys),
                                       [&](const host::ColourKey& k) { return key == k.key; });
        if (equals == std::string::npos || !known) {
            *error = Said(ScriptText::ColourKey, m_language, {pair});
            return Result::Error;
        }
        const std::string value = pair.substr(equals + 1);
        // Allows "0x" and one to six digits, which keeps the value within 0xFFFFFF: 0x0000FF
        // passes as full red, while 0x1234567, with nine characters, is refused.
        const bool hex = value.size() > 2 && value.size() <= 8 && value[0] == '0'
            && (value[1] == 'x' || value[1] == 'X');
        const std::optional<int> colour =
            hex ? platform::ParseInt(value, platform::kProfileInteger) : std::nullopt;
        if (!colour) {
            *error = Said(ScriptText::ColourValue, m_language, {pair});
            return Result::Error;
        }
        changes[key] = static_cast<platform::ColorRef>(*colour);
    }
    // An empty argument skips the loop altogether and ends up here.
    if (changes.empty()) {
        *error = Said(ScriptText::ColoursMissing, m_language);
        return Result::Error;
    }
    m_ui.QueueColours(changes);
    return Result::Continue;
}

ScriptRunner::Result ScriptRunner::File(const std::string& path, std::string* error)
{
    if (path.empty()) {
        *error = Said(ScriptText::FileMissing, m_language);
        return Result::Error;
    }
    // The bare word stands for dismissing the file dialog; a file of that name can still be given
    // as ./cancel. The path is not checked for existence here.
    if (path == "cancel")
        m_ui.QueueFile(std::nullopt);
    else
        m_ui.QueueFile(path);
    return Result::Continue;
}

ScriptRunner::Result ScriptRunner::Snapshot(const std::string& path, std::string* error)
{
    if (path.empty()) {
        *error = Said(ScriptText::SnapshotMissing, m_language);
        return Result::Error;
    }
    // Paints first, so the picture shows what the earlier lines changed.
    Pump();
    unsigned char* dib = platform::MakeDib(m_window.Surface(), platform::kCompressionRgb);
    std::string reason;
    const platform::FileWrite written = platform::WriteBmpFile(path, dib, &reason);
    // Freed before the result is looked at, so that the failure return does not leak the bitmap.
    std::free(dib);
    if (written != platform::FileWrite::Written) {
        *error = Said(ScriptText::SnapshotUnwritten, m_language, {path, reason});
        return Result::Error;
    }
    return Result::Continue;
}

// "进行分析" until N blocks have been processed, then a click on the plot
// stops it at the next pump; a run that ends by itself (no device, a
// failure) ends the command too.
ScriptRunner::Result ScriptRunner::RunAnalysis(const std::string& args, std::string* error)
{
    // Text that is no number becomes -1 and is refused together with negative counts. 0, 5 and 10
    // pass, 12 does not; 0 clicks at the first pump that finds the run going.
    const int blocks = platform::ParseInt(args).value_or(-1);
    if (blocks < 0 || blocks % 5 != 0) {
        *error = Said(ScriptText::RunBlocks, m_language, {args});
        return Result::Error;
    }
    // Has to be armed before the command, which returns only once the run is over.
    m_clickAfterBlocks = blocks;
    m_view.OnCommand(cmd::kAnalysis);
    // A run that ended before N blocks leaves the click armed, and without this reset it would
    // stop a later run.
    m_clickAfterBlocks = -1;
    return Result::Continue;
}

// Lets the time pass while the window's messages are dispatched.
ScriptRunner::Result ScriptRunner::Wait(const std::string& args, std::string* error)
{
    const int milliseconds = platform::ParseInt(args).value_or(-1);
    if (milliseconds < 0) {
        *error = Said(ScriptText::WaitMilliseconds, m_language, {args});
        return Result::Error;
    }
    // The end is fixed once on the steady clock, so time spent handling messages counts towards
    // the wait, and a change of the system time does not affect it.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        // Comes before the time check, so "wait 0" still pumps once.
        m_ui.PumpMessages();
        const auto now = std::chrono::steady_clock::now();
        if (now >= end)
            break;
        // Sleeps at most 10 ms between pumps: with 25 ms left and quick messages, that is about
        // 10, 10 and 5.
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(end - now, std::chrono::milliseconds(10)));
    }
    return Result::Continue;
}

void ScriptRunner::State()
{
    m_view.Dump(m_out);
    // Pushes the dump out at once, so that whoever reads the output has it before the next line
    // runs.
    m_out.flush();
}
