#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// An open file descriptor, closed when it goes.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(other.Release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    int Release();
    bool Close();   // false when closing reports an error (a late write failure)

private:
    int m_fd = -1;
};

// A regular file opened for reading, shared with any other reader. A path
// that names no regular file (a directory, a FIFO, a device) counts as a
// file that cannot be opened, so that nothing blocks or reads forever.
// Without a file, errno tells why: 0 for a path that names no regular file.
struct RegularFile {
    FileDescriptor fd;
    std::uint64_t size = 0;
};
std::optional<RegularFile> OpenRegularFile(const std::string& path);

enum class ReadFailure {
    CannotOpen,   // absent, not a regular file, or not readable
    TooLarge,     // longer than the caller allows
    ReadError,    // the system failed while reading
};

// The whole content of a regular file of at most maxBytes bytes.
struct ReadResult {
    std::optional<std::string> content;
    ReadFailure failure = ReadFailure::CannotOpen;   // when there is no content
    int error = 0;   // CannotOpen and ReadError: errno, 0 for no regular file
};
ReadResult ReadRegularFile(const std::string& path, std::size_t maxBytes);

// A short text for a system error number, for messages; 0 stands for a
// path that names no regular file.
std::string SystemErrorText(int error);

} // namespace platform
