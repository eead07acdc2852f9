#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Bitmap;

// The bitmap as the bytes of a PNG file, top row first, the same pixels a
// .bmp of the bitmap carries, marked as sRGB: indexed when it has at most
// 256 colours (as the analysis picture has), with as few bits per index as
// the colours need (1, 2, 4 or 8), 8-bit RGB otherwise; no alpha. Nullopt,
// with the reason in *error, for a null bitmap or when encoding fails.
//
// A picture's rows may be compressed in strips side by side: `threads` says
// on how many threads, and `forEachPart(count, work)` runs work(begin, end)
// over [0, count) on them and returns when all is done (the caller's pool,
// for this library has none of its own). One thread, the default, does it
// all on the calling thread.
struct PngThreads {
    int threads = 1;
    std::function<void(int count, const std::function<void(int, int)>& work)> forEachPart;
};

std::optional<std::vector<unsigned char>> EncodePng(const Bitmap& bitmap, std::string* error,
                                                    const PngThreads& threads = {});

} // namespace platform
