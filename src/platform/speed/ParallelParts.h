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
// when all are done. Without threads to be had the calling thread does it all;
// on one thread, in one piece.
void ForEachPart(int count, int threads, const std::function<void(int, int)>& work);

// The threads ForEachPart shares `count` indices out to at most.
int PartThreads(int count, int threads);

// As ForEachPart, with work(slot, begin, end) told the slot of the thread
// that takes the piece: each thread has one, 0 .. PartThreads - 1, which no
// other has meanwhile, for scratch memory made once for all of them.
void ForEachPartInSlots(int count, int threads, const std::function<void(int, int, int)>& work);

} // namespace platform
