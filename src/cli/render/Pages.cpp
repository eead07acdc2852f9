/*
 * Splits each audio job that can be opened into jobs of one picture each, and leaves other jobs
 * single. The audio file is asked here just for its length and sample rate. Each page is a copy of
 * its input's job with its own output names and start time, and the new list replaces the plan's
 * in input order.
 */
#include "cli/render/Pages.h"

#include "platform/media/AudioFile.h"
#include "platform/text/PathParts.h"
#include "state/PictureShape.h"

#include <algorithm>
#include <cstdio>
#include <memory>

std::string PageName(const std::string& path, int number, int digits)
{
    const std::size_t stem = path.size() - platform::EndingPart(path).size();
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "-%0*d", digits, number);
    return path.substr(0, stem) + suffix + path.substr(stem);
}

namespace {

constexpr int kLeastDigits = 4;

int DigitsOf(std::int64_t number)
{
    int digits = 1;
    for (; number >= 10; number /= 10)
        ++digits;
    return digits;
}

RenderJob PageJob(const RenderJob& input, std::int64_t number, std::int64_t pages)
{
    // The width comes from the page total, so the names of one input are equally long and sort in
    // page order: 12000 pages give five digits.
    const int digits = std::max(kLeastDigits, DigitsOf(pages));
    RenderJob page = input;
    page.output = PageName(input.output, static_cast<int>(number), digits);
    if (!input.csv.empty())
        page.csv = PageName(input.csv, static_cast<int>(number), digits);
    return page;
}

} // namespace

void PlanPages(RenderPlan& plan, const RenderOptions& options)
{
    std::vector<RenderJob> pages;
    for (const RenderJob& job : plan.jobs) {
        if (!job.refusal.empty() || !job.audio) {
            // Keeps its start time, but is still named as page 1.
            pages.push_back(PageJob(job, 1, 1));
            continue;
        }
        std::string error;
        const std::unique_ptr<platform::AudioChannelReader> reader =
            platform::AudioChannelReader::Open(job.record, options.channel, &error);
        if (!reader) {
            // Keeps the input's own names, without a page number.
            RenderJob refused = job;
            refused.refusal = error;
            pages.push_back(std::move(refused));
            continue;
        }
        // A page's 500 columns cover 500 hops of the analyst's, else the picture's samples.
        const std::int64_t step = options.analysis.hop ? std::int64_t{kColumns} * *options.analysis.hop
                                                       : std::int64_t{kSampleCapacity};
        // Rounds up: 1200000 samples in steps of 512000 give 3 pages, which start at 0, 512000 and
        // 688000.
        const std::int64_t count = (reader->Frames() + step - 1) / step;
        // Every page spans the same time: the last one ends at the file's end.
        const std::int64_t lastFirst = std::max<std::int64_t>(0, reader->Frames() - step);
        for (std::int64_t p = 0; p < count; ++p) {
            RenderJob page = PageJob(job, p + 1, count);
            // The seconds that --start turns back into this very sample.
            page.startSeconds = static_cast<double>(std::min(p * step, lastFirst)) / reader->SampleRate();
            pages.push_back(std::move(page));
        }
    }
    // Replaced only after the loop, which refers into the old list.
    plan.jobs = std::move(pages);
}
