#pragma once

#include <atomic>
#include <mutex>
#include <string>

namespace platform {

// The first failure of work shared out to threads (ForEachPart): each part
// may fail; the first reason is kept, and the others can see that one came
// and stop early.
class FirstFailure {
public:
    void Set(std::string reason)
    {
        const std::lock_guard lock(m_mutex);
        if (m_reason.empty())
            m_reason = std::move(reason);
        m_failed = true;
    }
    bool Failed() const { return m_failed; }
    // Once the parts are done: the first reason, empty when none failed.
    std::string Reason() const
    {
        const std::lock_guard lock(m_mutex);
        return m_reason;
    }

private:
    mutable std::mutex m_mutex;
    std::string m_reason;
    std::atomic<bool> m_failed{false};
};

} // namespace platform
