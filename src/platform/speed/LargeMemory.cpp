#include "platform/speed/LargeMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

namespace platform {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

bool IsLarge(std::size_t bytes) { return kLargeBuffersFromSystem && bytes >= kHugePage; }

// Whole small pages, and a whole huge page for a last stretch that fills
// at least half of one. The system gives huge pages to whole 2 MiB
// stretches and small pages to the rest, so that a buffer just over a huge
// page (the analysis state is 3.07 MB) does not have a mostly unused one
// cleared for it; a stretch mostly used costs fewer as one huge page than
// as hundreds of small ones (a loaded signal's last 1.9 MB: 477 faults,
// which made one WAV to PNG take 2 ms more CPU).
std::size_t MappedLength(std::size_t bytes)
{
    static const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t pages = (bytes + page - 1) / page * page;
    const std::size_t tail = pages % kHugePage;
    return tail >= kHugePage / 2 ? pages - tail + kHugePage : pages;
}

// Buffers given back, kept for the next request of their length: a batch
// makes the same few buffers record after record, and a kept one is neither
// cleared by the system again nor unmapped (which interrupts every core the
// process runs on). Up to a bound, so that a program that is done with its
// pictures does not sit on their memory.
class KeptBuffers {
public:
    void* Take(std::size_t length)
    {
        std::lock_guard lock(m_mutex);
        for (auto it = m_buffers.begin(); it != m_buffers.end(); ++it) {
            if (it->length == length) {
                void* memory = it->memory;
                m_buffers.erase(it);
                m_bytes -= length;
                return memory;
            }
        }
        return nullptr;
    }

    bool Keep(void* memory, std::size_t length)
    {
        std::lock_guard lock(m_mutex);
        if (m_bytes + length > kMostBytes)
            return false;
        try {
            m_buffers.push_back({memory, length});
        } catch (const std::bad_alloc&) {
            return false;
        }
        m_bytes += length;
        return true;
    }

private:
    static constexpr std::size_t kMostBytes = std::size_t{64} << 20;
    struct Buffer {
        void* memory;
        std::size_t length;
    };
    std::mutex m_mutex;
    std::vector<Buffer> m_buffers;
    std::size_t m_bytes = 0;
};

// Never taken apart: a buffer may still be given back while the program's
// other objects are destroyed at exit.
KeptBuffers& Kept()
{
    static KeptBuffers* const kept = new KeptBuffers;
    return *kept;
}

// The length mapped for a request, which cannot be one that overflows it.
std::size_t CheckedLength(std::size_t bytes)
{
    const std::size_t length = MappedLength(bytes);
    if (length < bytes)
        throw std::bad_alloc();
    return length;
}

// A fresh mapping of `length` bytes on a huge-page boundary, asking for huge pages.
void* MapLarge(std::size_t length)
{
    // One huge page more than needed, so that a boundary lies within the
    // first; what lies outside the aligned stretch goes back at once.
    void* mapped = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = start + length + kHugePage;
    if (aligned > start)
        munmap(mapped, aligned - start);
    if (end > aligned + length)
        munmap(reinterpret_cast<void*>(aligned + length), end - (aligned + length));

    void* memory = reinterpret_cast<void*>(aligned);
    madvise(memory, length, MADV_HUGEPAGE);   // only a wish: the memory serves either way
    return memory;
}

} // namespace

void* AllocateLarge(std::size_t bytes)
{
    if (!IsLarge(bytes))
        return ::operator new(bytes);
    const std::size_t length = CheckedLength(bytes);
    if (void* kept = Kept().Take(length))
        return kept;
    return MapLarge(length);
}

void* AllocateLargeZeroed(std::size_t bytes)
{
    if (!IsLarge(bytes))
        return std::memset(::operator new(bytes), 0, bytes);
    const std::size_t length = CheckedLength(bytes);
    if (void* kept = Kept().Take(length))
        return std::memset(kept, 0, bytes);
    void* memory = MapLarge(length);
    // Only a wish as well: a system without it faults the pages in as they are written.
    madvise(memory, length, MADV_POPULATE_WRITE);
    return memory;
}

void FreeLarge(void* memory, std::size_t bytes) noexcept
{
    if (!memory)
        return;
    if (!IsLarge(bytes)) {
        ::operator delete(memory);
        return;
    }
    const std::size_t length = MappedLength(bytes);
    if (!Kept().Keep(memory, length))
        munmap(memory, length);
}

} // namespace platform
