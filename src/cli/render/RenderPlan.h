#pragma once

#include "cli/render/RenderOptions.h"

#include <optional>
#include <string>
#include <vector>

// What "pel-cli render" does with each input: the files it reads and the
// files it writes.
struct RenderJob {
    std::string record;    // a record's parameter file or an audio file
    bool audio = false;
    std::string output;
    std::string csv;       // empty: no CSV
    std::string refusal;   // not empty: the job fails before it starts
    bool complete = false; // its picture (and CSV) are there already and are left as they are
    double startSeconds = 0.0;   // where an audio file's stretch starts
};

// Where the files of each input go: -o and --csv name a file for one input
// and a folder for several (or an existing folder); without -o the picture
// goes beside its input. With --pages one input gives several files, so a
// name without the ending of its files (.bmp or .png, .csv) is a folder.
struct RenderPlan {
    std::vector<RenderJob> jobs;
    std::vector<std::string> folders;   // to be made, one level, before the jobs run
};
RenderPlan PlanRender(const RenderOptions& options);

// Why the plan must not run at all, before anything is written: a picture
// file whose name ends neither in .bmp nor in .png, or an output (picture,
// CSV or folder) that is the very file of one of the batch's inputs (a
// record's two files, an audio file), however either is named. Nothing
// when it may run.
std::optional<std::string> PlanProblem(const RenderOptions& options, const RenderPlan& plan);

// With --shard K/N, keeps the K-th of N runs of consecutive jobs, whose
// lengths differ by one at most, and drops the others: planned whole first,
// the shards together do what the whole plan does, refusals of an output
// that an earlier input takes included. Without --force a kept job whose
// outputs are all there is marked complete, so that a shard may run again.
void KeepShare(RenderPlan& plan, const RenderOptions& options);

// Makes the plan's folders; a job whose folder cannot be made is refused.
void MakeFolders(RenderPlan& plan, int language);

