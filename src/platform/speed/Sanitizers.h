#pragma once

namespace platform {

// Whether this build runs under AddressSanitizer or ThreadSanitizer (GCC
// says so with __SANITIZE_*__, clang with __has_feature). Speed tricks that
// would hide memory or threads from them step aside where this is true.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kUnderSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr bool kUnderSanitizer = true;
#else
inline constexpr bool kUnderSanitizer = false;
#endif
#else
inline constexpr bool kUnderSanitizer = false;
#endif

} // namespace platform
