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
    if (!m_failure.empty())
        return nullptr;
    void* address = dlsym(m_handle, name);
    if (!address)
        Fail();
    return address;
}

void LibraryLoader::Fail()
{
    const char* why = dlerror();
    m_failure = why ? why : "the system loader gives no reason";
}

} // namespace platform
