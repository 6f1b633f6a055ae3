#pragma once

#include <cstdio>
#include <string>

namespace OsFile {

// Opens a path for reading only when it names a regular file. A FIFO, device
// or folder is refused at once: a plain fopen of a FIFO without a writer
// would block the caller. Null on refusal or failure (errno tells which:
// ENOENT when nothing is there); the caller closes the file.
std::FILE* openRegularFile(const std::string& path);

} // namespace OsFile
