#include "cli/render/Render.h"

#include "cli/render/HeapTuning.h"
#include "cli/render/InputList.h"
#include "cli/render/Interruption.h"
#include "cli/render/Pages.h"
#include "cli/render/ProgressLine.h"
#include "cli/render/RenderOptions.h"
#include "cli/render/RenderPlan.h"
#include "cli/render/RenderTexts.h"
#include "cli/render/SignalPicture.h"

#include "display/DrawTools.h"
#include "display/PictureDate.h"
#include "drivers/SimulatedCard.h"
#include "export/ExportPicture.h"
#include "export/MatrixCsv.h"
#include "host/HostApplication.h"
#include "host/HostIcon.h"
#include "host/InfoText.h"
#include "platform/files/AtomicFile.h"
#include "platform/gfx/Dib.h"
#include "platform/gfx/PngImage.h"
#include "platform/media/SoundFileLibrary.h"
#include "platform/speed/KeptThreads.h"
#include "platform/speed/ParallelParts.h"
#include "platform/speed/Sanitizers.h"
#include "platform/text/PathParts.h"
#include "records/RecordName.h"
#include "records/SignalLoad.h"
#include "state/SettingsFile.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <ostream>
#include <system_error>
#include <thread>
#include <utility>

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitBadUsage = 2;
constexpr int kExitSignalled = 128;   // plus the signal, as the shells report a signal's end
constexpr int kScreenDpi = 96;   // the export picture's text is the screen font
// A picture's own work (its 500 transforms, the raster of its 500 columns)
// is shared out to no more threads than this: beyond, each thread costs
// more to start and to wake than it takes off the picture. One WAV to PNG
// on 15 cores took as long as on 8 and 4.5 ms more CPU.
constexpr int kMostThreadsPerPicture = 8;

struct Outcome {
    bool ok = false;
    std::vector<std::string> messages;
    bool tried = false;   // false: an interruption came first
    bool badUsage = false;   // the command line's fault, found only with the input (status 2)
    std::string standardOutput{};   // --table - or --labels -: what goes to standard output
};

bool IsPngName(const std::string& path)
{
    return path.size() >= 4 && strcasecmp(path.c_str() + path.size() - 4, ".png") == 0;
}

// A file that cannot be made, and why: a folder that is not there, or the system's reason.
std::string NotCreated(const std::string& path, const std::string& reason, int language)
{
    const std::string folder = platform::FolderOf(path);
    struct stat info {};
    const bool there = stat(folder.c_str(), &info) == 0;
    if (!there && errno == ENOENT)
        return Said(RenderText::NoFolder, language, {path, folder});
    if (there && !S_ISDIR(info.st_mode))
        return Said(RenderText::NotAFolder, language, {path, folder});
    return reason.empty() ? Said(RenderText::NotCreatedSilent, language, {path})
                          : Said(RenderText::NotCreated, language, {path, reason});
}

// Why a job's signal cannot be loaded (empty: it was), and whether that is
// the command line's fault (status 2).
struct Loaded {
    Loaded(std::string why, bool usage = false, std::optional<analysis::SampleSpan> where = {})
        : failure(std::move(why)), badUsage(usage), span(where)
    {
    }
    std::string failure;
    bool badUsage;
    std::optional<analysis::SampleSpan> span;   // with --span, where it lies in the file
};

// The signal of a job into signal, and the settings that name it in the
// picture: a record by its identification, an audio file by its name. A
// record is its own overview: its picture shows it whole. What the load
// says on its way goes to notices.
Loaded LoadJob(const RenderJob& job, const RenderOptions& options, AnalysisSettings& settings, Signal& signal,
               std::vector<std::string>& notices)
{
    // The analyst's choices make the columns drawn (AnalyseAsChosen).
    const LoadColumns columns =
        options.analysis.KeepsClassicPicture() ? LoadColumns::Standard : LoadColumns::Chosen;
    if (job.audio) {
        settings.m_strTestName = platform::NamePart(job.record);
        settings.m_strTestNo.clear();
        settings.m_strPointNo.clear();
        const AudioChoice choice{options.channel, job.startSeconds, options.window};
        if (options.overview)
            return {LoadAudioOverview(job.record, choice, *options.overview, signal)};
        if (options.span) {
            SpanLoad span =
                LoadAudioSpan(job.record, choice, *options.span, options.summary, options.language, signal, columns);
            if (span.failure.empty() && options.timePanel && !span.span.FramePerColumn(kFrame))
                return {Said(RenderText::SpanTimePanel, options.language), true};
            return {std::move(span.failure), span.spanRefused, span.span};
        }
        return {LoadAudioSignal(job.record, choice, signal, OnFailure::Undefined, nullptr, {}, columns)};
    }
    if (options.span)
        return {Said(RenderText::SpanOfARecord, options.language), true};
    const TestRecordId id = *RecordIdFromPath(job.record);
    SetRecordId(settings, id);
    // A card driver of the record's own: the conversion is the card's, with no channel table.
    drivers::SimulatedCard card{std::string()};
    return {LoadRecordSignal(id, card, signal, notices, columns)};
}

// What is written here can be made again, so it is not waited for on the
// disk; but a shard's rerun takes a file that is there as complete, so a
// shard waits for each, lest a crash of its machine leave one cut short.
platform::AtomicFile::Flush FlushFor(const RenderOptions& options)
{
    return options.shard ? platform::AtomicFile::Flush::ToDisk : platform::AtomicFile::Flush::Complete;
}

// Replaces the file by data whole or not at all; the reason when it cannot.
std::string WriteWhole(const std::string& path, std::string_view data, platform::AtomicFile::Flush flush,
                       int language)
{
    platform::AtomicFile file(path, platform::SystemFileSystem(), flush);
    if (!file.Open())
        return NotCreated(path, file.Error(), language);
    if (!file.Write(data) || !file.Commit())
        return Said(RenderText::WriteFailed, language, {path, file.Error()});
    return {};
}

// A .png name gets a PNG picture, any other the bitmap file of "存位图".
std::string WritePicture(const std::string& path, const platform::Bitmap& picture, platform::AtomicFile::Flush flush,
                         int language)
{
    if (IsPngName(path)) {
        std::string error;
        // The strips of its rows go to the threads the picture has: all it
        // may use alone, one in a batch that fills the cores.
        const std::optional<std::vector<unsigned char>> png = platform::EncodePng(
            picture, &error,
            {platform::WorkThreads(), [](int count, const std::function<void(int, int)>& work) {
                 platform::ForEachPart(count, platform::WorkThreads(), work);
             }});
        if (!png)
            return Said(RenderText::PngFailed, language, {error});
        return WriteWhole(path, {reinterpret_cast<const char*>(png->data()), png->size()}, flush, language);
    }
    std::string reason;
    switch (platform::WriteBitmapFile(path, picture, &reason, flush)) {
    case platform::FileWrite::Written:
        return {};
    case platform::FileWrite::NotCreated:
        return NotCreated(path, reason, language);
    case platform::FileWrite::Incomplete:
        break;
    }
    return Said(RenderText::WriteFailed, language, {path, reason});
}

// The export picture's bitmap, some 5 MB that the system clears before
// they can be drawn on, is made on a thread of its own while the record
// loads; without a thread to spare, when it is asked for.
std::future<platform::Bitmap> MakeCanvasAside()
{
    try {
        return std::async(std::launch::async, MakeExportCanvas);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, MakeExportCanvas);
    }
}

// What a worker keeps from one record to the next: the loaded signal and
// the export picture's canvas, which a load and a drawing overwrite whole.
// Made afresh for each record, their 10 MB were cleared by the system (or
// taken from the kept buffers) and then by their constructors: a batch of
// export pictures took about 1 ms more CPU a picture. Under the sanitizers
// each record has its own, so that they see each one's lifetime.
struct WorkerBuffers {
    std::unique_ptr<Signal> signal;
    platform::Bitmap canvas;
};

Outcome RenderRecord(const RenderJob& job, const RenderOptions& options, const AnalysisSettings& start,
                     const PictureSurroundings& surroundings, WorkerBuffers& kept)
{
    if (!job.refusal.empty())
        return {false, {job.refusal}};

    const bool exported = options.width <= 0;
    std::future<platform::Bitmap> canvas =
        exported && kept.canvas.IsNull() ? MakeCanvasAside() : std::future<platform::Bitmap>();
    AnalysisSettings named = start;
    if (!kept.signal)
        kept.signal = Signal::Fresh();
    Signal& signal = *kept.signal;
    std::vector<std::string> notices;
    Loaded loaded = LoadJob(job, options, named, signal, notices);
    if (!loaded.failure.empty()) {
        notices.push_back(std::move(loaded.failure));
        return {false, std::move(notices), false, loaded.badUsage};
    }
    ChosenView chosen;
    if (ChosenOutcome outcome = AnalyseAsChosen(job, options, surroundings.calibration,
                                                loaded.span ? &*loaded.span : nullptr, signal, chosen);
        !outcome.failure.empty()) {
        notices.push_back(std::move(outcome.failure));
        return {false, std::move(notices), false, outcome.badUsage};
    }
    const AnalysisSettings settings = PictureSettings(std::move(named), options, signal, job.audio);
    MeasuredSelections selections =
        MeasureSelections(options.selections, signal,
                          chosen.rowsChosen ? std::span<const double>(chosen.rows) : std::span<const double>(),
                          options.language);
    if (!selections.refusal.empty()) {
        notices.push_back(std::move(selections.refusal));
        return {false, std::move(notices), false, true};
    }
    chosen.boxes = std::move(selections.drawn);

    platform::Bitmap picture = DrawSignalPicture(
        signal, settings, options, surroundings, chosen,
        !exported ? platform::Bitmap() : canvas.valid() ? canvas.get() : std::exchange(kept.canvas, {}));
    std::string pictureFailure = WritePicture(job.output, picture, FlushFor(options), options.language);
    if (exported)
        kept.canvas = std::move(picture);
    if (!pictureFailure.empty()) {
        notices.push_back(std::move(pictureFailure));
        return {false, std::move(notices)};
    }
    if (!job.csv.empty()) {
        const std::string csv = chosen.rowsChosen
            ? SpectrogramCsv(signal.spectrogram, signal.samples.m_nHop, signal.sampleRate, signal.startSeconds,
                             chosen.rows, chosen.unit)
            : SpectrogramCsv(signal.spectrogram, signal.samples.m_nHop, signal.sampleRate, signal.startSeconds);
        if (std::string failure = WriteWhole(job.csv, csv, FlushFor(options), options.language); !failure.empty()) {
            notices.push_back(std::move(failure));
            return {false, std::move(notices)};
        }
    }
    notices.insert(notices.end(), selections.messages.begin(), selections.messages.end());
    Outcome done{true, std::move(notices)};
    for (const auto& [path, text] : {std::pair{options.selections.table, selections.table},
                                     std::pair{options.selections.labels, selections.labels}}) {
        if (path == "-")
            done.standardOutput += text;
        else if (std::string failure =
                     path.empty() ? "" : WriteWhole(path, text, FlushFor(options), options.language);
                 !failure.empty()) {
            done.messages.push_back(std::move(failure));
            done.ok = false;
            return done;
        }
    }
    return done;
}

Outcome RenderGuarded(const RenderJob& job, const RenderOptions& options, const AnalysisSettings& start,
                      const PictureSurroundings& surroundings, WorkerBuffers& kept)
{
    try {
        Outcome outcome = RenderRecord(job, options, start, surroundings, kept);
        if constexpr (platform::kUnderSanitizer)
            kept = {};
        return outcome;
    } catch (const std::exception& e) {
        return {false, {Said(RenderText::Unfinished, options.language, {e.what()})}};
    }
}

// The threads that each of `workers` pictures made side by side may share
// its work out to.
int ThreadsPerPicture(int cores, int workers)
{
    return std::clamp(cores / workers, 1, kMostThreadsPerPicture);
}

// Records are worked through side by side, one thread each at a time, and
// each thread's recompute gets its share of the cores the caller may use.
// An interruption lets each thread finish its record and take no other.
std::vector<Outcome> RenderAll(const std::vector<RenderJob>& jobs, const RenderOptions& options,
                               const AnalysisSettings& start, const PictureSurroundings& surroundings,
                               ProgressLine& progress)
{
    std::vector<Outcome> outcomes(jobs.size());
    const int cores = platform::WorkThreads();
    const int workers = std::clamp(static_cast<int>(jobs.size()), 1, cores);
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        WorkerBuffers kept;
        for (std::size_t i = next++; i < jobs.size() && !Interruption::Signal(); i = next++) {
            if (jobs[i].complete) {
                outcomes[i] = {true, {}, true};
                continue;
            }
            outcomes[i] = RenderGuarded(jobs[i], options, start, surroundings, kept);
            outcomes[i].tried = true;
            progress.ItemDone();
        }
    };

    std::vector<std::thread> threads;
    for (int i = 1; i < workers; ++i) {
        try {
            threads.emplace_back([&] {
                platform::SetWorkThreads(ThreadsPerPicture(cores, workers));
                work();
            });
        } catch (const std::system_error&) {
            break;   // the threads there are do the rest
        }
    }
    platform::SetWorkThreads(ThreadsPerPicture(cores, workers));
    work();
    platform::SetWorkThreads(cores);
    for (auto& thread : threads)
        thread.join();
    return outcomes;
}

// Besides its record the first picture needs its font (finding the face,
// opening it, rendering the glyphs), for a record worked through alone the
// helper threads of its recompute, and for an audio file the sound-file
// library (loading it and its codecs takes 1.5-2 ms, most of which the
// reading of the file would otherwise wait for: one WAV to PNG on 15 cores
// took 0.7 ms longer). They are made on a thread of their
// own while the record loads, and kept. Without a thread to spare the
// picture makes them itself.
std::optional<std::thread> PrepareFirstPicture(int helpers, bool audio)
{
    try {
        return std::thread([helpers, audio] {
            if (audio) {
                std::string ignored;   // a failure is the reading's to report
                platform::LoadSoundFile(&ignored);
            }
            platform::KeptThreads::Instance().Prepare(helpers);
            const auto font = display::MakePictureFont(display::ScreenFontHeight(kScreenDpi));
            if (font)
                font->TextWidth("0123456789.-=SkHzmv 第条谱线 试验名号测点 日期时间：KOVA 语图分析");
        });
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}

// The full scale of the host's default device, which a fresh view's time
// panel takes.
int DeviceInputRange()
{
    drivers::SimulatedCard card{std::string()};
    int info1 = 0, gainCount = 0, info2 = 0, info3 = 0, caps = 0, inputRangeMv = 0;
    double gains[20] = {};
    double maxRate = 0.0, info4 = 0.0;
    card.QueryCard(host::HostAppContext{}.deviceCode, &info1, gains, &gainCount, &info2, &info3, &caps, &maxRate,
                   &info4, &inputRangeMv);
    return inputRangeMv;
}

// --threads for the calling thread while the render lasts; the CPUs the
// process may use again after it.
struct WorkThreadsOverride {
    explicit WorkThreadsOverride(int threads)
    {
        if (threads > 0)
            platform::SetWorkThreads(threads);
    }
    ~WorkThreadsOverride() { platform::SetWorkThreads(0); }
    WorkThreadsOverride(const WorkThreadsOverride&) = delete;
    WorkThreadsOverride& operator=(const WorkThreadsOverride&) = delete;
};

// A message box's text on one line.
std::string OneLine(std::string text)
{
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;)
        text.replace(at, 2, " ");
    return text;
}

} // namespace

int RunRender(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              bool progressOnTerminal)
{
    if (std::find(args.begin(), args.end(), "--help") != args.end())
        return host::PrintInfoText(out, err, "pel-cli render", kRenderUsage);
    std::string error;
    std::optional<RenderOptions> options = ParseRenderOptions(args, &error);
    if (!options) {
        err << "pel-cli render: " << error << '\n' << kRenderUsage;
        return kExitBadUsage;
    }
    if (!TakeListedInputs(*options, &error)) {
        err << "pel-cli render: " << error << '\n';
        return kExitBadUsage;
    }

    // A date given on the command line goes before one of the environment;
    // a value there that gives none is refused, as a build refuses it.
    const display::SourceDate sourceDate = display::SourceDateOf(std::getenv(display::kSourceDateEpoch));
    if (!options->date && !sourceDate.error.empty()) {
        err << "pel-cli render: " << sourceDate.error << '\n';
        return kExitBadUsage;
    }
    const std::optional<std::tm> date = options->date ? options->date : sourceDate.time;
    const WorkThreadsOverride threads(options->threads);
    TuneHeapForPictures();

    std::optional<analysis::Calibration> calibration;
    if (!options->analysis.calibration.empty()) {
        calibration = analysis::Calibration::Read(options->analysis.calibration, options->language, &error);
        if (!calibration) {
            err << "pel-cli render: " << Said(RenderText::CalibrationRefused, options->language, {error}) << '\n';
            return kExitBadUsage;
        }
    }

    if (!ReadSelectionFile(options->selections, options->language, &error)) {
        err << "pel-cli render: " << error << '\n';
        return kExitBadUsage;
    }

    RenderPlan plan = PlanRender(*options);
    if (options->pages)
        PlanPages(plan, *options);
    if (const std::optional<std::string> problem = PlanProblem(*options, plan)) {
        err << "pel-cli render: " << *problem << '\n';
        return kExitBadUsage;
    }
    if (options->selections.Any() && plan.jobs.size() != 1) {
        err << "pel-cli render: "
            << Said(RenderText::BoxesOfOneInput, options->language, {std::to_string(plan.jobs.size())}) << '\n';
        return kExitBadUsage;
    }
    KeepShare(plan, *options);
    const Interruption interruption;
    MakeFolders(plan, options->language);
    const std::vector<RenderJob>& jobs = plan.jobs;
    std::optional<std::thread> preparing =
        PrepareFirstPicture(jobs.size() == 1 ? ThreadsPerPicture(platform::WorkThreads(), 1) - 1 : 0,
                            !jobs.empty() && jobs.front().audio);
    const SettingsFileRead read = options->settings ? ReadSettingsFile() : SettingsFileRead{};
    // render writes no settings, so a faulty file needs no copy; the user
    // still hears which fields the pictures start from.
    if (!read.faults.empty())
        err << "pel-cli render: " << OneLine(read.faults) << '\n';
    const AnalysisSettings& start = read.settings;
    // What is already there takes no time: the progress counts the rest.
    const auto toDo = static_cast<std::size_t>(
        std::count_if(jobs.begin(), jobs.end(), [](const RenderJob& job) { return !job.complete; }));
    ProgressLine progress(err, toDo, progressOnTerminal, options->language);
    const platform::Bitmap icon = host::MakeApplicationIcon();
    const std::vector<Outcome> outcomes =
        RenderAll(jobs, *options, start, {&icon, DeviceInputRange(), date, calibration ? &*calibration : nullptr},
                  progress);
    progress.Finish();
    if (preparing)
        preparing->join();

    int status = 0;
    std::size_t untried = 0;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        if (!outcomes[i].tried)
            ++untried;
        else if (outcomes[i].ok && !outcomes[i].standardOutput.empty())
            out << outcomes[i].standardOutput;
        else if (outcomes[i].ok)
            out << jobs[i].record << " -> " << jobs[i].output << (jobs[i].csv.empty() ? "" : ", ")
                << jobs[i].csv << (jobs[i].complete ? " (already there)" : "") << '\n';
        else
            status = std::max(status, outcomes[i].badUsage ? kExitBadUsage : kExitFailed);
        for (const std::string& message : outcomes[i].messages)
            err << "pel-cli render: " << jobs[i].record << ": " << OneLine(message) << '\n';
    }
    if (const int signal = Interruption::Signal()) {
        err << "pel-cli render: "
            << Said(RenderText::Stopped, options->language,
                    {signal == SIGINT ? "SIGINT" : "SIGTERM", std::to_string(untried), std::to_string(jobs.size())})
            << '\n';
        status = kExitSignalled + signal;
    }
    out.flush();
    if (!out) {
        err << "pel-cli render: " << Said(RenderText::ListLost, options->language) << '\n';
        status = std::max(status, kExitFailed);
    }
    return status;
}
