/*
 * Works out where the picture and CSV of each input go, then checks, divides and prepares that
 * plan before anything is rendered. PlanRender builds the jobs and the list of folders, and the
 * other functions take that plan in turn. PlanProblem looks for trouble that stops the whole
 * batch, KeepShare cuts the jobs down to one shard, and MakeFolders creates the folders. Trouble
 * with a single job goes into its refusal, where the first reason found stays, so the other jobs
 * can still run. PlanProblem needs the whole plan, so it belongs before KeepShare.
 */
#include "cli/render/RenderPlan.h"
#include "cli/render/RenderTexts.h"

#include "platform/files/Directories.h"
#include "platform/media/AudioFile.h"
#include "platform/text/PathParts.h"
#include "records/RecordName.h"

#include <strings.h>
#include <sys/stat.h>

#include <map>
#include <set>

namespace {

// A path that cannot be looked up counts as no folder: for one input without --pages, a target
// that does not exist yet is taken as a file name.
bool IsDirectory(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A picture or CSV file made before: writes replace a file whole, so one that is there is complete.
bool IsFileThere(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// NAME#POINT.tsp becomes NAME#POINT.bmp, take.wav take.bmp.
std::string WithExtension(const std::string& path, const std::string& extension)
{
    return path.substr(0, path.size() - platform::EndingPart(path).size()) + extension;
}

bool EndsIn(const std::string& path, const char* ending)
{
    // The size must be greater, not equal, so a name that is nothing but ".bmp" does not count as
    // having the ending.
    const std::size_t n = std::char_traits<char>::length(ending);
    return path.size() > n && strcasecmp(path.c_str() + path.size() - n, ending) == 0;
}

// Turns one target, from -o or --csv, into a path for each input. An empty target puts the file
// beside its input, a folder takes the input's bare name, and otherwise the target itself is the
// file. Which of these holds is settled once, in the constructor, so a folder made later does not
// change the answer.
class OutputPlan {
public:
    OutputPlan(const std::string& target, bool severalFiles, std::string extension)
        : m_target(target), m_extension(std::move(extension)),
          m_intoFolder(!target.empty() && (severalFiles || IsDirectory(target)))
    {
    }
    bool IntoFolder() const { return m_intoFolder; }
    const std::string& Target() const { return m_target; }
    std::string For(const std::string& input) const
    {
        if (m_target.empty())
            return WithExtension(input, m_extension);
        if (!m_intoFolder)
            return m_target;
        // The input's own folder is dropped here, so a/take.wav and b/take.wav both give
        // OUT/take.bmp; PlanRender refuses the second.
        return m_target + "/" + WithExtension(std::string(platform::NamePart(input)), m_extension);
    }

private:
    std::string m_target;
    std::string m_extension;
    bool m_intoFolder;
};

// A file as the system knows it, whatever the path that names it.
struct FileIdentity {
    dev_t device;
    ino_t inode;
    // The ordering lets PlanProblem use the identity as a map key.
    auto operator<=>(const FileIdentity&) const = default;
};

// stat follows symbolic links, so a link and its target give the same identity, as do two hard
// links. A path that cannot be looked up has none.
std::optional<FileIdentity> IdentityOf(const std::string& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return FileIdentity{info.st_dev, info.st_ino};
}

// The files a job reads.
std::vector<std::string> InputsOf(const RenderJob& job)
{
    if (job.audio)
        return {job.record};
    if (const std::optional<TestRecordId> id = RecordIdFromPath(job.record))
        return {job.record, id->SamplePath()};
    // A name that is no record's is still listed: its job is refused, but the file must not be
    // overwritten by another job.
    return {job.record};
}

} // namespace

RenderPlan PlanRender(const RenderOptions& options)
{
    const bool severalInputs = options.records.size() > 1;
    // With an empty -o this is true as well, which does no harm: OutputPlan takes an empty target
    // for no folder.
    const bool pagedPictures = options.pages && !EndsIn(options.output, ".bmp") && !EndsIn(options.output, ".png");
    const OutputPlan pictures(options.output, severalInputs || pagedPictures, options.png ? ".png" : ".bmp");
    const OutputPlan tables(options.csv, severalInputs || (options.pages && !EndsIn(options.csv, ".csv")), ".csv");

    RenderPlan plan;
    for (const OutputPlan* outputs : {&pictures, &tables})
        if (outputs->IntoFolder())
            plan.folders.push_back(outputs->Target());

    // Paths taken so far, compared as text. A job refused as no input claims nothing, so it cannot
    // block a later one.
    std::set<std::string> outputs;
    for (const std::string& record : options.records) {
        RenderJob job{record, platform::IsAudioFileName(record), pictures.For(record), {}, {}};
        if (!options.csv.empty())
            job.csv = tables.For(record);
        job.startSeconds = options.startSeconds;
        if (!job.audio && !RecordIdFromPath(record))
            job.refusal = Said(RenderText::NotAnInput, options.language);
        for (const std::string* file : {&job.output, &job.csv})
            if (job.refusal.empty() && !file->empty() && !outputs.insert(*file).second)
                job.refusal = Said(RenderText::SameOutput, options.language, {*file});
        plan.jobs.push_back(std::move(job));
    }
    return plan;
}

// Compares files by identity, not by path, since two spellings may name one file. An output that
// does not exist yet has no identity and so cannot be an input. The files of --table and --labels
// are checked too, except "-", which is standard output.
std::optional<std::string> PlanProblem(const RenderOptions& options, const RenderPlan& plan)
{
    std::map<FileIdentity, std::string> inputs;
    for (const RenderJob& job : plan.jobs)
        for (const std::string& input : InputsOf(job))
            if (const std::optional<FileIdentity> identity = IdentityOf(input))
                inputs.emplace(*identity, input);
    std::vector<std::string> outputs = plan.folders;
    for (const RenderJob& job : plan.jobs)
        for (const std::string* file : {&job.output, &job.csv})
            if (!file->empty())
                outputs.push_back(*file);
    for (const std::string* file : {&options.selections.table, &options.selections.labels})
        if (!file->empty() && *file != "-")
            outputs.push_back(*file);
    for (const std::string& output : outputs) {
        const std::optional<FileIdentity> identity = IdentityOf(output);
        if (const auto input = identity ? inputs.find(*identity) : inputs.end(); input != inputs.end())
            return Said(RenderText::OverInput, options.language, {output, input->second});
    }
    // Only a picture named by -o itself can have a wrong ending; in a folder
    // the ending is the format's.
    const bool namedPicture = !options.output.empty() && plan.jobs.size() == 1
        && plan.jobs.front().output == options.output;
    // With -o shot.jpg and one input the job's output is shot.jpg itself, which is refused; with
    // an existing folder pics it is pics/take.bmp, which differs from -o and passes.
    if (namedPicture && !EndsIn(options.output, ".bmp") && !EndsIn(options.output, ".png"))
        return Said(RenderText::PictureName, options.language, {options.output});
    return std::nullopt;
}

void KeepShare(RenderPlan& plan, const RenderOptions& options)
{
    if (!options.shard)
        return;
    const RenderShard& shard = *options.shard;
    const std::size_t jobs = plan.jobs.size();
    // Each share ends where the next begins, so no job is lost or done twice. Ten jobs in 4 shares
    // are cut at 0, 2, 5, 7 and 10, giving 2, 3, 2 and 3 jobs; with fewer jobs than shares some
    // are empty. The count must be 1 or more and the index below it.
    const std::size_t begin = shard.index * jobs / shard.count;
    const std::size_t end = (shard.index + 1) * jobs / shard.count;
    // The tail goes first: erasing the front first would shift the jobs and make end point at the
    // wrong one.
    plan.jobs.erase(plan.jobs.begin() + static_cast<std::ptrdiff_t>(end), plan.jobs.end());
    plan.jobs.erase(plan.jobs.begin(), plan.jobs.begin() + static_cast<std::ptrdiff_t>(begin));
    if (options.force)
        return;
    // A refused job is not marked, so its refusal is still reported even if its files exist.
    for (RenderJob& job : plan.jobs)
        job.complete = job.refusal.empty() && IsFileThere(job.output) && (job.csv.empty() || IsFileThere(job.csv));
}

void MakeFolders(RenderPlan& plan, int language)
{
    for (const std::string& folder : plan.folders) {
        if (platform::MakeDirectory(folder) != platform::DirectoryMade::Failed)
            continue;
        // All jobs write into each listed folder, so one that fails refuses them all; a refusal
        // given earlier keeps its text.
        for (RenderJob& job : plan.jobs)
            if (job.refusal.empty())
                job.refusal = Said(RenderText::FolderNotMade, language, {folder});
    }
}
