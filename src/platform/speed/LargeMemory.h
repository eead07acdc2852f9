#pragma once

#include "platform/speed/Sanitizers.h"

#include <cstddef>
#include <limits>
#include <new>

namespace platform {

// Storage for the few large buffers that are filled as soon as they are
// made: the analysis state and whole pictures. Small pages cost a fault
// each the first time they are touched, a few microseconds apiece in a
// virtual machine, which for such a buffer adds up to milliseconds. Requests
// of a huge page (2 MiB) or more therefore come straight from the system,
// start on a huge-page boundary and ask for huge pages; where the system
// gives none they are ordinary memory. Smaller requests use the heap.
//
// Under AddressSanitizer and ThreadSanitizer every request uses the heap
// instead, so that the sanitizers see these buffers' bounds, their lifetime
// and their accesses like any other.
inline constexpr bool kLargeBuffersFromSystem = !kUnderSanitizer;

void* AllocateLarge(std::size_t bytes);   // throws std::bad_alloc
void FreeLarge(void* memory, std::size_t bytes) noexcept;

template <typename T>
struct LargeAllocator {
    using value_type = T;

    LargeAllocator() = default;
    template <typename U>
    LargeAllocator(const LargeAllocator<U>&) noexcept {}

    T* allocate(std::size_t count)
    {
        if (count > std::numeric_limits<std::size_t>::max() / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(AllocateLarge(count * sizeof(T)));
    }
    void deallocate(T* memory, std::size_t count) noexcept { FreeLarge(memory, count * sizeof(T)); }

    template <typename U>
    bool operator==(const LargeAllocator<U>&) const noexcept { return true; }
};

} // namespace platform
