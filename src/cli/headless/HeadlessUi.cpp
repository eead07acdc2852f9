/*
 * Answers the program's calls to its user interface from values queued beforehand and from
 * functions set by the host. Message boxes draw on one queue; file dialogs and print jobs share
 * another, so paths must be queued in the order in which the program will ask for them. What was
 * asked and answered stays in members for the getters, and goes to the report stream as well if
 * there is one. The greyed parts of the menu bar are kept in two sets, which are joined into
 * positions when the bar is drawn or asked about.
 */
#include "cli/headless/HeadlessUi.h"

#include "cli/headless/PdfWriter.h"
#include "platform/gfx/Dib.h"
#include "platform/window/Dialog.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <span>

namespace cli {

namespace {

// The buttons of a box in their order on the screen.
std::span<const MessageAnswer> ButtonsOf(MessageButtons buttons)
{
    using enum MessageAnswer;
    // Static, because the span returned only points at the array, which has to outlive the call.
    static constexpr MessageAnswer ok[] = {Ok};
    static constexpr MessageAnswer okCancel[] = {Ok, Cancel};
    static constexpr MessageAnswer yesNo[] = {Yes, No};
    static constexpr MessageAnswer yesNoCancel[] = {Yes, No, Cancel};
    switch (buttons) {
    case MessageButtons::Ok: return ok;
    case MessageButtons::OkCancel: return okCancel;
    case MessageButtons::YesNo: return yesNo;
    case MessageButtons::YesNoCancel: return yesNoCancel;
    }
    return ok;
}

// One report line per box, whatever line breaks the text holds.
std::string Escaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else out += c;
    }
    return out;
}

// The mask leaves six hex digits at most, so the text fits the buffer with room to spare: 0xFF
// gives "0x0000FF".
std::string Hex(platform::ColorRef colour)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(colour & 0xFFFFFF));
    return text;
}

bool EndsWithPdf(const std::string& path)
{
    // Without this test the subtraction below would wrap around for a shorter path and substr
    // would throw.
    if (path.size() < 4)
        return false;
    std::string end = path.substr(path.size() - 4);
    // The lambda takes unsigned char because tolower is undefined for negative values, which bytes
    // outside ASCII can be in a plain char.
    std::transform(end.begin(), end.end(), end.begin(), [](unsigned char c) { return std::tolower(c); });
    return end == ".pdf";
}

bool WriteBmp(const std::string& path, const platform::Bitmap& picture)
{
    // The block belongs to this function and is released with free whether or not it was written;
    // a null one is not written, and free accepts it.
    unsigned char* dib = platform::MakeDib(picture, platform::kCompressionRgb);
    const bool written = dib && platform::WriteBmpFile(path, dib) == platform::FileWrite::Written;
    std::free(dib);
    return written;
}

} // namespace

// The next queued answer is taken only if the box has that button; a box
// without a queued answer, or with one it cannot give, answers with its
// first button, as pressing Enter would. Either way the queued answer is used up.
MessageAnswer HeadlessUi::MessageBox(std::string_view text, std::string_view caption,
                                     MessageButtons buttons)
{
    return MessageBoxWithIcon(text, caption, buttons, platform::MessageIcon::None);
}

MessageAnswer HeadlessUi::MessageBoxWithIcon(std::string_view text, std::string_view caption,
                                             MessageButtons buttons, platform::MessageIcon icon)
{
    const std::span<const MessageAnswer> possible = ButtonsOf(buttons);
    MessageAnswer answer = possible.front();
    if (!m_answers.empty()) {
        // With Cancel queued, a Yes/No box answers Yes, and the Cancel is gone for the box after
        // it.
        if (std::find(possible.begin(), possible.end(), m_answers.front()) != possible.end())
            answer = m_answers.front();
        m_answers.pop_front();
    }
    m_shown.push_back({std::string(text), std::string(caption), buttons, answer, icon});
    if (m_report)
        *m_report << "message: " << Escaped(text) << " -> " << AnswerName(answer) << '\n';
    return answer;
}

std::optional<std::string> HeadlessUi::FileDialog(const FileDialogRequest& request)
{
    // Kept before the queue is looked at, so that a cancelled dialog is listed too.
    m_fileDialogs.push_back(request);
    if (m_files.empty())
        return std::nullopt;
    // A queued nullopt cancels just this dialog and leaves the paths behind it for later ones.
    std::optional<std::string> path = std::move(m_files.front());
    m_files.pop_front();
    return path;
}

void HeadlessUi::PumpMessages()
{
    if (m_pump)
        m_pump();
}

void HeadlessUi::SetStatusPaneText(int pane, std::string_view text)
{
    m_panes[pane] = std::string(text);
}

std::string HeadlessUi::StatusPaneText(int pane) const
{
    const auto found = m_panes.find(pane);
    return found == m_panes.end() ? std::string() : found->second;
}

int HeadlessUi::RunModalDialog(platform::Dialog& dialog, const platform::DialogTemplate& dialogTemplate)
{
    if (m_dialogHandler)
        return m_dialogHandler(dialog, dialogTemplate);
    return platform::kIdCancel;
}

void HeadlessUi::QueueColours(const std::map<std::string, platform::ColorRef>& changes)
{
    for (const auto& [key, colour] : changes)
        m_colours[key] = colour;
}

bool HeadlessUi::EditColours(std::vector<platform::ColourSetting>& settings)
{
    std::string shown;
    for (platform::ColourSetting& setting : settings) {
        // Noted before the change is applied: the report shows the colours the dialog was given,
        // not those it hands back.
        shown += ' ' + setting.key + '=' + Hex(setting.colour);
        if (const auto change = m_colours.find(setting.key); change != m_colours.end())
            setting.colour = change->second;
    }
    // Also drops queued keys that matched no setting, so they cannot reach a later dialog.
    m_colours.clear();
    if (m_report)
        *m_report << "colours:" << shown << '\n';
    return true;
}

void HeadlessUi::SetClipboardImage(const platform::Bitmap& picture)
{
    m_clipboard = picture;
    if (m_report)
        *m_report << "clipboard " << picture.Width() << 'x' << picture.Height() << '\n';
    // The picture is already kept at this point, so a failed write is only reported and
    // Clipboard() still returns it.
    if (!m_clipboardFile.empty() && !WriteBmp(m_clipboardFile, picture) && m_report)
        *m_report << "clipboard: cannot write " << m_clipboardFile << '\n';
}

bool HeadlessUi::RunPrintJob(platform::PrintJob& job, bool preview, bool /*direct*/)
{
    const char* what = preview ? "preview" : "print";
    std::optional<std::string> path;
    // An empty queue and a queued nullopt both leave path empty and cancel the job.
    if (!m_files.empty()) {
        path = std::move(m_files.front());
        m_files.pop_front();
    }
    if (!path) {
        if (m_report)
            *m_report << what << ": cancelled\n";
        return false;
    }

    // Cleared only once a path is there: after a cancelled job PrintedPages() still holds the
    // pages of the one before.
    m_printed.clear();
    for (int page = 1; page <= job.PageCount(); ++page)
        m_printed.push_back(platform::RenderPrintPage(job, page, kPaper));
    // A job without pages counts as not drawn, and one null page spoils the whole job. The test of
    // drawn below thus also keeps front() from being called on an empty vector.
    const bool drawn = !m_printed.empty()
        && std::none_of(m_printed.begin(), m_printed.end(), [](const platform::Bitmap& b) { return b.IsNull(); });
    const bool written = drawn
        && (EndsWithPdf(*path) ? WritePdf(*path, m_printed, kPaper.dpi) : WriteBmp(*path, m_printed.front()));
    if (m_report) {
        if (written)
            *m_report << what << ": " << m_printed.size() << (m_printed.size() == 1 ? " page" : " pages")
                      << " to " << *path << '\n';
        else
            *m_report << what << ": cannot write " << *path << '\n';
    }
    return written;
}

void HeadlessUi::Report(const std::string& line)
{
    if (m_report)
        *m_report << line << '\n';
}

void HeadlessUi::EnableMainWindowClose(bool enable)
{
    m_mainCloseEnabled = enable;
    Report(std::string("close of the main window: ") + (enable ? "enabled" : "greyed"));
}

void HeadlessUi::EnableSubWindowClose(const platform::Window& window, bool enable)
{
    m_subWindowCloseEnabled[&window] = enable;
    Report(std::string("close of the analysis window: ") + (enable ? "enabled" : "greyed"));
}

// A window that was never enabled or greyed has no entry and counts as enabled.
bool HeadlessUi::SubWindowCloseEnabled(const platform::Window& window) const
{
    const auto found = m_subWindowCloseEnabled.find(&window);
    return found == m_subWindowCloseEnabled.end() || found->second;
}

bool HeadlessUi::IsSubWindowMaximized(const platform::Window& window) const
{
    return m_maximized.count(&window) != 0;
}

void HeadlessUi::SetSubWindowMaximized(const platform::Window& window, bool maximized)
{
    if (maximized)
        m_maximized.insert(&window);
    else
        m_maximized.erase(&window);
    // Buttons go only when no sub-window is left maximised. The greyed menus need no change, as
    // they are stored by number and not by position.
    if (!Maximized())
        m_greyedButtons.clear();
}

void HeadlessUi::EnableMenuBarItem(int position, bool enable)
{
    // With seven menus and nothing maximised, positions 0 to 6 are the menus. Maximised, 0 is the
    // icon, 1 to 7 the menus and 8 to 10 the buttons; any other position is ignored.
    const int first = Maximized() ? 1 : 0;   // the maximised sub-window's icon comes first
    const bool menu = position >= first && position < first + m_menuCount;
    const bool button = Maximized() && !menu && position >= 0 && position <= m_menuCount + 3;
    std::set<int>* greyed = menu ? &m_greyedMenus : button ? &m_greyedButtons : nullptr;
    if (!greyed)
        return;
    // Position 3 while maximised is stored as menu 2; GreyedPositions gives it back as 3, and as 2
    // once the sub-window is restored.
    const int item = menu ? position - first : position;
    if (enable)
        greyed->erase(item);
    else
        greyed->insert(item);
}

std::set<int> HeadlessUi::GreyedPositions() const
{
    // Can be taken as it is, since this set is empty whenever nothing is maximised.
    std::set<int> positions = m_greyedButtons;
    const int first = Maximized() ? 1 : 0;
    for (int menu : m_greyedMenus)
        positions.insert(menu + first);
    return positions;
}

// Tells the state as it is now, even if the bar has not been drawn since the last change.
bool HeadlessUi::MenuBarItemEnabled(int position) const
{
    return GreyedPositions().count(position) == 0;
}

void HeadlessUi::DrawMenuBar()
{
    ++m_menuBarDrawings;
    // A copy, so that later changes stay out of GreyedMenuBarItemsDrawn() until the next drawing.
    m_greyedDrawn = GreyedPositions();
    std::string line = "menu bar: ";
    line += m_greyedDrawn.empty() ? "nothing greyed" : "greyed at";
    for (int position : m_greyedDrawn)
        line += " " + std::to_string(position);
    Report(line);
}

void HeadlessUi::EnableControlBar(bool enable)
{
    m_controlBarEnabled = enable;
    // Counts calls, greying ones included.
    ++m_controlBarEnablings;
    Report(std::string("control bar: ") + (enable ? "enabled" : "greyed"));
}

// Only the start and the end are reported; the pumps in between are many.
void HeadlessUi::ShowRunProgress(const platform::RunProgress& progress)
{
    // Both are worked out against the previous report, so they must come before m_progress is
    // overwritten. A report with the same running state as the last one is stored and counted but
    // writes no line.
    const bool starting = progress.running && !m_progress.running;
    const bool ending = !progress.running && m_progress.running;
    m_progress = progress;
    ++m_progressReports;
    char line[160];
    if (starting) {
        std::snprintf(line, sizeof line, "run: device %d", progress.deviceCode);
        Report(line);
    } else if (ending) {
        std::snprintf(line, sizeof line, "run: ended after %lld blocks at %.0f Hz",
                      static_cast<long long>(progress.blocks), progress.sampleRate);
        Report(line);
    }
}

const char* HeadlessUi::AnswerName(MessageAnswer answer)
{
    switch (answer) {
    case MessageAnswer::Ok: return "ok";
    case MessageAnswer::Cancel: return "cancel";
    case MessageAnswer::Yes: return "yes";
    case MessageAnswer::No: return "no";
    }
    return "ok";
}

} // namespace cli
