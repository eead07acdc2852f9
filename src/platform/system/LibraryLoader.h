#pragma once

#include <string>

namespace platform {

// Opens a shared library at run time and finds functions in it, for the
// libraries that only some runs need and that cost every start when linked.
// The library stays loaded when the loader goes and is never closed: the
// functions found are called for the rest of the process's life.
class LibraryLoader {
public:
    // Opens the library of that name, resolving all of it now.
    explicit LibraryLoader(const char* soname);
    LibraryLoader(const LibraryLoader&) = delete;
    LibraryLoader& operator=(const LibraryLoader&) = delete;

    // Stores the named function's address into *function; null once
    // anything has failed.
    template <typename Function>
    void Find(const char* name, Function** function)
    {
        *function = reinterpret_cast<Function*>(Address(name));
    }

    // Empty while the library opened and every function was found; else the
    // system loader's words for the first failure.
    const std::string& Failure() const { return m_failure; }

private:
    void* Address(const char* name);
    void Fail();

    void* m_handle = nullptr;
    std::string m_failure;
};

} // namespace platform
