/*
 * Opens regular files for reading, first telling an optional probe about the path.
 */
#include "RegularFile.h"

#include "FileOpen.h"

#include <atomic>

namespace Kraxwerke {

namespace {
std::atomic<FileAccessProbe> gFileAccessProbe{nullptr};
} // namespace

void setFileAccessProbe(FileAccessProbe probe)
{
    gFileAccessProbe.store(probe, std::memory_order_release);
}

void probeFileAccess(const std::string& path)
{
    // One load serves both the test and the call, so a probe removed meanwhile cannot turn into a
    // null call.
    if (const FileAccessProbe probe = gFileAccessProbe.load(std::memory_order_acquire))
        probe(path);
}

std::FILE* openRegularFile(const std::string& path)
{
    probeFileAccess(path);
    // The qualifier matters: without it this function would call itself.
    return OsFile::openRegularFile(path);
}

bool isReadableRegularFile(const std::string& path)
{
    std::FILE* file = openRegularFile(path);
    if (file == nullptr)
        return false;
    std::fclose(file);
    return true;
}

} // namespace Kraxwerke
