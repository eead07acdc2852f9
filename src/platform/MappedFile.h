#pragma once

#include <cstddef>

namespace platform {

// The first bytes of an open file mapped read-only into memory, unmapped
// when the object goes. The file must be at least that long.
class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // False when the mapping cannot be made; the object then maps nothing.
    bool Map(int fd, std::size_t size);
    void Unmap();

    const unsigned char* Data() const { return m_data; }
    std::size_t Size() const { return m_size; }

private:
    unsigned char* m_data = nullptr;
    std::size_t m_size = 0;
};

} // namespace platform
