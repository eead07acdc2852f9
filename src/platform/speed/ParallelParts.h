#pragma once

#include <functional>

namespace platform {

// Beyond this many threads a piece of work gains nothing.
inline constexpr int kMostWorkThreads = 16;

// How many threads work that splits into parts (a recompute, the raster of a
// whole picture) may use for the thread that asks for it: by default the
// CPUs the process may use (at most kMostWorkThreads), the fewer of its CPU
// affinity and its cgroup's CPU quota. Work that already runs several views
// side by side gives each of its threads a share.
void SetWorkThreads(int threads);
int WorkThreads();

// work(begin, end) over [0, count) in contiguous pieces, each index once,
// on up to `threads` threads of which the calling thread is one; returns
// when all are done. Without threads to be had the calling thread does it all.
void ForEachPart(int count, int threads, const std::function<void(int, int)>& work);

} // namespace platform
