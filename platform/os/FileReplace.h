#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Every file the program writes goes through here, so that no write can block
// on what stands at the target's name, and a failed write never leaves a
// damaged file behind.
namespace OsFile {

// A file written beside its target under a name of its own, put in place
// only once every byte of it is written.
//
// The target is looked at (lstat, and stat of what a symbolic link names),
// never opened: a FIFO, device or folder there is refused at once instead of
// blocking the writer. A symbolic link is written through (the file it names
// is replaced and the link stays), and a file that is replaced keeps its
// permission bits. A file without a write bit for anyone is refused (EACCES),
// for root as well, and so is a file this process could not open for writing
// (EACCES, EROFS, ...), like one that is no regular file. Until commit, the
// target is untouched; a writer that is not committed removes its file.
class Writer {
public:
    enum class Target {
        // commit() replaces the target.
        replace,
        // The file gets a name that does not exist yet, beside the given
        // path, through commitAsNew(); no existing file is ever replaced.
        newName,
    };

    explicit Writer(const std::string& target, Target kind = Target::replace);
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // False when the target was refused or the file could not be created;
    // every later call then fails.
    bool ok() const { return mFd >= 0; }
    bool write(const void* bytes, std::size_t count);
    bool write(std::string_view text) { return write(text.data(), text.size()); }

    // Replace kind: renames the finished file onto the target. False, with
    // the target as it was, when any write or the close failed.
    bool commit();
    // New-name kind: gives the finished file the name, which must be free
    // (errno EEXIST when it is taken, so the caller can try another). The
    // writer stays usable for the next try after a taken name.
    bool commitAsNew(const std::string& name);

private:
    bool finish();
    void discard();

    std::string mTarget;
    std::string mTemporary;
    int mFd = -1;
    bool mFailed = false;
    bool mFinished = false;
};

// The bytes as the whole content of the file at path, through a Writer.
bool replaceFile(const std::string& path, std::string_view bytes);

} // namespace OsFile
