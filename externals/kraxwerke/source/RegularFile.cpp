#include "RegularFile.h"

#include "FileOpen.h"

namespace Kraxwerke {

std::FILE* openRegularFile(const std::string& path)
{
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
