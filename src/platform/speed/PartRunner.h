#pragma once

#include <functional>

namespace platform {

// Work split into parts for the threads a caller has, for a library that
// has none of its own: run(count, work) runs work(begin, end) over
// [0, count), each index once, on up to `threads` threads side by side, and
// returns when all is done. Without run, or with one thread, the calling
// thread does it all at once.
struct PartRunner {
    int threads = 1;
    std::function<void(int count, const std::function<void(int, int)>& work)> run;

    void operator()(int count, const std::function<void(int, int)>& work) const
    {
        if (run && threads > 1)
            run(count, work);
        else if (count > 0)
            work(0, count);
    }
};

} // namespace platform
