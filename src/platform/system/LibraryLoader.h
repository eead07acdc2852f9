#pragma once

#include <string>

namespace platform {

// Opens a shared library at run time and finds functions in it, for the
// libraries that only some runs need and that cost every start when linked.
// The library is opened by its soname alone, so the system's search finds
// it as it finds a linked one. It stays loaded when the loader goes and is
// never closed: the functions found are called for the rest of the
// process's life.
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
    const std::string& Error() const { return m_error; }

private:
    void* Address(const char* name);
    void Fail();

    void* m_handle = nullptr;
    std::string m_error;
};

// The body of a library's table of functions, from a list macro that calls
// its argument with each function's name: a pointer of the function's own
// type under its own name, and FindIn, which fills them all.
#define PEL_LIBRARY_POINTER(name) decltype(&::name) name = nullptr;
#define PEL_LIBRARY_FIND(name) library.Find(#name, &name);
#define PEL_LIBRARY_TABLE(FUNCTIONS) \
    FUNCTIONS(PEL_LIBRARY_POINTER)   \
    void FindIn(::platform::LibraryLoader& library) { FUNCTIONS(PEL_LIBRARY_FIND) }

// The reason a library cannot be used, for the user: what it is, its
// soname, and the system loader's words.
std::string LibraryError(const char* what, const char* soname, const std::string& why);

// Fills *table (a struct made with PEL_LIBRARY_TABLE) from the library of
// that name; false with *error set (LibraryError) when it or a function is
// missing.
template <typename Table>
bool LoadLibraryTable(const char* soname, const char* what, Table* table, std::string* error)
{
    LibraryLoader library(soname);
    table->FindIn(library);
    if (library.Error().empty())
        return true;
    *error = LibraryError(what, soname, library.Error());
    return false;
}

// A library's table, loaded when the object is made. Kept as a function's
// static, it loads on the first call from any thread, once.
template <typename Table>
class LazyLibrary {
public:
    LazyLibrary(const char* soname, const char* what)
        : m_loaded(LoadLibraryTable(soname, what, &m_table, &m_error))
    {
    }

    // The table; null with *error set when the library could not be loaded.
    const Table* Get(std::string* error) const
    {
        if (!m_loaded) {
            *error = m_error;
            return nullptr;
        }
        return &m_table;
    }

private:
    Table m_table;
    std::string m_error;
    bool m_loaded;
};

} // namespace platform
