#pragma once

#include <cstddef>

namespace Kraxwerke {

// Number <-> text as in the C locale, whatever locale a toolkit has set.
// Writes only into the caller's buffer and never allocates, so the audio
// thread may use it.
namespace NumberText {

// Like snprintf "%.*g": returns the full length, writes at most size bytes
// including the terminator; negative on failure.
int formatG(char* buf, std::size_t size, double value, int precision = 6);

// Like snprintf "%.*f".
int formatFixed(char* buf, std::size_t size, double value, int decimals);

// Like strtod in the C locale: the longest valid prefix, 0 when there is
// none. When end is given it receives the first character not used.
double parse(const char* text, const char** end = nullptr);

} // namespace NumberText
} // namespace Kraxwerke
