/*
 * Owns one read-only mmap view, a null m_data meaning none; moves empty their source, so that no
 * view is unmapped twice.
 */
#include "platform/MappedFile.h"

#include <sys/mman.h>
#include <utility>

namespace platform {

MappedFile::~MappedFile()
{
    Unmap();
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0))
{
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept
{
    if (this != &other) {
        // Gives up the view held so far, which overwriting m_data would leak.
        Unmap();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

bool MappedFile::Map(int fd, std::size_t size)
{
    Unmap();
    // mmap refuses a length of zero, so an empty file counts as not mapped.
    if (size == 0)
        return false;
    void* view = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (view == MAP_FAILED)
        return false;
    m_data = static_cast<unsigned char*>(view);
    m_size = size;
    return true;
}

void MappedFile::Unmap()
{
    if (m_data)
        munmap(m_data, m_size);
    m_data = nullptr;
    m_size = 0;
}

} // namespace platform
