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

// The same, all bytes zero and their pages already there: memory fresh from
// the system is zero as it comes and is faulted in by one call, a kept
// buffer is cleared. A picture's 4.6 MB canvas so is not cleared twice, by
// the system and then by its fill (0.5 % of one WAV to PNG's CPU).
void* AllocateLargeZeroed(std::size_t bytes);   // throws std::bad_alloc; freed by FreeLarge

// Gives back what AllocateLarge or AllocateLargeZeroed gave for `bytes`, as
// the deleter of a unique_ptr.
template <typename T>
struct LargeFree {
    std::size_t bytes = 0;
    void operator()(T* memory) const noexcept { FreeLarge(memory, bytes); }
};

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
