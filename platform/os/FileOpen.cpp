/*
 * Opens first and inspects the descriptor afterwards, so the type check and the later reads
 * concern the same file even if the path is renamed meanwhile.
 */
#include "FileOpen.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace OsFile {

std::FILE* openRegularFile(const std::string& path)
{
    // An embedded NUL would make open() see a shorter path than the caller passed.
    if (path.empty() || path.find('\0') != std::string::npos) {
        errno = EINVAL;
        return nullptr;
    }
    // Non-blocking only for the open itself, which is where a FIFO waits.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return nullptr;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return nullptr;
    }
    // On success the stream owns the descriptor, and fclose closes both.
    std::FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr)
        ::close(fd);
    return file;
}

} // namespace OsFile
