#pragma once

#include <ctime>
#include <string>

// Time-stamped copies of a file made before it is overwritten.
namespace FileBackup {

// The most copies one file gets within one second: the name, then "_2" up
// to this.
constexpr int kMaxSameNameCopies = 99;

// "YYYYMMDD_hhmmss" of the local time.
std::string timeStamp(std::time_t time);

// Copies a readable regular file beside itself as stem_<stamp>.ext, where ext
// is the last "." of the file name with at most three characters after it.
// A taken name gets "_2" ... "_99" before the extension; no existing file is
// ever replaced. The backup's path, or "" when none was made (no file, no "."
// in the file name, no free name, or a failed copy, which leaves nothing).
std::string create(const std::string& path, std::time_t time);

} // namespace FileBackup
