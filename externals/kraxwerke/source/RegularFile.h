#pragma once

#include <cstdio>
#include <string>

namespace Kraxwerke {

// Opens a path for reading only when it names a regular file. A FIFO, device
// or folder is refused at once: a plain fopen of a FIFO without a writer
// would block the caller, which may hold the plug-in's mutex.
// Null on refusal or failure; the caller closes the file.
std::FILE* openRegularFile(const std::string& path);

// True when the path names a regular file that can be opened for reading.
bool isReadableRegularFile(const std::string& path);

// A seam for tests: when set, called on the calling thread with the path
// before any of the files above is opened, and before a file is written
// (writeTextFile, WaveFile), so that a test can hold the file work back and
// see what waits for it meanwhile. Never set in the program.
using FileAccessProbe = void (*)(const std::string& path);
void setFileAccessProbe(FileAccessProbe probe);
void probeFileAccess(const std::string& path);

} // namespace Kraxwerke
