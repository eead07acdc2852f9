#pragma once

// The C library's heap set for a run of pictures: what a picture frees is
// kept for the next, not given back to the system (no trimming of the top
// of the heap, no mapping of its own for a buffer below 64 MB), so that the
// next buffers are pages already there instead of fresh ones the system
// clears. One WAV to PNG: 2036 page faults -> 1676, CPU 24.2 -> 22.2 ms,
// wall 14.5 -> 13.9 ms; a batch of 100 about 3 % less wall on 15 cores.
// Steps aside under the sanitizers, whose allocators are their own.
void TuneHeapForPictures();
