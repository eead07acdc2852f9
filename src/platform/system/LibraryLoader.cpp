/*
 * Keeps the words of the first failed dlopen or dlsym in m_error, which then stops every further
 * lookup.
 */
#include "platform/system/LibraryLoader.h"

#include <dlfcn.h>

namespace platform {

LibraryLoader::LibraryLoader(const char* soname)
    : m_handle(dlopen(soname, RTLD_NOW | RTLD_LOCAL))
{
    if (!m_handle)
        Fail();
}

void* LibraryLoader::Address(const char* name)
{
    // A failed dlopen leaves a null handle, which dlsym could take for RTLD_DEFAULT and search the
    // whole process.
    if (!m_error.empty())
        return nullptr;
    void* address = dlsym(m_handle, name);
    if (!address)
        Fail();
    return address;
}

void LibraryLoader::Fail()
{
    const char* why = dlerror();
    m_error = why ? why : "系统的载入程序没有说明原因";
}

std::string LibraryError(const char* what, const char* soname, const std::string& why)
{
    return std::string(what) + " " + soname + " 不能载入：" + why;
}

} // namespace platform
