#pragma once

#include <functional>

namespace analysis {

// How many threads work that splits into parts (a recompute, the raster of a
// whole picture) may use for the thread that asks for it: by default the
// machine's cores (at most 16). Work that already runs several views side by
// side gives each of its threads a share.
void SetWorkThreads(int threads);
int WorkThreads();

// work(begin, end) over [0, count) in contiguous parts, one per thread, the
// calling thread taking one of them; returns when all are done. A part whose
// thread cannot be started runs on the calling thread.
void ForEachPart(int count, int threads, const std::function<void(int, int)>& work);

} // namespace analysis
