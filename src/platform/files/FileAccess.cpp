#include "platform/files/FileAccess.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

FileDescriptor::~FileDescriptor()
{
    Close();
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept
{
    if (this != &other) {
        Close();
        m_fd = other.Release();
    }
    return *this;
}

int FileDescriptor::Release()
{
    return std::exchange(m_fd, -1);
}

bool FileDescriptor::Close()
{
    if (m_fd < 0)
        return true;
    // Linux releases the descriptor even when close reports an error, so it
    // is never retried.
    return close(Release()) == 0;
}

std::optional<RegularFile> OpenRegularFile(const std::string& path)
{
    // Non-blocking, so that opening a FIFO does not wait for a writer; the
    // flag means nothing for the regular files that are kept.
    FileDescriptor fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.IsOpen())
        return std::nullopt;
    struct stat info {};
    if (fstat(fd.Get(), &info) != 0)
        return std::nullopt;
    if (!S_ISREG(info.st_mode)) {
        fd.Close();
        errno = 0;
        return std::nullopt;
    }
    return RegularFile{std::move(fd), static_cast<std::uint64_t>(info.st_size)};
}

ReadResult ReadRegularFile(const std::string& path, std::size_t maxBytes)
{
    std::optional<RegularFile> file = OpenRegularFile(path);
    if (!file)
        return {std::nullopt, ReadFailure::CannotOpen, errno};
    if (file->size > maxBytes)
        return {std::nullopt, ReadFailure::TooLarge};

    // The file may grow while it is read: one byte more than allowed is enough to tell.
    std::string content(static_cast<std::size_t>(file->size) + 1, '\0');
    std::size_t length = 0;
    for (;;) {
        if (length == content.size()) {
            if (content.size() > maxBytes)
                return {std::nullopt, ReadFailure::TooLarge};
            content.resize(std::min(content.size() * 2, maxBytes + 1));
        }
        const ssize_t n = read(file->fd.Get(), content.data() + length, content.size() - length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return {std::nullopt, ReadFailure::ReadError, errno};
        if (n == 0)
            break;
        length += static_cast<std::size_t>(n);
    }
    if (length > maxBytes)
        return {std::nullopt, ReadFailure::TooLarge};
    content.resize(length);
    return {std::move(content), ReadFailure::CannotOpen};
}

std::string SystemErrorText(int error)
{
    switch (error) {
    case 0: return "不是普通文件";
    case ENOSPC: return "磁盘空间不够";
    case EDQUOT: return "超出磁盘配额";
    case EACCES:
    case EPERM: return "没有权限";
    case EROFS: return "只读文件系统";
    case EIO: return "读写错误";
    case EMFILE:
    case ENFILE: return "打开的文件太多";
    case ELOOP: return "符号链接太多层";
    default: {
        char buffer[256];
        // The GNU form returns the text, which may or may not be in buffer.
        return strerror_r(error, buffer, sizeof buffer);
    }
    }
}

} // namespace platform
