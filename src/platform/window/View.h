#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/DrawContext.h"
#include "platform/gfx/Geometry.h"
#include "platform/window/PictureBoxes.h"
#include "platform/window/Print.h"
#include "platform/window/Window.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Key codes of key-down messages.
enum Key : unsigned {
    kKeyPrior = 0x21, kKeyNext = 0x22, kKeyEnd = 0x23, kKeyHome = 0x24,
    kKeyLeft = 0x25, kKeyUp = 0x26, kKeyRight = 0x27, kKeyDown = 0x28,
    kKeyF9 = 0x78,
};

// Flags of a button message: the buttons and keys held down.
inline constexpr unsigned kLeftButton = 0x0001;
inline constexpr unsigned kShiftHeld = 0x0004;
inline constexpr unsigned kControlHeld = 0x0008;

// A stretch of an audio file to load: one channel (0-based) from a time on,
// its frames weighted with the window of that name before they are
// analysed ("rect", which weights nothing, "hann", "hamming", "blackman":
// the module knows the windows).
struct AudioStretch {
    int channel = 0;
    double startSeconds = 0.0;
    std::string window = "rect";
};

// The band of frequencies a host zooms the picture's rows to, in Hz;
// highHz 0: the band of the view's analysis choice.
struct FrequencyBand {
    double lowHz = 0.0;
    double highHz = 0.0;

    bool IsChosen() const { return highHz == 0.0; }
    bool operator==(const FrequencyBand&) const = default;
};

// How far a band could move below and above where it is, in shares of
// its height on the picture's frequency scale.
struct BandRoom {
    double below = 0.0;
    double above = 0.0;
};

// A span of an audio file to show in the picture's 500 columns: one
// channel from one time to another, in seconds, its frames weighted with
// the window of that name (as AudioStretch's), its rows over the band.
struct AudioSpan {
    int channel = 0;
    double fromSeconds = 0.0;
    double toSeconds = 0.0;
    std::string window = "rect";
    FrequencyBand band;
};

// A run of columns of a span of an audio file's channel (a tile), for a
// host that makes a span's columns side by side and keeps them: `columns`
// columns from the file's frame `first` on, `hop` frames apart, the last
// one `lastLength` frames long. Two tiles alike are the same columns.
struct ColumnTile {
    int channel = 0;
    std::string window = "rect";
    std::int64_t first = 0;
    int hop = 0;
    int columns = 0;
    std::int64_t lastLength = 0;
    bool framePerColumn = true;   // each column the frame at its start, else a summary of its frames

    bool operator==(const ColumnTile&) const = default;
};

// A span a view has made apart from itself, for it to show (TakeAudioSpan).
class MadeSpan {
public:
    virtual ~MadeSpan() = default;
};

// A tile a view has made apart from itself: the columns' levels before
// they are coloured, so that a host may keep it over colour changes.
class MadeTile {
public:
    virtual ~MadeTile() = default;
    virtual std::size_t Bytes() const = 0;
    // Its columns could not be made (TakeAudioTiles says why): not to be kept.
    virtual bool Failed() const = 0;
};

// How a host would have its pictures drawn beyond the settings: a colour
// map of even perceived steps in place of the settings' colour mode
// ("viridis", "magma", "inferno", "cividis"; empty for the mode), and the
// colour legend of the display range under the picture.
struct PictureStyle {
    std::string colourMap;
    bool legend = false;
};

// What a view made of an analysis choice a host gave it: why it refused
// it (empty: taken), and the choice it keeps, as options on one line in
// their own order (empty: the classic analysis).
struct ChoiceOutcome {
    std::string problem;
    std::string kept;
};

// Where the stretch a view loaded lies in its file: what a host needs to
// page through the file a window at a time.
struct AudioPlace {
    double sampleRate = 0.0;
    int channels = 0;               // in the file
    std::int64_t firstFrame = 0;    // where the stretch begins
    std::int64_t frames = 0;        // in the stretch
    std::int64_t capacity = 0;      // the most frames a stretch holds
    std::int64_t totalFrames = 0;   // in the file
};

// What a view's picture shows, for a host to name the window by and to
// know whether what it keeps about the picture (an audio file's pages)
// still holds: nothing yet, a run, a record (its files' name, "ABC1#1") or
// an audio file (its path). It changes only when new data is taken.
struct ShownData {
    enum class Kind { Nothing, Run, Record, AudioFile };
    Kind kind = Kind::Nothing;
    std::string name;
    // The file it was taken from: a record's parameter file, an audio
    // file; empty for a run or nothing.
    std::string file;

    bool operator==(const ShownData&) const = default;
};

// The base of a view: the object that draws one window and handles its
// messages. A front end attaches the window, gives the initial update, and
// then routes paints, keys, clicks and menu commands to it.
class View {
public:
    virtual ~View() = default;

    void AttachWindow(Window* window) { m_window = window; }
    Window* GetWindow() const { return m_window; }
    Rect GetClientRect() const { return m_window ? m_window->GetClientRect() : Rect{}; }

    // The framework's first update invalidates the whole window.
    virtual void OnInitialUpdate() { if (m_window) m_window->Invalidate(); }
    virtual void OnPrepareDC(DrawContext*) {}
    virtual void OnDraw(DrawContext* dc) = 0;
    virtual void OnPaint() = 0;
    // A menu command or accelerator; false when the view does not handle it.
    virtual bool OnCommand(int id) = 0;
    virtual void OnKeyDown(unsigned key, unsigned repeat, unsigned flags) = 0;
    virtual void OnLButtonDown(unsigned flags, Point point) = 0;
    // Files dropped on the window, or opened for it through the host; false
    // when the view takes none of them.
    virtual bool OnDropFiles(const std::vector<std::string>& paths) { (void)paths; return false; }
    // An audio file opened for the window through a host that pages through
    // it: the stretch is loaded as a dropped file is from its start, with
    // the stretch's window, and the display range is then fitted to it as
    // F9 fits it. Where the stretch lies, or nothing when the view did not
    // take it (it has said why, or a run holds it).
    virtual std::optional<AudioPlace> OnOpenAudioFile(const std::string& path, const AudioStretch& stretch)
    {
        (void)path;
        (void)stretch;
        return std::nullopt;
    }
    // A span of an audio file for a host that zooms and pans through it:
    // its columns as the command line's span makes them, the display range
    // kept, so that the levels read alike at every zoom. Where it lies
    // (frames: the span's, capacity: a page's), or nothing when the view did
    // not take it (it has said why, or a run holds it).
    virtual std::optional<AudioPlace> OnShowAudioSpan(const std::string& path, const AudioSpan& span)
    {
        (void)path;
        (void)span;
        return std::nullopt;
    }
    // The same in two halves, for a host that makes spans on threads of its
    // own: a maker that touches nothing of the view (null where the view
    // makes none; once stop is requested it ends early and makes nothing),
    // and the span it made shown as OnShowAudioSpan shows it.
    virtual std::function<std::unique_ptr<MadeSpan>(const std::stop_token&)> AudioSpanMaker(
        const std::string& path, const AudioSpan& span) const
    {
        (void)path;
        (void)span;
        return {};
    }
    virtual std::optional<AudioPlace> TakeAudioSpan(const std::string& path, const MadeSpan& made)
    {
        (void)path;
        (void)made;
        return std::nullopt;
    }
    // The same in tiles, for a host that makes them on threads of its own
    // and keeps them, where the span's picture is the classic one (a host
    // asks none over a zoomed band): the tiles of the span of `count`
    // frames from `first` (none where the view makes none, or where its
    // analysis choice asks for columns, rows or a profile of its own: such
    // a span is made in two halves, as above), a maker of one that touches
    // nothing of the view (it gives null once stop is requested), and the span
    // shown from the tiles made so far (null: not yet; their columns show
    // at the "no signal" level), as OnShowAudioSpan shows it; a tile that
    // failed says why and nothing is taken.
    virtual std::vector<ColumnTile> AudioSpanTiles(int channel, const std::string& window, std::int64_t first,
                                                   std::int64_t count) const
    {
        (void)channel;
        (void)window;
        (void)first;
        (void)count;
        return {};
    }
    // A tile's maker may take a summary of the file the view made before
    // (null: none), so that its columns that lie on the summary's blocks
    // come from them in place of the file: the same numbers, but for the
    // sums' rounding.
    virtual std::function<std::shared_ptr<const MadeTile>(const std::stop_token&)>
    AudioTileMaker(const std::string& path, const ColumnTile& tile, std::shared_ptr<const MadeTile> summary) const
    {
        (void)path;
        (void)tile;
        (void)summary;
        return {};
    }
    // A summary of a channel of an audio file for the tiles of its wide
    // spans, made on any thread (null once stop is requested), and the
    // span nearest to `count` frames from `first` whose columns all lie on
    // its blocks: where the columns are wide enough that the span's width
    // moves by an eighth at most (nothing where they are not).
    virtual std::function<std::shared_ptr<const MadeTile>(const std::stop_token&)>
    AudioSummaryMaker(const std::string& path, int channel, const std::string& window) const
    {
        (void)path;
        (void)channel;
        (void)window;
        return {};
    }
    virtual std::optional<std::pair<std::int64_t, std::int64_t>> AudioSpanOnSummary(const MadeTile& summary,
                                                                                   std::int64_t first,
                                                                                   std::int64_t count) const
    {
        (void)summary;
        (void)first;
        (void)count;
        return std::nullopt;
    }
    virtual std::optional<AudioPlace> TakeAudioTiles(const std::string& path, std::int64_t first, std::int64_t count,
                                                     std::span<const std::shared_ptr<const MadeTile>> tiles)
    {
        (void)path;
        (void)first;
        (void)count;
        (void)tiles;
        return std::nullopt;
    }
    // The whole of an audio file's channel in 500 columns, its long-term
    // spectral average (the command line's overview), for a host's overview
    // strip: a maker that draws it a pixel a column and `rows` rows (the
    // top row the highest lines, each the loudest of its lines, so that a
    // narrow line stays seen), in the colours and display range the view
    // has now. The maker
    // touches nothing of the view, so it may run on any thread; it gives an
    // empty bitmap when the file cannot be read. Null where the view has none.
    virtual std::function<Bitmap()> AudioOverviewMaker(const std::string& path, int channel, int rows) const
    {
        (void)path;
        (void)channel;
        (void)rows;
        return {};
    }
    // Where the band shown lies on that strip's height, as shares of it
    // from its bottom (0) to its top (1), within them; nothing while the
    // view shows no audio file.
    virtual std::optional<std::pair<double, double>> AudioOverviewBand(const FrequencyBand& band) const
    {
        (void)band;
        return std::nullopt;
    }
    // The band from `from` to `to` shares of `band`'s height on the
    // picture's frequency scale (0 its bottom row, 1 its top row; beyond
    // them to widen it), in either order, as the view's analysis can show
    // it: from 0 Hz (the first line on a log scale) to half the rate, and
    // at least a line's spacing wide. Nothing without an audio file shown.
    virtual std::optional<FrequencyBand> BandBetween(const FrequencyBand& band, double from, double to) const
    {
        (void)band;
        (void)from;
        (void)to;
        return std::nullopt;
    }
    // How far those limits reach below and above the band; nothing without
    // an audio file shown.
    virtual std::optional<BandRoom> RoomAbout(const FrequencyBand& band) const
    {
        (void)band;
        return std::nullopt;
    }
    // The plot's rectangle in the client area, for a host that maps the
    // mouse to times and lines; empty where the view draws none.
    virtual Rect PlotRect() const { return {}; }
    virtual ShownData Shown() const { return {}; }
    // The style of every picture the view draws from now on: the window,
    // the clipboard's, the bitmap and the printed page. A name the view
    // does not know draws with the settings' colour mode.
    virtual void SetPictureStyle(const PictureStyle& style) { (void)style; }
    // Boxes a host keeps on the picture, drawn over the raster with their
    // numbers (index + 1) from now on, the one at index selected (-1: none)
    // marked; no box is drawn while a run goes.
    virtual void SetBoxes(const std::vector<PictureBox>& boxes, int selected)
    {
        (void)boxes;
        (void)selected;
    }
    // Where the picture shows time and frequency; nothing without data or
    // while a run goes, when no box can be drawn.
    virtual std::optional<PictureAxes> BoxAxes() const { return std::nullopt; }
    // The boxes measured on the picture's own analysis.
    virtual MeasuredBoxes MeasureBoxes(const std::vector<PictureBox>& boxes) const
    {
        (void)boxes;
        return {};
    }
    // The boxes as the label lines audio editors read ("start⇥end⇥label",
    // then "\⇥low⇥high").
    virtual std::string BoxLabels(const std::vector<PictureBox>& boxes) const
    {
        (void)boxes;
        return {};
    }
    // The boxes of a selection table or of label lines, told apart by the
    // text; a label without frequencies spans the band analysed. Nothing,
    // with *error naming the line, for text that is neither.
    virtual std::optional<std::vector<PictureBox>> ReadBoxes(std::string_view text, std::string* error) const
    {
        (void)text;
        *error = "no boxes here";
        return std::nullopt;
    }
    // How the view analyses the data it shows from now on, beyond the
    // classic picture: render's options on one line ("--fft 4096 --hop 512
    // --scale log"; empty for the classic analysis). The stretch of an
    // audio file or the record shown is analysed again with it; a run
    // keeps its own transform and timing. A choice that does not parse, or
    // does not fit the data shown (an fmax above its half rate), is refused
    // with the reason, and the view keeps the choice it had.
    virtual ChoiceOutcome SetAnalysisChoice(const std::string& options)
    {
        (void)options;
        return {"", ""};
    }
    // What the view's cursor marks, as text for the clipboard; empty when
    // there is nothing.
    virtual std::string SelectionText() const { return {}; }
    // The view's state for diagnostics, one "name=value" a line.
    virtual void Dump(std::ostream& out) const { (void)out; }

    // The framework's print path. A view prepares a print in
    // OnPreparePrinting (it may set the page range, or refuse); the standard
    // preparation accepts when the application has a front end to print
    // through. Each page is then prepared with OnPrepareDC and drawn with
    // OnDraw into the printer's context.
    virtual bool OnPreparePrinting(PrintInfo& info) { return DoPreparePrinting(info); }
    bool DoPreparePrinting(PrintInfo& info) const;
    // The standard handlers of the print commands: print, with the print
    // dialog or (direct) without it, and print preview.
    void OnFilePrint(bool direct);
    void OnFilePrintPreview();

private:
    void RunPrint(PrintInfo info);

    Window* m_window = nullptr;
};

} // namespace platform
