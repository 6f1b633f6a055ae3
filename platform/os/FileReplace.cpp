#include "FileReplace.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace OsFile {

namespace {

// As the kernel's own limit on links followed in one path.
constexpr int kMaxLinksFollowed = 40;
constexpr int kNameTries = 100;
// Enough of the target's name for a person to tell what a leftover is.
constexpr std::size_t kNameStemChars = 64;

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Where a write to path lands: path itself, or the end of the chain of
// symbolic links it starts. Sets mode to the permission bits of an existing
// regular file there, -1 when there is none; false for anything that is not
// a regular file, or a chain too long to follow.
bool resolveTarget(std::string& path, int& mode)
{
    for (int followed = 0;; ++followed) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            if (errno != ENOENT)
                return false;
            mode = -1;
            return true;
        }
        if (S_ISREG(info.st_mode)) {
            mode = static_cast<int>(info.st_mode & 07777);
            return true;
        }
        if (!S_ISLNK(info.st_mode)) {
            errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
            return false;
        }
        if (followed == kMaxLinksFollowed) {
            errno = ELOOP;
            return false;
        }
        std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
        const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
        if (length < 0 || static_cast<std::size_t>(length) >= link.size()) {
            if (length >= 0)
                errno = ENAMETOOLONG;
            return false;
        }
        link.resize(static_cast<std::size_t>(length));
        path = link.front() == '/' ? link : folderOf(path) + "/" + link;
    }
}

// A new file beside path, created by this call alone; its name, or "" with
// errno set.
std::string createTemporary(const std::string& path, int& fd)
{
    static std::atomic<unsigned> counter{0};
    const std::string stem = folderOf(path) + "/." + nameOf(path).substr(0, kNameStemChars) + "." +
                             std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        std::string name = stem + std::to_string(counter.fetch_add(1)) + ".tmp";
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return name;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

} // namespace

Writer::Writer(const std::string& target, Target kind) : mTarget(target)
{
    if (target.empty() || target.find('\0') != std::string::npos) {
        errno = EINVAL;
        return;
    }
    int mode = -1;
    if (kind == Target::replace && !resolveTarget(mTarget, mode))
        return;
    // A rename asks only the folder, so the file's own permission is asked
    // here, and a file made read-only stays as it is. Its mode says so for
    // every user, root too, who may open any file for writing; a file that
    // has a write bit is still refused when this user could not open it.
    if (mode >= 0 && (mode & 0222) == 0) {
        errno = EACCES;
        return;
    }
    if (mode >= 0 && ::faccessat(AT_FDCWD, mTarget.c_str(), W_OK, AT_EACCESS) != 0)
        return;
    mTemporary = createTemporary(mTarget, mFd);
    if (mTemporary.empty())
        return;
    // A new file has the usual bits: 0666 less the umask, from open.
    if (mode >= 0 && ::fchmod(mFd, static_cast<mode_t>(mode)) != 0)
        mFailed = true;
}

Writer::~Writer() { discard(); }

bool Writer::write(const void* bytes, std::size_t count)
{
    if (mFd < 0 || mFailed)
        return false;
    const auto* at = static_cast<const char*>(bytes);
    while (count > 0) {
        const ssize_t written = ::write(mFd, at, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            mFailed = true;
            return false;
        }
        at += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

// A full disk often shows only at close.
bool Writer::finish()
{
    if (!mFinished && mFd >= 0) {
        if (::close(mFd) != 0)
            mFailed = true;
        mFd = -1;
        mFinished = true;
    }
    return mFinished && !mFailed;
}

bool Writer::commit()
{
    if (!finish())
        return false;
    if (std::rename(mTemporary.c_str(), mTarget.c_str()) != 0)
        return false;
    mTemporary.clear();
    return true;
}

bool Writer::commitAsNew(const std::string& name)
{
    if (!finish())
        return false;
    // A hard link never replaces a file; where the file system has none, a
    // rename that refuses to replace does the same.
    if (::link(mTemporary.c_str(), name.c_str()) == 0) {
        ::unlink(mTemporary.c_str());
    } else if (errno == EEXIST ||
               ::renameat2(AT_FDCWD, mTemporary.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) != 0) {
        return false;
    }
    mTemporary.clear();
    return true;
}

void Writer::discard()
{
    if (mFd >= 0)
        ::close(mFd);
    mFd = -1;
    if (!mTemporary.empty())
        ::unlink(mTemporary.c_str());
    mTemporary.clear();
}

bool replaceFile(const std::string& path, std::string_view bytes)
{
    Writer out(path);
    return out.write(bytes) && out.commit();
}

} // namespace OsFile
