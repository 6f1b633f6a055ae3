#pragma once

#include "FileReplace.h"
#include "RegularFile.h"

#include <string>

namespace Kraxwerke {

// Writes the whole text as the file's content and reports whether all of it
// reached the file. A failed write leaves the old file as it was, and a
// target that is not a regular file is refused without being opened.
inline bool writeTextFile(const std::string& path, const std::string& text)
{
    probeFileAccess(path);
    return OsFile::replaceFile(path, text);
}

} // namespace Kraxwerke
