#pragma once

#include <algorithm>
#include <chrono>

// How long a run may still wait for its source, counted in the time the
// program was able to wait. A pause of the whole process (a stop signal, a
// suspend of the machine, heavy swapping) gives the source no chance to be
// heard, so it must not count: the wait is made in short slices, and a
// slice that ends far later than asked counts as the slice alone. The
// waiter looks at its source after every slice, the last one included, so
// a source that delivered during a pause is seen before it is given up.
class WaitAllowance {
public:
    using Clock = std::chrono::steady_clock;

    // Longest sleep between two looks.
    static constexpr Clock::duration kSlice = std::chrono::milliseconds(20);
    // A wake this late is still an ordinary one, of a busy machine; later
    // than that the process was not running.
    static constexpr Clock::duration kLateWake = std::chrono::milliseconds(30);

    explicit WaitAllowance(Clock::duration limit) : m_left(limit) {}

    // The next sleep: a slice, or what is left of the allowance.
    Clock::duration NextSlice() const { return std::max(Clock::duration::zero(), std::min(m_left, kSlice)); }

    // Counts a sleep that was asked to last `asked` and took `took`.
    void Count(Clock::duration asked, Clock::duration took) { m_left -= std::min(took, asked + kLateWake); }

    bool Spent() const { return m_left <= Clock::duration::zero(); }

private:
    Clock::duration m_left;
};
