#pragma once

#include "cli/render/RenderOptions.h"
#include "cli/render/RenderPlan.h"

#include <string>

// "render --pages": an audio file is worked through in pages of 512000
// samples, the samples of one picture (with --hop H, of the 500 x H its
// columns step over), each page the picture that --start at its first
// sample gives. Every page spans the same time a column: the last one ends
// at the file's end and overlaps the one before. A file of one picture or
// less, and a record, which is never longer, is one page.

// The job of each input becomes the jobs of its pages, their pictures and
// tables named NAME-0001.bmp, NAME-0002.bmp, ... after the input's own
// (NAME.bmp), with at least four digits and as many as the input's last
// page needs. An audio file that cannot be opened keeps its one job,
// refused with the reason.
void PlanPages(RenderPlan& plan, const RenderOptions& options);

// The name of page `number` (from 1) of a file that would be named `path`,
// with `digits` digits at least: a.png, 3, 4 -> a-0003.png.
std::string PageName(const std::string& path, int number, int digits);
