#include "FileBackup.h"

#include "RegularFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace FileBackup {

namespace {

constexpr std::size_t kExtensionChars = 3;

bool writeAll(int fd, const char* bytes, std::size_t count)
{
    while (count > 0) {
        const ssize_t written = ::write(fd, bytes, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

bool copyInto(std::FILE* source, int fd)
{
    char buffer[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof(buffer), source)) > 0) {
        if (!writeAll(fd, buffer, got))
            return false;
    }
    return std::ferror(source) == 0;
}

} // namespace

std::string timeStamp(std::time_t time)
{
    std::tm local{};
    if (::localtime_r(&time, &local) == nullptr)
        return {};
    char text[32];
    std::snprintf(text, sizeof(text), "%d%02d%02d_%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

std::string create(const std::string& path, std::time_t time)
{
    std::FILE* source = Kraxwerke::openRegularFile(path);
    if (source == nullptr)
        return {};
    // Only a "." in the file name itself starts an extension.
    const std::size_t nameStart = path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1;
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot < nameStart) {
        std::fclose(source);
        return {};
    }
    const std::string stem = path.substr(0, dot) + "_" + timeStamp(time);
    const std::string extension = path.substr(dot, 1 + kExtensionChars);

    std::string backup;
    int fd = -1;
    for (int copy = 1; copy <= kMaxSameNameCopies && fd < 0; ++copy) {
        backup = stem + (copy == 1 ? "" : "_" + std::to_string(copy)) + extension;
        fd = ::open(backup.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        std::fclose(source);
        return {};
    }
    bool ok = copyInto(source, fd);
    std::fclose(source);
    if (::close(fd) != 0)
        ok = false;
    if (!ok) {
        ::unlink(backup.c_str());
        return {};
    }
    return backup;
}

} // namespace FileBackup
